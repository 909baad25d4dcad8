#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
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

// A line as reading each line gives it, and whether the pass over plain lines may pass it.
struct ReadLine {
  std::string bytes;
  bool cut;
  std::uint64_t offset;
  rt::LineEnd end;
};

bool twoByteUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    if (b < 0xC2 || b > 0xDF || i + 1 == bytes.size()) return false;
    const auto c = static_cast<unsigned char>(bytes[++i]);
    if (c < 0x80 || c > 0xBF) return false;
  }
  return true;
}

// Lines passed over a buffer at a time: each is one that reading each line gives, whole, not
// empty, not beginning with the mark, not the last, of ASCII and two-byte forms (unless any
// bytes will do); the counts of line ends and of lines beyond ASCII are theirs; and the
// lines read between the passes are the same as reading each line gives, to the last. Both
// vector widths where the processor has the wider.
TEST_F(LineInput, PassingOverPlainLinesCountsWhatReadingEachLineSees) {
  std::string shortLines;  // 8-byte lines up to 7 bytes short of the buffer's end
  for (std::size_t i = 0; i + 8 <= kBuffer - 1; i += 8) shortLines += "0123456\n";
  const std::string n = "\xC3\xB1";  // "ñ"
  std::vector<std::string> files = {
      "", "a", "a\nb", "a\r\nb\r\n", "a\rb\r\rc\n\r*\r\n", "\xEF\xBB\xBF" "ab\ncd\n*",
      "se\xC3\xB1or\nni" + n + "o\r\n" + n + "\nx\xC3\nz",         // a lead byte last
      "ab\n\xA9" "cd\nef\xF1gh\nij\xE2\x82\xAC\nkl\xC0\x80\nmn\n",  // not two-byte forms
      std::string(512, 'x') + "\n" + std::string(513, 'y') + "\n" + std::string(511, 'z') + n + "\nw\n",
      shortLines + "abcdef\r\nz\n", shortLines + "abcdefg\r\nz", shortLines + "abcdef\r\r\n",
      shortLines + "abcd" + n + "\nq\n", shortLines.substr(3) + n + n + n + n + "\n*\n",
      std::string(kBuffer - 2, 'x') + "\r\nab\r\n", std::string(2 * kBuffer + 5, 'x') + "\nab\ncd",
      // C1 and E0 before ASCII, in a block after the first: bytes that begin no two-byte form
      std::string(200, 'x') + "\nab\xC1" "cd\nef\n", std::string(200, 'y') + "\n" + n + "\xE0" "ab\nef\n",
  };
  std::uint64_t x = 0x2545F4914F6CDD1Dull;
  const auto next = [&](std::uint64_t below) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return x % below;
  };
  for (int file = 0; file < 8; ++file) {  // random lines over three buffers each
    std::string bytes;
    while (bytes.size() < 3 * kBuffer) {
      const std::size_t length = next(50) == 0 ? 400 + next(800) : next(file < 4 ? 130 : 10);
      std::string line;
      while (line.size() < length) {
        const std::uint64_t kind = next(40);
        line += kind == 0 ? "*" : kind == 1 ? "\xE9" : kind == 2 ? "\xBF" : kind < 8 ? n : "abc";
      }
      bytes += line;
      bytes += std::array{"\n", "\r\n", "\r"}[next(3)];
    }
    files.push_back(bytes);
  }
  for (const std::string& bytes : files) {
    rt::testing::writePhraseFile(bytes);
    std::vector<ReadLine> lines;
    {
      rt::LineReader reader(rt::OsFile::open(kTestPath));
      while (!reader.atEnd()) {
        const rt::Line line = reader.readLine();
        lines.push_back({std::string(line.bytes()), line.cut(), reader.lineOffset(), rt::LineEnd::None});
        lines.back().end = reader.lineEnd();
      }
    }
    // Each way, and read ahead on one thread and on three, the runs found there for the
    // mark and kind of bytes asked for (or for others, so that none of them is used).
    struct Way {
      bool anyBytes, widest;
      int ahead;
      bool aheadForOthers;
    };
    for (const Way way : {Way{false, true, 0, false}, Way{false, false, 0, false}, Way{true, true, 0, false},
                          Way{true, false, 0, false}, Way{false, true, 1, false}, Way{false, true, 3, false},
                          Way{true, true, 3, false}, Way{false, true, 2, true}}) {
      const auto [anyBytes, widest, ahead, aheadForOthers] = way;
      const std::string detail = std::to_string(bytes.size()) + " bytes" + (anyBytes ? ", any bytes" : "") +
                                 (widest ? "" : ", 16 bytes at a time") +
                                 (ahead ? ", read ahead on " + std::to_string(ahead) : "") +
                                 (aheadForOthers ? " for another mark" : "");
      rt::LineReader reader(rt::OsFile::open(kTestPath));
      if (ahead) reader.readAhead(aheadForOthers ? '#' : '*', anyBytes, ahead);
      std::size_t k = 0;  // the next line
      long passed = 0;
      while (!reader.atEnd()) {
        ASSERT_LT(k, lines.size()) << detail;
        const rt::PlainLines run = reader.passPlainLines('*', next(4) == 0 ? 1 + static_cast<long>(next(3)) : 1000000, anyBytes, widest);
        if (run.lines == 0) {
          const rt::Line line = reader.readLine();
          EXPECT_EQ(line.bytes(), lines[k].bytes) << detail << ", line " << k;
          EXPECT_EQ(line.cut(), lines[k].cut) << detail << ", line " << k;
          EXPECT_EQ(reader.lineOffset(), lines[k].offset) << detail << ", line " << k;
          EXPECT_EQ(reader.lineEnd(), lines[k].end) << detail << ", line " << k;
          ++k;
          continue;
        }
        rt::PlainLines expected;
        for (long i = 0; i < run.lines; ++i, ++k) {
          ASSERT_LT(k + 1, lines.size()) << detail << ": passed over the last line";
          const ReadLine& line = lines[k];
          EXPECT_TRUE(!line.cut && !line.bytes.empty() && line.bytes[0] != '*' &&
                      (anyBytes || twoByteUtf8(line.bytes)))
              << detail << ", passed over line " << k;
          ++expected.lines;
          ++(line.end == rt::LineEnd::Lf ? expected.lf : line.end == rt::LineEnd::CrLf ? expected.crLf : expected.cr);
          const bool beyond = std::any_of(line.bytes.begin(), line.bytes.end(), [](char c) { return (c & 0x80) != 0; });
          if (!anyBytes && beyond && expected.beyondAscii++ == 0) expected.firstBeyondAscii = expected.lines;
        }
        EXPECT_EQ(std::tie(run.lf, run.crLf, run.cr, run.beyondAscii, run.firstBeyondAscii),
                  std::tie(expected.lf, expected.crLf, expected.cr, expected.beyondAscii, expected.firstBeyondAscii))
            << detail << ", up to line " << k;
        EXPECT_EQ(reader.lineOffset(), lines[k - 1].offset) << detail;
        EXPECT_EQ(reader.lineEnd(), lines[k - 1].end) << detail;
        passed += run.lines;
      }
      EXPECT_EQ(k, lines.size()) << detail;
      // Where every line but the last is plain, most go a buffer at a time.
      const bool allPlain = std::all_of(lines.begin(), lines.end() - (lines.empty() ? 0 : 1), [](const ReadLine& l) {
        return !l.cut && !l.bytes.empty() && l.bytes[0] != '*' && twoByteUtf8(l.bytes);
      });
      if (allPlain && lines.size() > 100) {
        EXPECT_GT(passed, static_cast<long>(lines.size()) / 2) << detail;
      }
    }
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
