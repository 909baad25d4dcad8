#include "count_line.h"

#include <string>

#include "conversions.h"
#include "line_reader.h"
#include "phrase_file.h"

namespace frases {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

NumberSpan numberAtStart(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  const std::size_t at = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false;
  for (; i < s.size() && isDigit(s[i]); ++i) digits = true;
  if (i < s.size() && s[i] == '.') {
    const std::size_t point = i;
    for (++i; i < s.size() && isDigit(s[i]); ++i) digits = true;
    if (!digits) i = point;
  }
  if (!digits) return {at, 0};
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  return {at, i - at};
}

std::optional<std::string> withCount(std::string_view head, rt::Integer count) {
  const NumberSpan number = numberAtStart(head);
  std::string digits = std::to_string(count);
  if (number.length == 0 && number.at < head.size()) digits += ' ';
  std::string changed(head.substr(0, number.at));
  changed += digits;
  changed += head.substr(number.at + number.length);
  // Read back by the rule that reads every count line.
  try {
    if (phrases::declaredCount(rt::Line(changed)) != count) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  return changed;
}

}  // namespace frases
