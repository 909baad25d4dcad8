// How revisar tells a line's encoding, across the eight-byte words that it looks at.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "encoding.h"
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
  // The same against the ends of 32-byte blocks, and a lead byte that ends a long line.
  for (const std::size_t at : {15, 31, 47, 63, 64}) {
    const std::string line = times("a", at) + "\xC3\xB1" + times("a", 40);
    EXPECT_EQ(encodingOf(line), LineEncoding::Utf8) << at;
    EXPECT_EQ(encodingOf(times("a", at) + "\xB1" + times("a", 40)), LineEncoding::Windows1252) << at;
    EXPECT_EQ(encodingOf(times("a", at) + "\xC3"), LineEncoding::Windows1252) << at;
  }
}

// Lines made of pieces that the fast test of two-byte forms tells apart, and of the bytes
// it leaves to the full check, at every place against a block's end: the same answer as
// the plain rule, ASCII alone, else valid UTF-8, else Windows-1252.
TEST(LineEncoding, AgreesWithThePlainRuleOnMixedBytes) {
  // Two-byte forms first, then the other valid forms, then the bytes that are not UTF-8: a
  // line is made of the first kinds alone, or of the valid ones, or of any, so that valid
  // lines of every length come up, not only lines spoilt somewhere.
  const std::string pieces[] = {"\xC3\xB1", "\xC2\x80", "\xDF\xBF", " ",        "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80", "\xC3", "\xA9",   "\xC1\xBF", "\xC0\x80",
                                "\xED\xA0\x80", "\xFF",  "\x80\x80"};
  constexpr std::size_t kKinds[] = {4, 6, std::size(pieces)};
  std::uint64_t x = 0x2545F4914F6CDD1Dull;
  const auto next = [&] {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return x;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const std::size_t count = next() % 100;
    const std::size_t kinds = kKinds[next() % 3];
    for (std::size_t i = 0; i < count; ++i) {
      // Mostly ASCII, as text is, so that lines of one kind alone come up too.
      const std::uint64_t pick = next() % 32;
      line += pick < kinds ? pieces[pick] : std::string(1, "abcdefgh"[pick % 8]);
    }
    bool ascii = true;
    for (const char c : line) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    const LineEncoding expected = ascii                                  ? LineEncoding::Ascii
                                  : rt::encoding::isValidUtf8(line) ? LineEncoding::Utf8
                                                                         : LineEncoding::Windows1252;
    ASSERT_EQ(encodingOf(line), expected) << testing::PrintToString(line);
    ASSERT_EQ(encodingOf(line, Vectors::Sixteen), expected) << testing::PrintToString(line);
  }
}

}  // namespace
}  // namespace frases
