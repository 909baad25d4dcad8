#include "encoding.h"

#include <gtest/gtest.h>

#include "text.h"

namespace {

using rt::encoding::bytesToUtf16;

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

TEST(Encoding, TheNarrowBuildKeepsTheFilesBytes) {
  const std::string cp1252 = "caf\xE9";
  if constexpr (rt::kNarrowText) {
    EXPECT_EQ(rt::textFromFileBytes(cp1252).size(), 4u);
  } else {
    EXPECT_EQ(rt::textFromFileBytes(cp1252), VZ_T("café"));
  }
}

}  // namespace

namespace {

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
