#include "count_line.h"

#include <string>

#include "line_reader.h"
#include "phrase_file.h"

namespace frases {
namespace {

// The bytes of a line that the window reads its count from.
std::string_view kept(std::string_view line) {
  return line.substr(0, rt::LineReader::kKeptPrefix);
}

}  // namespace

rt::NumberSpan numberAtStart(std::string_view line) { return rt::numericPrefixSpan(kept(line)); }

std::optional<std::string> withCount(std::string_view head, rt::Integer count) {
  const rt::NumberSpan number = numberAtStart(head);
  const std::string digits = std::to_string(count);
  const std::string_view rest = head.substr(number.at + number.length);
  std::string changed(head.substr(0, number.at));
  changed += digits;
  // "2.52.5" made 6 must not read "6.5": a blank ends the new number where the rest would
  // go on with it, as it ends it before a text that had no number.
  const std::string joined = digits + std::string(rest.substr(0, rt::LineReader::kKeptPrefix));
  if ((number.length == 0 && !rest.empty()) || rt::numericPrefixSpan(joined).length != digits.size())
    changed += ' ';
  changed += rest;
  // Read back by the rule that reads every count line, on the bytes the line input keeps.
  if (numberAtStart(changed).length != digits.size()) return std::nullopt;
  try {
    if (phrases::declaredCount(rt::Line(kept(changed))) != count) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  return changed;
}

}  // namespace frases
