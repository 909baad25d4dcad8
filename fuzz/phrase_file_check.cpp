#include "phrase_file_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "conversions.h"
#include "counter.h"
#include "encoding.h"
#include "errors.h"
#include "file_input.h"
#include "forms/form.h"
#include "line_reader.h"
#include "phrase_file.h"
#include "picker.h"
#include "program.h"
#include "reports.h"
#include "testing/harness.h"
#include "testing/list_window.h"

namespace fuzz {
namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "\n*** phrase file check failed: %s\n%s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

// The detail is only worked out when the check fails.
#define VZ_CHECK(condition, detail)             \
  do {                                        \
    if (!(condition)) fail(#condition, detail); \
  } while (0)

std::string printable(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes.substr(0, 200)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + (bytes.size() > 200 ? "\"... (" + std::to_string(bytes.size()) + " bytes)" : "\"");
}

std::string printableText(const rt::Text& text) { return printable(rt::displayUtf8(text)); }

// --- A plain reading of the file, line by line, as the program's two readers are meant to
// read it: the reference that the real run is compared with.

// The file's lines: each ends at CR LF, LF or CR; the last may have no line end; a UTF-8
// byte-order mark at the very start is no part of the first line.
std::vector<std::string_view> linesOf(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Where the next LF and the next CR are, each looked for again once passed.
  auto next = [&](char c, std::size_t from) {
    const void* at = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - bytes.data())
              : bytes.size();
  };
  std::vector<std::string_view> lines;
  std::size_t lf = next('\n', 0), cr = next('\r', 0);
  for (std::size_t at = 0; at < bytes.size();) {
    if (lf < at) lf = next('\n', at);
    if (cr < at) cr = next('\r', at);
    std::size_t end = std::min(lf, cr);
    lines.push_back(bytes.substr(at, end - at));
    if (end == cr && end + 1 == lf) ++end;  // CR LF
    at = end + 1;
  }
  return lines;
}

// What line input keeps of a line: the whole line up to the kept length; of a longer one
// the bytes up to that length, less a character that the cut goes through when it and the
// bytes before it are valid UTF-8.
std::string_view keptOf(std::string_view line) {
  constexpr std::size_t kept = rt::LineReader::kKeptPrefix;
  if (line.size() <= kept) return line;
  const std::string_view prefix = line.substr(0, kept);
  if (rt::encoding::isValidUtf8(prefix)) return prefix;
  for (std::size_t back = 1; back <= 3; ++back) {
    const std::size_t at = kept - back;
    for (std::size_t length = back + 1; length <= 4 && at + length <= line.size(); ++length) {
      const std::string_view character = line.substr(at, length);
      const bool one = static_cast<unsigned char>(character[0]) >= 0xC0 &&
                       std::all_of(character.begin() + 1, character.end(), [](char c) {
                         return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
                       });
      if (one && rt::encoding::isValidUtf8(character) &&
          rt::encoding::isValidUtf8(line.substr(0, at)))
        return line.substr(0, at);
    }
  }
  return prefix;
}

std::vector<std::string_view> keptLinesOf(const std::vector<std::string_view>& lines) {
  std::vector<std::string_view> kept;
  kept.reserve(lines.size());
  for (const std::string_view line : lines) kept.push_back(keptOf(line));
  return kept;
}

struct Stop {
  std::int32_t error;
};

class Reading {
 public:
  explicit Reading(const std::vector<std::string_view>& lines) : lines_(lines) {}
  std::string_view next() {
    if (at_ == lines_.size()) throw Stop{rt::err::kInputPastEnd};
    return lines_[at_++];
  }
  bool atEnd() const { return at_ == lines_.size(); }

 private:
  const std::vector<std::string_view>& lines_;
  std::size_t at_ = 0;
};

bool startsWith(std::string_view line, char mark) { return !line.empty() && line.front() == mark; }

int declaredCount(std::string_view countLine) {
  const double rounded = std::nearbyint(rt::numericPrefix(countLine));
  if (!(rounded >= -32768 && rounded <= 32767)) throw Stop{rt::err::kOverflow};
  return static_cast<int>(rounded);
}

int checkedInteger(int value) {
  if (value < -32768 || value > 32767) throw Stop{rt::err::kOverflow};
  return value;
}

struct Pick {
  std::int32_t error = 0;
  bool drew = false;
  std::vector<std::string_view> shown;
  std::optional<int> listHeight, windowHeight;
};

Pick referencePick(const std::vector<std::string_view>& lines, float r) {
  Pick pick;
  Reading file(lines);
  try {
    while (!startsWith(file.next(), '$')) {
    }
    const int declared = declaredCount(file.next());
    pick.drew = true;
    const float product = static_cast<float>(declared) * r;
    const int n = checkedInteger(static_cast<int>(std::floor(product)) + 1);
    for (int pass = 0; pass < n; ++pass)
      while (!startsWith(file.next(), '*')) {
      }
    file.next();  // the skipped line
    std::string_view line = file.next();
    int count = 0;
    for (;;) {
      pick.shown.push_back(line);
      line = file.next();
      count = checkedInteger(count + 1);
      if (startsWith(line, '*') || line.empty()) break;
    }
    const int height = checkedInteger(count * phrases::kLineHeight);
    pick.listHeight = height;
    pick.windowHeight = checkedInteger(height + phrases::kWindowExtra);
  } catch (const Stop& stop) {
    pick.error = stop.error;
  }
  return pick;
}

struct Count {
  std::int32_t error = 0;
  int declared = 0;
  int counted = 0;
};

Count referenceCount(const std::vector<std::string_view>& lines) {
  Count count;
  Reading file(lines);
  try {
    while (!startsWith(file.next(), '$')) {
    }
    count.declared = declaredCount(file.next());
    int counter = 0;
    do {
      std::string_view line;
      do line = file.next();
      while (!startsWith(line, '*') && !file.atEnd());
      counter = checkedInteger(counter + 1);
    } while (!file.atEnd());
    count.counted = counter - 1;
  } catch (const Stop& stop) {
    count.error = stop.error;
  }
  return count;
}

// --- The real run.

using Window = phrases::testing::ListWindow;  // never loaded, so it has no native peer
constexpr int kListHeightAtStart = 360;
constexpr int kWindowHeightAtStart = 1065;

const std::vector<rt::MessageBoxRecord>& boxes = rt::testing::shownBoxes();
using rt::testing::startRun;
using rt::testing::writePhraseFile;

// What changes when a file is written to, truncated or replaced.
struct Stamp {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified, changed;
  mode_t mode;
  bool operator==(const Stamp& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec &&
           mode == o.mode;
  }
};

Stamp stampOfPhraseFile() {
  struct stat st {};
  VZ_CHECK(::stat(rt::testing::phraseFilePath().c_str(), &st) == 0, std::strerror(errno));
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, st.st_mode};
}

std::string runDetail(const Input& input) {
  return "draw " + std::to_string(input.draw) + ", file " + printable(input.file);
}

// An item as read, and what the window makes of it.
template <class Where>
void checkItem(const rt::Text& item, std::string_view bytes, const Where& where) {
  VZ_CHECK(item == rt::textFromFileBytes(bytes), where());
#if VZ_NARROW_TEXT
  VZ_CHECK(item == bytes, where() + ": the narrow build keeps the bytes");
#else
  if (rt::encoding::isValidUtf8(bytes))
    VZ_CHECK(rt::encoding::utf16ToUtf8(item) == bytes, where() + ": UTF-8 read back");
  else
    VZ_CHECK(item.size() == bytes.size(), where() + ": one character a byte of Windows-1252");
#endif
  const std::string whole = rt::displayUtf8(item);
  for (const std::size_t most :
       {rt::forms::ListBox::kLongestShownItem, 1 + bytes.size() % 7, std::size_t{1}}) {
    const std::string shown = rt::displayUtf8(rt::shownPrefix(item, most));
    if (item.size() <= most) {
      VZ_CHECK(shown == whole, where() + ": shown whole");
      continue;
    }
    const std::string_view ellipsis = "\xE2\x80\xA6";
    VZ_CHECK(shown.size() >= ellipsis.size() &&
                 std::string_view(shown).substr(shown.size() - ellipsis.size()) == ellipsis &&
                 std::string_view(whole).starts_with(
                     std::string_view(shown).substr(0, shown.size() - ellipsis.size())),
             where() + ": cut to " + std::to_string(most) + " gives " + printable(shown));
  }
}

// Line input itself: every line as the plain reading gives it, the end-of-file test True
// exactly once the last line is read, and error 62 for a read past it. The draw's bits
// choose before which lines the end-of-file test is made, as the counter makes it and the
// picker does not.
void checkLineInput(const Input& input, const std::vector<std::string_view>& wholeLines,
                    const std::vector<std::string_view>& lines) {
  const auto detail = [&] { return "line input; " + runDetail(input); };
  const rt::Integer file = rt::freeFile();
  rt::openForInput(phrases::kPhraseFilePath, file);
  const auto askAt = static_cast<std::uint32_t>(input.draw * 16777216.0f);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if ((askAt >> (i % 24)) & 1)
      VZ_CHECK(!rt::endOfFile(file), detail() + "\nat the end before line " + std::to_string(i));
    const rt::Line line = rt::lineInput(file);
    VZ_CHECK(line.bytes() == lines[i], detail() + "\nline " + std::to_string(i) + " " +
                                           printable(line.bytes()) + ", expected " +
                                           printable(lines[i]));
    VZ_CHECK(line.cut() == (wholeLines[i].size() > rt::LineReader::kKeptPrefix),
             detail() + "\nline " + std::to_string(i) + " of " +
                 std::to_string(wholeLines[i].size()) + " bytes, cut " +
                 std::to_string(line.cut()));
  }
  VZ_CHECK(rt::endOfFile(file), detail() + "\nnot at the end after the last line");
  const std::int32_t error = rt::testing::errorRaisedBy([&] { rt::lineInput(file); });
  VZ_CHECK(error == rt::err::kInputPastEnd,
           detail() + "\na read past the end gave error " + std::to_string(error));
  rt::closeFile(file);

  // The declared count, or error 6, from the count line.
  const auto start = std::find_if(lines.begin(), lines.end(),
                                  [](std::string_view line) { return startsWith(line, '$'); });
  if (start == lines.end() || start + 1 == lines.end()) return;
  std::int32_t expected = 0;
  int value = 0;
  rt::Integer declared = 0;
  try {
    value = declaredCount(start[1]);
  } catch (const Stop& stop) {
    expected = stop.error;
  }
  const std::int32_t got = rt::testing::errorRaisedBy(
      [&] { declared = rt::roundToInteger(rt::numericPrefix(start[1])); });
  VZ_CHECK(got == expected && (expected != 0 || declared == value),
           detail() + "\ncount line " + printable(start[1]) + " gave " + std::to_string(declared) +
               " and error " + std::to_string(got) + ", expected " + std::to_string(value) +
               " and error " + std::to_string(expected));
}

// Reading on to the next line that begins with a mark, as the picker and the counter read:
// each line given is the next marked line or one before it, as the plain reading has it;
// no line passed over begins with the mark or is the last, and the reading ends with the
// last line.
void checkPassingOver(const Input& input, const std::vector<std::string_view>& wholeLines,
                      const std::vector<std::string_view>& lines) {
  for (const char mark : {'*', '$'}) {
    const auto detail = [&] { return std::string("passing over to ") + mark + "; " + runDetail(input); };
    rt::LineReader reader(rt::OsFile::open(phrases::kPhraseFilePath));
    std::size_t next = 0;  // the first line not given yet
    while (!reader.atEnd()) {
      const rt::Line line = reader.readLineStartingWith(mark);
      const std::uint64_t offset = reader.lineOffset();
      const auto offsetOf = [&](std::size_t k) {
        return static_cast<std::uint64_t>(wholeLines[k].data() - input.file.data());
      };
      std::size_t k = next;
      for (; k < lines.size() && offsetOf(k) != offset; ++k) {
        VZ_CHECK(!startsWith(lines[k], mark) && k + 1 < lines.size(),
                 detail() + "\npassed over line " + std::to_string(k) + " " + printable(lines[k]));
      }
      VZ_CHECK(k < lines.size(), detail() + "\ngave a line at " + std::to_string(offset) +
                                     ", where no line begins");
      VZ_CHECK(line.bytes() == lines[k], detail() + "\nline " + std::to_string(k) + " " +
                                             printable(line.bytes()) + ", expected " +
                                             printable(lines[k]));
      next = k + 1;
    }
    VZ_CHECK(next == lines.size(), detail() + "\nended after line " + std::to_string(next) + " of " +
                                       std::to_string(lines.size()));
  }
}

// Whether every byte beyond ASCII is in a two-byte form C2..DF, 80..BF.
bool twoByteForms(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    if (b < 0xC2 || b > 0xDF || i + 1 == bytes.size()) return false;
    const auto c = static_cast<unsigned char>(bytes[++i]);
    if (c < 0x80 || c > 0xBF) return false;
  }
  return true;
}

// Passing over plain lines, as the review reads: each line passed over is one of the plain
// reading's, whole, not empty, not beginning with "*", not the last, of ASCII and two-byte
// forms unless any bytes will do; the line ends and the lines beyond ASCII counted are
// theirs; the lines read between are the plain reading's, to the last.
void checkPassingOverPlainLines(const Input& input, const std::vector<std::string_view>& wholeLines,
                                const std::vector<std::string_view>& lines) {
  // Read alone, and read ahead on two threads (the runs found there taken whole, or from a
  // line inside them where fewer lines were asked for before).
  for (const auto& way : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    const bool anyBytes = way.first, ahead = way.second;
    const auto detail = [&] {
      return std::string("plain lines") + (anyBytes ? ", any bytes" : "") + (ahead ? ", read ahead; " : "; ") +
             runDetail(input);
    };
    rt::LineReader reader(rt::OsFile::open(phrases::kPhraseFilePath));
    if (ahead) reader.readAhead('*', anyBytes, 2);
    std::size_t k = 0;  // the next line
    for (long turn = 0; !reader.atEnd(); ++turn) {
      // Both vector widths, where the processor has the wider one.
      const rt::PlainLines run =
          reader.passPlainLines('*', turn % 5 == 0 ? 1 + turn % 3 : 1000000, anyBytes, turn % 2 == 0);
      if (run.lines == 0) {
        const rt::Line line = reader.readLine();
        VZ_CHECK(k < lines.size() && line.bytes() == lines[k],
                 detail() + "\nline " + std::to_string(k) + " " + printable(line.bytes()));
        ++k;
        continue;
      }
      rt::PlainLines expected;
      for (long i = 0; i < run.lines; ++i, ++k) {
        VZ_CHECK(k + 1 < lines.size(), detail() + "\npassed over the last line, " + std::to_string(k));
        const std::string_view whole = wholeLines[k];
        VZ_CHECK(whole.size() <= rt::LineReader::kKeptPrefix && !whole.empty() && whole[0] != '*' &&
                     (anyBytes || twoByteForms(whole)),
                 detail() + "\npassed over line " + std::to_string(k) + " " + printable(whole));
        const std::size_t end = static_cast<std::size_t>(whole.data() - input.file.data()) + whole.size();
        ++expected.lines;
        if (input.file[end] == '\n')
          ++expected.lf;
        else if (end + 1 < input.file.size() && input.file[end + 1] == '\n')
          ++expected.crLf;
        else
          ++expected.cr;
        const bool beyond = std::any_of(whole.begin(), whole.end(), [](char c) { return (c & 0x80) != 0; });
        if (!anyBytes && beyond && expected.beyondAscii++ == 0) expected.firstBeyondAscii = expected.lines;
      }
      VZ_CHECK(run.lf == expected.lf && run.crLf == expected.crLf && run.cr == expected.cr &&
                   run.beyondAscii == expected.beyondAscii && run.firstBeyondAscii == expected.firstBeyondAscii,
               detail() + "\nthe counts of " + std::to_string(run.lines) + " lines up to line " + std::to_string(k));
    }
    VZ_CHECK(k == lines.size(), detail() + "\nended after line " + std::to_string(k) + " of " +
                                    std::to_string(lines.size()));
  }
}

void checkPicker(const Input& input, const std::vector<std::string_view>& lines) {
  const Pick expected = referencePick(lines, input.draw);
  startRun();
  Window window;
  rt::Integer primeraVez = rt::False;
  int clockStops = 0;
  const std::optional<int> endStatus = rt::testing::statusItEndedWith(
      [&] { phrases::pickPhrase({window, window.lstfrase, primeraVez, [&] { ++clockStops; }}); });
  const auto detail = [&] {
    return "picker: expected error " + std::to_string(expected.error) + " and " +
           std::to_string(expected.shown.size()) + " items; " + runDetail(input);
  };
  VZ_CHECK(clockStops == 1 && primeraVez == rt::False, detail());
  VZ_CHECK(rt::testing::drawsMade() == (expected.drew ? 1 : 0), detail());

  const auto& items = window.lstfrase.items();
  VZ_CHECK(items.size() == expected.shown.size(),
           detail() + "\ngot " + std::to_string(items.size()) + " items");
  for (std::size_t i = 0; i < items.size(); ++i)
    checkItem(items[i], expected.shown[i], [&] {
      return detail() + "\nitem " + std::to_string(i) + " " + printableText(items[i]) +
             ", expected " + printable(expected.shown[i]);
    });
  VZ_CHECK(window.lstfrase.height() == expected.listHeight.value_or(kListHeightAtStart),
           detail() + "\nlist height " + std::to_string(window.lstfrase.height()));
  VZ_CHECK(window.height() == expected.windowHeight.value_or(kWindowHeightAtStart),
           detail() + "\nwindow height " + std::to_string(window.height()));

  if (expected.error == 0) {
    // A saying: its lines, one to as many as the file has; no box; the file closed.
    VZ_CHECK(!endStatus && boxes.empty(), detail());
    VZ_CHECK(!items.empty() && items.size() <= lines.size(), detail());
    VZ_CHECK(rt::freeFile() == 1, detail() + "\nthe file was left open");
  } else {
    // A report, chosen by the error number, then the end with a failure status.
    const rt::Text report = expected.error == rt::err::kFileNotFound ? phrases::notFoundText()
                            : expected.error == rt::err::kInputPastEnd
                                ? phrases::prematureEndText()
                                : phrases::unknownErrorText();
    VZ_CHECK(endStatus == phrases::kReportedFailureStatus && boxes.size() == 1, detail());
    VZ_CHECK(boxes.front().prompt == report && boxes.front().style == rt::style::kCritical &&
                 boxes.front().title == rt::applicationTitle(),
             detail() + "\ngot the box " + printableText(boxes.front().prompt));
  }
  rt::closeAllFiles();
}

void checkCounter(const Input& input, const std::vector<std::string_view>& lines) {
  const Count expected = referenceCount(lines);
  startRun();
  int clockStops = 0;
  const std::optional<int> endStatus =
      rt::testing::statusItEndedWith([&] { phrases::countEntries([&] { ++clockStops; }); });
  const auto detail = [&] {
    return "counter: expected error " + std::to_string(expected.error) + ", declared " +
           std::to_string(expected.declared) + ", counted " + std::to_string(expected.counted) +
           "; " + runDetail(input);
  };
  VZ_CHECK(clockStops == 1 && rt::testing::drawsMade() == 0 && boxes.size() == 1, detail());
  const rt::MessageBoxRecord& box = boxes.front();
  const auto got = [&] { return "\ngot the box " + printableText(box.prompt); };
  VZ_CHECK(box.title == rt::applicationTitle(), detail() + got());
  if (expected.error == 0) {
    VZ_CHECK(!endStatus, detail() + got());
    VZ_CHECK(expected.counted >= 0 && static_cast<std::size_t>(expected.counted) < lines.size(),
             detail());
    VZ_CHECK(box.style == rt::style::kInformation &&
                 box.prompt == phrases::countReportText(static_cast<rt::Integer>(expected.declared),
                                                        static_cast<rt::Integer>(expected.counted)),
             detail() + got());
    VZ_CHECK(rt::freeFile() == 1, detail() + "\nthe file was left open");
  } else {
    const rt::Text report = expected.error == rt::err::kFileNotFound ? phrases::notFoundText()
                                                                     : phrases::unknownErrorText();
    VZ_CHECK(endStatus == phrases::kReportedFailureStatus, detail() + got());
    VZ_CHECK(box.style == rt::style::kCritical && box.prompt == report, detail() + got());
  }
  rt::closeAllFiles();
}

}  // namespace

Input inputFrom(const std::uint8_t* data, std::size_t size) {
  std::uint8_t control[kControlBytes] = {};
  const std::size_t given = std::min(size, kControlBytes);
  if (given > 0) std::memcpy(control, data, given);
  Input input;
  const std::uint32_t bits = (std::uint32_t{control[0]} << 16) | (std::uint32_t{control[1]} << 8) |
                             control[2];
  input.draw = static_cast<float>(bits) / 16777216.0f;  // exact: 24 bits fit a float
  const std::string_view rest(reinterpret_cast<const char*>(data) + given, size - given);
  if (control[3] & 0x80) {
    static constexpr std::string_view kEnds[] = {"\n", "\r\n", "\r", ""};
    const std::size_t before = std::min<std::size_t>(control[5], rest.size());
    input.file = rest.substr(0, before);
    input.file.append(kPaddingSizes[(control[3] >> 4) & 7] - control[4], 'x');
    input.file += kEnds[(control[3] >> 2) & 3];
    input.file += rest.substr(before);
  } else {
    input.file = rest;
  }
  return input;
}

std::string controlBytesFor(float draw) {
  const auto bits = std::min<std::uint32_t>(static_cast<std::uint32_t>(draw * 16777216.0f),
                                            16777215u);
  return {static_cast<char>(bits >> 16), static_cast<char>((bits >> 8) & 0xFF),
          static_cast<char>(bits & 0xFF), '\0', '\0', '\0'};
}

void setUp() { rt::testing::installHarness(); }

void checkInput(const Input& input) {
  writePhraseFile(input.file);
  const Stamp before = stampOfPhraseFile();
  const std::vector<std::string_view> wholeLines = linesOf(input.file);
  const std::vector<std::string_view> lines = keptLinesOf(wholeLines);
  rt::testing::drawWith(input.draw);
  checkLineInput(input, wholeLines, lines);
  checkPassingOver(input, wholeLines, lines);
  checkPassingOverPlainLines(input, wholeLines, lines);
  checkPicker(input, lines);
  checkCounter(input, lines);
  VZ_CHECK(stampOfPhraseFile() == before, "the phrase file changed; " + runDetail(input));
}

}  // namespace fuzz
