#include "encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::encoding {

std::size_t decodeOne(std::string_view bytes, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

namespace {

constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

#if defined(__SSE2__)
// How far from `from` the bytes hold only ASCII and complete two-byte forms (the common
// text of Latin letters with accents), sixteen at a time; it stops at the first block that
// holds anything else, or a two-byte form across its end.
std::size_t plainRun(const unsigned char* p, std::size_t from, std::size_t n) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  std::size_t i = from;
  for (; i + 16 <= n; i += 16) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Every block goes through the same steps: a test for ASCII alone would be mispredicted
    // on text where letters with accents come every few words.
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(raw));
    // As signed bytes after flipping the top bit: C2..DF is 0x42..0x5F, 80..BF is 0..0x3F.
    const __m128i x = _mm_xor_si128(raw, flip);
    const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x41)),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(0x60)));
    const __m128i cont = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(-1)),
                                       _mm_cmplt_epi8(x, _mm_set1_epi8(0x40)));
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
    const unsigned conts = static_cast<unsigned>(_mm_movemask_epi8(cont));
    // Every high byte a lead or a continuation, each lead followed by a continuation and
    // each continuation after a lead, none across the block's end.
    if ((high & ~(leads | conts)) != 0 || ((leads << 1) & 0xFFFF) != conts || (leads & 0x8000))
      break;
  }
  return i;
}
#endif

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  char32_t cp;
  for (std::size_t i = 0; i < n;) {
#if defined(__SSE2__)
    i = plainRun(p, i, n);
#endif
    // Runs of ASCII are the common case: skip them eight bytes at a time.
    for (std::uint64_t word; i + 8 <= n; i += 8) {
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ull) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) break;
    // A letter with an accent: a two-byte form, which is valid whenever it is complete.
    if (p[i] >= 0xC2 && p[i] <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    const std::size_t len = decodeOne(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::u16string utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  char32_t cp;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = decodeOne(bytes, i, cp);
    if (len == 0) {  // not reached for valid input; keep the byte as Windows-1252
      out += cp1252ToUtf16(bytes.substr(i, 1));
      ++i;
      continue;
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::u16string cp1252ToUtf16(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
  }
  return out;
}

std::string_view withoutCutCharacter(std::string_view prefix, std::string_view after) {
  // A cut leaves at most three bytes of a character: its lead byte and continuation bytes.
  // Only when it went through one are the bytes before it read through; a valid prefix
  // ends with a whole character, so it comes out as it is without that.
  for (std::size_t kept = 1; kept <= 3 && kept <= prefix.size(); ++kept) {
    const std::size_t lead = prefix.size() - kept;
    const auto b0 = static_cast<unsigned char>(prefix[lead]);
    if ((b0 & 0xC0) == 0x80) continue;  // a continuation byte: the lead is further back
    // The character as it would be whole: unless the cut left it short, the prefix stays.
    const std::string whole =
        std::string(prefix.substr(lead)) + std::string(after.substr(0, 4 - kept));
    char32_t cp;
    if (decodeOne(whole, 0, cp) <= kept) return prefix;
    const std::string_view before = prefix.substr(0, lead);
    return isValidUtf8(before) ? before : prefix;
  }
  return prefix;
}

std::u16string bytesToUtf16(std::string_view bytes) {
  return isValidUtf8(bytes) ? utf8ToUtf16(bytes) : cp1252ToUtf16(bytes);
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace rt::encoding
