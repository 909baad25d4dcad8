#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "encoding.h"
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

constexpr std::size_t kBuffer = rt::LineReader::kBufferSize;
constexpr std::size_t kKept = rt::LineReader::kKeptPrefix;

// Lines that cross the reader's buffer: a long line keeps its first bytes and ends exactly
// where it ends, however its line end falls against the buffer's refills.
TEST_F(LineInput, LinesAcrossTheBuffer) {
  const std::string kept(kKept, 'x');
  std::string shortLines;  // 8-byte lines up to 7 bytes short of the buffer's end
  for (std::size_t i = 0; i + 8 <= kBuffer - 1; i += 8) shortLines += "0123456\n";
  const Lines shortLinesRead(shortLines.size() / 8, "0123456");
  const auto with = [](Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  const std::string nuls(3 * kBuffer + 5, '\0');
  const struct {
    std::string name, bytes;
    Lines lines;
  } cases[] = {
      {"a line exactly as long as the buffer", std::string(kBuffer, 'x') + "\nz", {kept, "z"}},
      {"a long line's CR LF split across a refill", std::string(kBuffer - 1, 'x') + "\r\nz\r",
       {kept, "z"}},
      {"a lone CR ending a refill", std::string(2 * kBuffer - 1, 'x') + "\rz", {kept, "z"}},
      {"two CRs across a refill", std::string(2 * kBuffer - 1, 'x') + "\r\rz", {kept, "", "z"}},
      {"a CR LF ending a refill", std::string(2 * kBuffer - 2, 'x') + "\r\nz", {kept, "z"}},
      {"a short line's CR LF split across a refill", shortLines + "abcdefg\r\nz",
       with(shortLinesRead, {"abcdefg", "z"})},
      {"a short line across a refill", shortLines + "abcdefghij\nz",
       with(shortLinesRead, {"abcdefghij", "z"})},
      {"a line of NUL bytes", nuls + std::string("\n\0", 2), {std::string(kKept, '\0'), std::string(1, '\0')}},
      {"a long line with no line end", std::string(kBuffer + 7, 'x'), {kept}},
      {"a line of the kept length", "a\n" + kept + "\nb", {"a", kept, "b"}},
      {"a line one byte longer", "a\n" + kept + "y\nb", {"a", kept, "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << c.name;
}

// Where each line begins and what ends it, as a plain reading of the bytes finds them.
struct Placed {
  std::uint64_t offset;
  rt::LineEnd end;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> placedLines(const std::string& bytes) {
  std::vector<Placed> lines;
  std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    rt::LineEnd kind = rt::LineEnd::None;
    std::size_t next = end;
    if (end < bytes.size()) {
      const bool crLf = bytes.compare(end, 2, "\r\n") == 0;
      kind = crLf ? rt::LineEnd::CrLf : bytes[end] == '\n' ? rt::LineEnd::Lf : rt::LineEnd::Cr;
      next = end + (crLf ? 2 : 1);
    }
    lines.push_back({at, kind});
    at = next;
  }
  return lines;
}

TEST_F(LineInput, TellsWhereEachLineBeginsAndWhatEndsIt) {
  std::string shortLines;  // 8-byte lines up to 7 bytes short of the buffer's end
  for (std::size_t i = 0; i + 8 <= kBuffer - 1; i += 8) shortLines += "0123456\n";
  const std::string files[] = {
      "a\r\nb\nc\rd",
      "\xEF\xBB\xBF$\r\n3\n",
      "\r\n\r",
      std::string(kBuffer - 1, 'x') + "\r\nz\r",
      std::string(2 * kBuffer - 1, 'x') + "\r\rz",
      shortLines + "abcdefg\r\nz\n",
      "\xEF\xBB\xBF" + std::string(kBuffer + 7, 'x'),
  };
  for (const std::string& bytes : files) {
    rt::testing::writePhraseFile(bytes);
    rt::LineReader reader(rt::OsFile::open(kTestPath));
    std::vector<Placed> lines;
    while (!reader.atEnd()) {
      reader.readLine();
      lines.push_back({reader.lineOffset(), reader.lineEnd()});
    }
    EXPECT_EQ(lines, placedLines(bytes)) << bytes.size() << " bytes";
    EXPECT_EQ(reader.position(), bytes.size());
    EXPECT_EQ(reader.skippedByteOrderMark(), bytes.starts_with("\xEF\xBB\xBF"));
  }
}

// A line cut inside a UTF-8 character keeps the characters before it, whole, in both
// builds; a line that is not UTF-8 keeps its bytes and is read as Windows-1252.
TEST_F(LineInput, ACutLineShowsNoBrokenCharacter) {
  const std::string a(kKept - 1, 'a'), aa(kKept - 2, 'a');
  const struct {
    std::string bytes, kept;
  } cases[] = {
      {a + "\xC3\xB1 tail", a},                  // "ñ", one byte of two kept
      {aa + "\xE2\x82\xAC tail", aa},            // "€", two of three
      {aa + "a\xF0\x9F\x98\x80 tail", aa + "a"},  // an emoji, three of four
      {a + "\xF1zz", a + "\xF1"},                 // Windows-1252 "ñ"
      {"\xF1" + aa + "\xC3\xB1", "\xF1" + aa + "\xC3"},  // Windows-1252 from the start
  };
  for (const auto& c : cases) {
    rt::testing::writePhraseFile(c.bytes + "\r\nnext");
    rt::openForInput(kTestPath, 1);
    const rt::Line line = rt::lineInput(1);
    EXPECT_TRUE(line.cut());
    EXPECT_EQ(line.bytes(), c.kept);
    EXPECT_EQ(rt::displayText(line.text()), rt::encoding::bytesToUtf16(c.kept));
    EXPECT_EQ(rt::lineInput(1).bytes(), "next");
    rt::closeFile(1);
  }
}

// What a reader that reads on to the next line beginning with "*" sees, by each way of
// reading: the lines that begin with it (where, and their bytes), and the file's last line.
struct MarkedLines {
  std::vector<std::pair<std::uint64_t, std::string>> marked;
  std::uint64_t lastLine = 0;
  bool operator==(const MarkedLines&) const = default;
};

MarkedLines markedLines(const std::string& bytes, bool passingOver) {
  rt::testing::writePhraseFile(bytes);
  rt::LineReader reader(rt::OsFile::open(kTestPath));
  MarkedLines seen;
  while (!reader.atEnd()) {
    const rt::Line line = passingOver ? reader.readLineStartingWith('*') : reader.readLine();
    seen.lastLine = reader.lineOffset();
    if (line.firstCharacterIs('*')) seen.marked.emplace_back(reader.lineOffset(), line.bytes());
  }
  EXPECT_EQ(rt::testing::errorRaisedBy([&] { reader.readLineStartingWith('*'); }), rt::err::kInputPastEnd);
  return seen;
}

// Lines passed over by the search for the next line that begins with a mark: the same marked
// lines and the same last line as reading every line, whatever the line ends, the lengths
// and where the buffer's refills fall; and the file's last line is never passed over.
TEST_F(LineInput, PassingOverLinesSeesWhatReadingEachLineSees) {
  std::string shortLines;  // 8-byte lines up to 7 bytes short of the buffer's end
  for (std::size_t i = 0; i + 8 <= kBuffer - 1; i += 8) shortLines += "0123456\n";
  std::vector<std::string> files = {
      "", "*", "a", "*\n", "a\n*", "\xEF\xBB\xBF*\n*", "a\r*\r\n*\n\r*", "a\r\n*b\r\n",
      shortLines + "abcdefg\r\n*z", shortLines + "abcdefg\r*z\n", shortLines + "abcdef\r\r*",
      shortLines + "abc\n*defghij\nx", std::string(kBuffer - 1, 'x') + "\r\n*z\r",
      std::string(2 * kBuffer - 1, 'x') + "\r*", "*" + std::string(kBuffer + 9, 'x') + "\n*",
      std::string(kBuffer - 3, 'x') + "\n*\n", std::string(kBuffer - 1, 'x') + "\n",
      "a*b\n*c*", "a" + std::string(300, '*') + "\r*" + std::string(70, '*') + "\n\r\n*",
  };
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  const auto next = [&](std::uint64_t below) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return x % below;
  };
  for (int file = 0; file < 8; ++file) {  // files of random lines, over three buffers each
    std::string bytes = next(4) == 0 ? "\xEF\xBB\xBF" : "";
    while (bytes.size() < 3 * kBuffer) {
      const std::uint64_t kind = next(100);
      const std::size_t length = kind < 2 ? 600 + next(kBuffer) : next(file < 4 ? 120 : 12);
      std::string line(length, 'a');
      if (length > 0 && next(8) == 0) line[0] = '*';
      if (length > 1 && next(4) == 0) line[1 + next(length - 1)] = '*';  // inside the line
      bytes += line;
      bytes += std::array{"\n", "\r\n", "\r"}[next(3)];
    }
    files.push_back(bytes);
  }
  for (const std::string& bytes : files) {
    const MarkedLines all = markedLines(bytes, false);
    EXPECT_EQ(markedLines(bytes, true), all) << bytes.size() << " bytes";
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
