// How revisar tells a line's encoding, across the eight-byte words that it looks at.
#include <gtest/gtest.h>

#include "line_encoding.h"

namespace frases {
namespace {

std::string times(std::string_view piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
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
