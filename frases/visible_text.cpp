/*
 * Walks the text once, copying each character whole unless it is a control to be spelled out by
 * caret. A decoded length of 0 still advances one byte, so malformed text is copied and the loop
 * ends.
 */
#include "visible_text.h"

#include "encoding.h"

namespace frases {
namespace {

void caret(std::string& out, unsigned c) {
  out += '^';
  // ESC is 0x1B, and 0x1B + 0x40 is 0x5B, "[".
  out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
}

}  // namespace

std::string withVisibleControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char byte = static_cast<unsigned char>(utf8[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      caret(out, byte);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = byte < 0x80 ? 1 : rt::encoding::decodeOne(utf8, i, cp);
    if (length == 2 && cp >= 0x80 && cp < 0xA0) {
      out += "M-";
      caret(out, static_cast<unsigned>(cp - 0x80));
    } else {
      out.append(utf8.substr(i, length ? length : 1));
    }
    i += length ? length : 1;
  }
  return out;
}

}  // namespace frases
