/*
 * Text is brought to UTF-8 by asUtf8, reshaped in that form, and encoded last by toWindows1252.
 * Both conversions pass through UTF-16. expandTabs counts columns from UTF-8 byte patterns, so raw
 * Windows-1252 would misplace its stops.
 */
#include "new_text.h"

#include "encoding.h"

namespace frases {

std::string asUtf8(std::string_view bytes) {
  if (rt::encoding::isValidUtf8(bytes)) return std::string(bytes);
  return rt::encoding::utf16ToUtf8(rt::encoding::cp1252ToUtf16(bytes));
}

std::optional<std::string> toWindows1252(std::string_view utf8) {
  const std::u16string wide = rt::encoding::utf8ToUtf16(utf8);
  std::string out;
  for (const char16_t c : wide) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    // The one byte that Windows-1252 reads as this character, if any.
    if (c <= 0xFF) return std::nullopt;
    // Searching cp1252ToUtf16 itself keeps both directions in agreement: € (U+20AC) matches at b =
    // 0x80, while a surrogate half matches nothing.
    bool found = false;
    for (int b = 0x80; b < 0xA0 && !found; ++b) {
      const char byte = static_cast<char>(b);
      if (rt::encoding::cp1252ToUtf16(std::string_view(&byte, 1)).front() == c) {
        out += byte;
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return out;
}

std::string expandTabs(std::string_view utf8) {
  std::string out;
  std::size_t column = 0;
  for (const char c : utf8) {
    if (c == '\t') {
      // At column 3 this gives 8, so five spaces; at column 8 it gives 16, so a full eight.
      const std::size_t to = (column / 8 + 1) * 8;
      out.append(to - column, ' ');
      column = to;
      continue;
    }
    out += c;
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
  }
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(at));
      break;
    }
    lines.emplace_back(text.substr(at, end - at));
    // "a\r\n\r\nb" yields "a", "" and "b"; a final line end adds no empty line.
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace frases
