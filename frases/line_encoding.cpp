#include "line_encoding.h"

#include <cstdint>
#include <cstring>

#include "encoding.h"
#include "line_reader.h"

namespace frases {
namespace {

// Where the first byte beyond ASCII is, eight bytes at a time.
std::size_t asciiRun(std::string_view bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace

LineEncoding encodingOf(std::string_view bytes) {
  const std::size_t ascii = asciiRun(bytes);
  if (ascii == bytes.size()) return LineEncoding::Ascii;
  return rt::encoding::isValidUtf8(bytes.substr(ascii)) ? LineEncoding::Utf8
                                                         : LineEncoding::Windows1252;
}

bool readsAsWindows1252(std::string_view line) {
  constexpr std::size_t kept = rt::LineReader::kKeptPrefix;
  const std::string_view shown =
      line.size() <= kept ? line
                          : rt::encoding::withoutCutCharacter(
                                line.substr(0, kept), line.substr(kept, rt::LineReader::kLongestCut));
  return encodingOf(shown) != LineEncoding::Utf8;
}

}  // namespace frases
