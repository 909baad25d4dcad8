#include "line_encoding.h"

#include <cstdint>
#include <cstring>

#include "encoding.h"
#include "line_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where GCC or clang build for x86, a 32-byte test for processors that have AVX2, chosen
// when the program runs.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VZ_AVX2_TEST 1
#include <immintrin.h>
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

// Lead bytes C2..DF and continuation bytes 80..BF, as signed bytes -62..-33 and -128..-65.
__m128i leadBytes(__m128i raw) {
  return _mm_and_si128(_mm_cmpgt_epi8(raw, _mm_set1_epi8(-63)), _mm_cmpgt_epi8(_mm_set1_epi8(-32), raw));
}
__m128i continuationBytes(__m128i raw) { return _mm_cmpgt_epi8(_mm_set1_epi8(-64), raw); }

// Sixteen bytes at a time, with no branch on what they hold: every byte beyond ASCII that is
// neither a lead nor a continuation byte (for the full check), and every place where a
// continuation byte and a lead byte just before it do not go together.
class TwoByteForms {
 public:
  // The next sixteen bytes of the line.
  void add(__m128i raw) {
    const __m128i leads = leadBytes(raw);
    const __m128i conts = continuationBytes(raw);
    const __m128i before = _mm_or_si128(_mm_slli_si128(leads, 1), _mm_srli_si128(leads_, 15));
    other_ = _mm_or_si128(other_, _mm_andnot_si128(_mm_or_si128(leads, conts), raw));
    mismatch_ = _mm_or_si128(mismatch_, _mm_xor_si128(conts, before));
    high_ = _mm_or_si128(high_, raw);
    leads_ = leads;
  }
  // The sixteen bytes that end the line, of which the first 16 - width were added already:
  // their places are left out, and the lead bytes before the new ones are in these sixteen.
  void addLast(__m128i raw, std::size_t width) {
    static constexpr char kLastOnes[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                           0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLastOnes + width));
    const __m128i leads = leadBytes(raw);
    const __m128i conts = continuationBytes(raw);
    other_ = _mm_or_si128(other_, _mm_and_si128(kept, _mm_andnot_si128(_mm_or_si128(leads, conts), raw)));
    mismatch_ = _mm_or_si128(mismatch_, _mm_and_si128(kept, _mm_xor_si128(conts, _mm_slli_si128(leads, 1))));
    high_ = _mm_or_si128(high_, _mm_and_si128(kept, raw));
    leads_ = leads;
  }
  Quick result() const {
    if (_mm_movemask_epi8(other_) != 0) return Quick::Other;
    // A mismatch, or a lead byte that is the line's last.
    if ((_mm_movemask_epi8(mismatch_) | (_mm_movemask_epi8(leads_) & 0x8000)) != 0) return Quick::NotUtf8;
    return _mm_movemask_epi8(high_) == 0 ? Quick::Ascii : Quick::Utf8;
  }

 private:
  __m128i leads_ = _mm_setzero_si128();
  __m128i other_ = _mm_setzero_si128(), mismatch_ = _mm_setzero_si128(), high_ = _mm_setzero_si128();
};

// The text of Latin letters with accents holds ASCII and two-byte forms alone: such a line
// is told here sixteen bytes at a time, a form across two blocks included. A line with any
// other byte beyond ASCII is Other, for the full check.
Quick quickEncoding(std::string_view bytes) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  TwoByteForms forms;
  if (n < 16) {  // the bytes, then zeros, which are ASCII
    alignas(16) char padded[16] = {};
    for (std::size_t i = 0; i < n; ++i) padded[i] = p[i];
    forms.add(_mm_load_si128(reinterpret_cast<const __m128i*>(padded)));
    return forms.result();
  }
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) forms.add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
  if (i < n) forms.addLast(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)), n - i);
  return forms.result();
}
#endif

#if defined(VZ_AVX2_TEST)
#define VZ_AVX2 __attribute__((target("avx2")))

VZ_AVX2 __m256i leadBytes32(__m256i raw) {
  return _mm256_and_si256(_mm256_cmpgt_epi8(raw, _mm256_set1_epi8(-63)),
                          _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), raw));
}

// Each byte's lead mask moved one place on, the last of `before` coming first.
VZ_AVX2 __m256i movedOn(__m256i now, __m256i before) {
  return _mm256_alignr_epi8(now, _mm256_permute2x128_si256(before, now, 0x21), 15);
}

// The same test, 32 bytes at a time, for lines of 32 bytes or more.
VZ_AVX2 Quick quickEncodingAvx2(std::string_view bytes) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  const __m256i zero = _mm256_setzero_si256();
  __m256i leadsBefore = zero, other = zero, mismatch = zero, high = zero, leads = zero;
  __m256i kept = _mm256_set1_epi8(-1);
  std::size_t i = 0;
  for (bool last = false; !last; i += 32) {
    __m256i raw, before;
    if (i + 32 <= n) {
      raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      leads = leadBytes32(raw);
      before = movedOn(leads, leadsBefore);
    } else if (i < n) {  // the 32 bytes that end the line, of which the first were looked at
      static constexpr char kLastOnes[64] = {
          0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
      raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + n - 32));
      leads = leadBytes32(raw);
      before = movedOn(leads, zero);
      kept = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLastOnes + (n - i)));
      last = true;
    } else {
      break;
    }
    const __m256i conts = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), raw);
    other = _mm256_or_si256(other, _mm256_and_si256(kept, _mm256_andnot_si256(_mm256_or_si256(leads, conts), raw)));
    mismatch = _mm256_or_si256(mismatch, _mm256_and_si256(kept, _mm256_xor_si256(conts, before)));
    high = _mm256_or_si256(high, _mm256_and_si256(kept, raw));
    leadsBefore = leads;
  }
  if (_mm256_movemask_epi8(other) != 0) return Quick::Other;
  // A mismatch, or a lead byte that is the line's last.
  if (_mm256_movemask_epi8(mismatch) != 0 ||
      (static_cast<unsigned>(_mm256_movemask_epi8(leads)) & 0x80000000u) != 0)
    return Quick::NotUtf8;
  return _mm256_movemask_epi8(high) == 0 ? Quick::Ascii : Quick::Utf8;
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

LineEncoding encodingOf(std::string_view bytes, Vectors vectors) {
  static_cast<void>(vectors);
#if defined(__SSE2__)
  Quick quick;
#if defined(VZ_AVX2_TEST)
  if (vectors == Vectors::Widest && bytes.size() >= 32 && hasAvx2())
    quick = quickEncodingAvx2(bytes);
  else
#endif
    quick = quickEncoding(bytes);
  switch (quick) {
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

bool readsAsWindows1252(std::string_view line) {
  constexpr std::size_t kept = rt::LineReader::kKeptPrefix;
  const std::string_view shown =
      line.size() <= kept ? line
                          : rt::encoding::withoutCutCharacter(
                                line.substr(0, kept), line.substr(kept, rt::LineReader::kLongestCut));
  return encodingOf(shown) != LineEncoding::Utf8;
}

}  // namespace frases
