#include "line_encoding.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "encoding.h"

namespace frases {
namespace {

// How many bytes of the word have their high bit set, the other bits being clear.
std::size_t highBits(std::uint64_t masked) {
  return static_cast<std::size_t>(((masked >> 7) * 0x0101010101010101ull) >> 56);
}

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

bool longerThan(std::string_view bytes, LineEncoding encoding, std::size_t most) {
  if (bytes.size() <= most) return false;
  if (encoding != LineEncoding::Utf8) return true;
  // A character begins at each byte but a continuation byte (10xxxxxx); one beyond the
  // first plane (11110xxx) takes two UTF-16 units.
  std::size_t units = 0, i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time, in rounds short enough for the byte counters not to overflow.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  while (i + 16 <= bytes.size() && units <= most) {
    __m128i continuations = _mm_setzero_si128(), fourBytes = _mm_setzero_si128();
    const std::size_t start = i;
    for (int round = 0; round < 255 && i + 16 <= bytes.size(); ++round, i += 16) {
      const __m128i x = _mm_xor_si128(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i)), flip);
      // As signed bytes after flipping the top bit: 80..BF is 0..0x3F, F0..FF is 0x70..0x7F.
      const __m128i isContinuation = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(-1)),
                                                   _mm_cmplt_epi8(x, _mm_set1_epi8(0x40)));
      continuations = _mm_sub_epi8(continuations, isContinuation);
      fourBytes = _mm_sub_epi8(fourBytes, _mm_cmpgt_epi8(x, _mm_set1_epi8(0x6F)));
    }
    const auto total = [](__m128i counts) {
      const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
      return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    };
    units += (i - start) - total(continuations) + total(fourBytes);
  }
#endif
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  for (std::uint64_t w; i + 8 <= bytes.size() && units <= most; i += 8) {
    std::memcpy(&w, bytes.data() + i, 8);
    units += 8 - highBits(w & ~(w << 1) & kHigh) + highBits(w & (w << 1) & (w << 2) & (w << 3) & kHigh);
  }
  for (; i < bytes.size() && units <= most; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    units += static_cast<std::size_t>((b & 0xC0) != 0x80) + static_cast<std::size_t>(b >= 0xF0);
  }
  return units > most;
}

}  // namespace frases
