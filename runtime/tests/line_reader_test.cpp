#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors.h"
#include "file_input.h"
#include "phrase_path.h"
#include "testing/test_support.h"

namespace {

class LineInput : public rt::testing::RuntimeTest {
 protected:
  // Every line of a file with these bytes, read until the end-of-file test turns True.
  std::vector<std::string> linesOf(const std::string& bytes) {
    rt::testing::writePhraseFile(bytes);
    rt::openForInput(kTestPath, 1);
    std::vector<std::string> lines;
    while (!rt::endOfFile(1)) lines.emplace_back(rt::lineInput(1).bytes());
    rt::closeFile(1);
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(LineInput, LineEndsAndTheByteOrderMark) {
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"", {}},
      {"\xEF\xBB\xBF$\n3\n", {"$", "3"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"x\xEF\xBB\xBF", {"x\xEF\xBB\xBF"}},
      {std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string("\0", 1)}},
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << c.bytes;
}

TEST_F(LineInput, LinesLongerThanTheBufferAndEndsAcrossIt) {
  const std::string longLine(1'000'003, 'x');
  EXPECT_EQ(linesOf(longLine + "\r\nz"), (Lines{longLine, "z"}));
  EXPECT_EQ(linesOf(longLine), (Lines{longLine}));
  // A CR LF split between two reads is one line end.
  for (std::size_t at : {std::size_t{256 * 1024 - 1}, std::size_t{128 * 1024 - 1}}) {
    const std::string head(at, 'h');
    EXPECT_EQ(linesOf(head + "\r\nt\r"), (Lines{head, "t"})) << at;
  }
}

TEST_F(LineInput, ReadingPastTheLastLineIsError62) {
  rt::testing::writePhraseFile("only\n");
  rt::openForInput(kTestPath, 1);
  EXPECT_FALSE(rt::endOfFile(1));
  EXPECT_EQ(rt::lineInput(1).bytes(), "only");
  EXPECT_TRUE(rt::endOfFile(1));
  EXPECT_EQ(rt::testing::errorRaisedBy([] { rt::lineInput(1); }), rt::err::kInputPastEnd)
      << "read past the end";
}

TEST_F(LineInput, FileNumbers) {
  rt::testing::writePhraseFile("x\n");
  EXPECT_EQ(rt::freeFile(), 1);
  rt::openForInput(kTestPath, 1);
  EXPECT_EQ(rt::freeFile(), 2);
  EXPECT_EQ(rt::testing::errorRaisedBy([] { rt::openForInput(kTestPath, 1); }),
            rt::err::kFileAlreadyOpen);
  rt::closeFile(1);
  EXPECT_EQ(rt::freeFile(), 1);
  rt::closeFile(1);  // closing again does nothing
}

TEST(Line, TheMarksAreFoundByTheFirstCharacterAlone) {
  EXPECT_TRUE(rt::Line("*").firstCharacterIs('*'));
  EXPECT_TRUE(rt::Line("$ start").firstCharacterIs('$'));
  EXPECT_FALSE(rt::Line(" *").firstCharacterIs('*'));
  EXPECT_FALSE(rt::Line("").firstCharacterIs('*'));
  EXPECT_FALSE(rt::Line("\xEF\xBB\xBF*").firstCharacterIs('*'));
}

}  // namespace
