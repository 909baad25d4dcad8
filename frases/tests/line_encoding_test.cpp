// How revisar tells a line's encoding and whether the list cuts it, across the sixteen-byte
// blocks and the rounds that count them.
#include <gtest/gtest.h>

#include "line_encoding.h"

namespace frases {
namespace {

std::string times(std::string_view piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

TEST(LineEncoding, LongerThanCountsTheListsCharacters) {
  struct Case {
    std::string line;
    bool longer;
  };
  const Case cases[] = {
      {times("x", 10000), false},
      {times("x", 10001), true},
      {times("\xC3\xA9", 10000), false},            // é: two bytes, one character
      {times("\xC3\xA9", 10001), true},
      {"x" + times("\xE2\x80\xA6", 9999), false},   // …: three bytes, one character
      {"xx" + times("\xE2\x80\xA6", 9999), true},
      {times("\xF0\x9D\x84\x9E", 5000), false},     // a clef: four bytes, two units
      {times("\xF0\x9D\x84\x9E", 5000) + "x", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(longerThan(c.line, encodingOf(c.line), 10000), c.longer) << c.line.size() << " bytes";
  // Windows-1252: one character a byte.
  EXPECT_EQ(encodingOf(times("\xE9", 10001)), LineEncoding::Windows1252);
  EXPECT_TRUE(longerThan(times("\xE9", 10001), LineEncoding::Windows1252, 10000));
  EXPECT_FALSE(longerThan(times("\xE9", 10000), LineEncoding::Windows1252, 10000));
}

TEST(LineEncoding, TellsEachEncoding) {
  EXPECT_EQ(encodingOf("solo ASCII"), LineEncoding::Ascii);
  EXPECT_EQ(encodingOf(times("a", 40) + "ma\xC3\xB1" "ana"), LineEncoding::Utf8);
  EXPECT_EQ(encodingOf(times("a", 40) + "ma\xF1" "ana"), LineEncoding::Windows1252);
  // A two-byte form cut by the end of a sixteen-byte block, and one cut by the line's end.
  EXPECT_EQ(encodingOf(times("a", 15) + "\xC3\xA9" + times("a", 20)), LineEncoding::Utf8);
  EXPECT_EQ(encodingOf(times("a", 31) + "\xC3"), LineEncoding::Windows1252);
  EXPECT_EQ(encodingOf(times("a", 16) + "\xA9" + times("a", 20)), LineEncoding::Windows1252);
}

}  // namespace
}  // namespace frases
