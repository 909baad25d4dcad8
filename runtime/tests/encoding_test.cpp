/*
 * Checks how the bytes of a file become text: as UTF-8 where they are valid, as Windows-1252
 * otherwise. The same expectations hold in the narrow build, which keeps the file's bytes, and in
 * the other, which decodes them on reading; kNarrowText tells them apart where results differ. The
 * block-wise UTF-8 check is compared with a simple decoder written here, and the last test covers
 * cutting long text for display.
 */
#include "encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "text.h"

namespace {

using rt::encoding::bytesToUtf16;

// The choice is made for the text as a whole: a single bad sequence makes every byte Windows-1252.
// The case with a NUL gives its length, since a plain literal would end there.
TEST(Encoding, Utf8WhereValidWindows1252Otherwise) {
  const struct {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"Seg\xC3\xBAn", u"Según"},                 // UTF-8
      {"Seg\xFAn", u"Según"},                     // the same in Windows-1252
      {"\x80 \x93x\x94", u"\u20AC \u201Cx\u201D"},  // Windows-1252's extra characters
      {"\xC3", u"\u00C3"},                        // a cut UTF-8 sequence is not UTF-8
      {"\xC0\xAF", u"\u00C0\u00AF"},              // overlong form
      {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},    // a surrogate's encoding
      {"\xF0\x9F\x98\x80", u"\U0001F600"},        // beyond the 16-bit range: a pair
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(bytesToUtf16(c.bytes), c.shown);
}

TEST(Encoding, BothBuildsShowTheSameCharacters) {
  const std::string utf8 = "Se lleg\xC3\xB3";
  const std::string cp1252 = "Se lleg\xF3";
  EXPECT_EQ(rt::displayText(rt::textFromFileBytes(utf8)), u"Se llegó");
  EXPECT_EQ(rt::displayText(rt::textFromFileBytes(cp1252)), u"Se llegó");
  EXPECT_EQ(rt::displayUtf8(rt::textFromFileBytes(cp1252)), "Se lleg\xC3\xB3");
  EXPECT_EQ(rt::displayText(VZ_T("Según")), u"Según");
}

// Four bytes stay four in the narrow build, with \xE9 undecoded; the conversion is left to
// displayText and displayUtf8.
TEST(Encoding, TheNarrowBuildKeepsTheFilesBytes) {
  const std::string cp1252 = "caf\xE9";
  if constexpr (rt::kNarrowText) {
    EXPECT_EQ(rt::textFromFileBytes(cp1252).size(), 4u);
  } else {
    EXPECT_EQ(rt::textFromFileBytes(cp1252), VZ_T("café"));
  }
}


// The UTF-8 check takes ASCII and two-byte letters in blocks: every kind of sequence, valid
// or not, at every place around the blocks' edges, gives what a plain reading gives.
bool plainlyValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length. 0 marks a byte that can start no sequence: a
    // continuation byte, C0 and C1, or anything above F4.
    std::size_t len = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    // The mask keeps the lead byte's payload bits, five for a length of 2. C3 A9 gives 3, then 3 *
    // 64 + 0x29 = 0xE9.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. E0 80 AF decodes to 0x2F,
    // below 0x800, and is rejected as overlong; F4 90 80 80 gives 0x110000, beyond the last code
    // point.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

TEST(Encoding, Utf8CheckAgreesWithAPlainReadingAcrossBlocks) {
  const std::string_view pieces[] = {
      "\xC3\xA9", "\xE2\x80\xA6", "\xF0\x9D\x84\x9E", "\xC3", "\xA9", "\xC0\xAF",
      "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xC2\x80", "\xDF\xBF"};
  // A fixed seed makes each run test the same strings. The upper half of the state is used because
  // the low bits of such a generator repeat after a short cycle.
  std::uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 16; };
  for (int round = 0; round < 20000; ++round) {
    // Up to 39 letters in front move the pieces across the block edges; one to four pieces follow,
    // each with up to 19 letters after it.
    std::string s(next() % 40, 'a');
    for (int k = next() % 4; k >= 0; --k) {
      s += pieces[next() % std::size(pieces)];
      s.append(next() % 20, 'b');
    }
    ASSERT_EQ(rt::encoding::isValidUtf8(s), plainlyValidUtf8(s)) << testing::PrintToString(s);
  }
}
}  // namespace

namespace {

// The limit counts units of the stored text, not characters, and the ellipsis comes on top of it.
// With a limit of 2, "añ" in UTF-8 has room for only half of the ñ in the narrow build, so the
// whole letter goes.
TEST(ShownPrefix, LongTextIsCutWithAnEllipsisShowingTheSameCharacters) {
  EXPECT_EQ(rt::displayText(rt::shownPrefix(VZ_T("corto"), 10)), u"corto");
  EXPECT_EQ(rt::displayText(rt::shownPrefix(rt::textFromFileBytes("abcdefghij"), 4)), u"abcd…");
  // A cut never splits a character, in either encoding of the file.
  EXPECT_EQ(rt::displayText(rt::shownPrefix(rt::textFromFileBytes("a\xC3\xB1\xC3\xB1zz"), 2)),
            rt::kNarrowText ? u"a…" : u"añ…");
  EXPECT_EQ(rt::displayText(rt::shownPrefix(rt::textFromFileBytes("a\xF1\xF1zz"), 2)), u"añ…");
  EXPECT_EQ(rt::displayText(rt::shownPrefix(rt::textFromFileBytes("a\xF0\x9F\x98\x80zz"), 2)),
            u"a…");
}

}  // namespace
