#include "line_encoding.h"

#include <cstdint>
#include <cstring>

#include "encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
enum class Quick { Ascii, Utf8, NotUtf8, Other };

// The text of Latin letters with accents holds ASCII and two-byte forms (C2..DF, then
// 80..BF) alone: such a line is told here sixteen bytes at a time, a form across two blocks
// included. A line with any other byte beyond ASCII is Other, for the full check.
Quick quickEncoding(std::string_view bytes) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  unsigned high = 0;
  unsigned carry = 0;  // a lead byte ended the block before
  for (std::size_t i = 0; i < bytes.size(); i += 16) {
    __m128i raw;
    if (bytes.size() - i >= 16) {
      raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
    } else {  // the last bytes, then zeros, which are ASCII
      alignas(16) char tail[16] = {};
      std::memcpy(tail, bytes.data() + i, bytes.size() - i);
      raw = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    }
    const unsigned highHere = static_cast<unsigned>(_mm_movemask_epi8(raw));
    // As signed bytes after flipping the top bit: C2..DF is 0x42..0x5F, 80..BF is 0..0x3F.
    const __m128i x = _mm_xor_si128(raw, flip);
    const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x41)),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(0x60)));
    const __m128i cont = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(-1)),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(0x40)));
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
    const unsigned conts = static_cast<unsigned>(_mm_movemask_epi8(cont));
    if ((highHere & ~(leads | conts)) != 0) return Quick::Other;
    // Each lead followed by a continuation and each continuation after a lead: else the
    // line is not UTF-8, whatever comes after.
    if (((leads << 1 | carry) & 0xFFFF) != conts) return Quick::NotUtf8;
    carry = leads >> 15;
    high |= highHere;
  }
  if (carry != 0) return Quick::NotUtf8;  // a lead byte is the line's last
  return high == 0 ? Quick::Ascii : Quick::Utf8;
}
#endif

}  // namespace

LineEncoding encodingOf(std::string_view bytes) {
#if defined(__SSE2__)
  switch (quickEncoding(bytes)) {
    case Quick::Ascii:
      return LineEncoding::Ascii;
    case Quick::Utf8:
      return LineEncoding::Utf8;
    case Quick::NotUtf8:
      return LineEncoding::Windows1252;
    case Quick::Other:
      break;
  }
#endif
  const std::size_t ascii = asciiRun(bytes);
  if (ascii == bytes.size()) return LineEncoding::Ascii;
  return rt::encoding::isValidUtf8(bytes.substr(ascii)) ? LineEncoding::Utf8
                                                         : LineEncoding::Windows1252;
}

}  // namespace frases
