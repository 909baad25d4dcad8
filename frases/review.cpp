#include "review.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

#include "count_line.h"
#include "entry_lines.h"
#include "entry_tally.h"
#include "errors.h"
#include "line_reader.h"
#include "os_file.h"
#include "line_encoding.h"
#include "phrase_file.h"

namespace frases {
namespace {

constexpr std::size_t kCountLinePrefix = 60;

// An entry whose lines are still being read.
struct OpenEntry {
  long number;  // 0: what an entry number below 1 reads
  EntryRecord record;
  phrases::EntryLines lines;
};

class Reading {
 public:
  Reading(Review& review, ReviewDepth depth) : r_(review), everything_(depth == ReviewDepth::Everything) {}

  void header(const rt::Line& line) { noteEncoding(line); }

  // How many plain lines (rt::LineReader::passPlainLines) may be passed over at once after
  // the count line: none while an entry still open is before its later text lines, where
  // each line has its own part; else as many as keep every open entry's count of text
  // lines within 32767, so that the line that passes it is read on its own.
  long plainRoom() const {
    long room = std::numeric_limits<long>::max();
    for (const OpenEntry& e : open_) {
      if (!e.lines.onLaterTextLines()) return 0;
      room = std::min(room, 32767L - e.lines.textLines());
    }
    return room;
  }

  // Plain lines passed over, before or after the count line: each is ASCII or UTF-8, not
  // cut, and to every open entry a later text line that is not its end line.
  void plain(const rt::PlainLines& run) {
    if (everything_ && run.beyondAscii > 0) {
      if (r_.utf8Lines == 0) r_.firstUtf8Line = r_.lines + run.firstBeyondAscii;
      r_.utf8Lines += run.beyondAscii;
    }
    for (OpenEntry& e : open_) e.lines.takeLaterTextLines(static_cast<rt::Integer>(run.lines));
    r_.lines += run.lines;
  }


  void countLine(const rt::Line& line, std::uint64_t offset) {
    noteEncoding(line);
    r_.countLine = r_.lines;
    r_.countLineOffset = offset;
    const std::string_view bytes = line.bytes();
    r_.countLinePrefix = std::string(bytes.substr(0, kCountLinePrefix));
    r_.declaredIsNumber = numberAtStart(bytes).length > 0;
    try {
      r_.declared = phrases::declaredCount(line);
    } catch (const rt::RuntimeError& e) {
      r_.declaredError = e.number();
    }
    r_.entryZero.openingLine = r_.lines;
    open_.push_back({0, r_.entryZero, {}});
    // Room for a byte of every entry that can be drawn, at once: it grows with no copy, and
    // only the pages that the entries fill take memory.
    r_.shownLines.reserve(kMostDrawable);
  }

  // A line after the count line. The line is used up before the end-of-file test.
  void body(const rt::Line& line, std::uint64_t offset) {
    noteEncoding(line);
    bool shownHere = false;
    for (auto it = open_.begin(); it != open_.end();) {
      if (feed(*it, line, offset, shownHere)) {
        it = open_.erase(it);
      } else {
        ++it;
      }
    }
    if (phrases::isOpeningLine(line)) {
      ++r_.openingLines;
      EntryRecord record;
      record.openingLine = r_.lines;
      open_.push_back({r_.openingLines, record, {}});
    }
  }

  void tally(bool opening, bool last) {
    if (r_.counterError) return;
    try {
      tally_.take(opening, last);
      if (last) r_.counted = tally_.counted();
    } catch (const rt::RuntimeError& e) {
      r_.counterError = e.number();
      r_.counterErrorLine = r_.lines;
    }
  }

  // The file has ended: the entries still open run past its end.
  void end() {
    for (OpenEntry& e : open_) {
      if (e.record.firstTextLine) r_.lastLacksEndLine = e.number > 0;
      e.record.textLines = e.lines.textLines();  // for recontar, which adds the end line
      keep(e);
    }
    open_.clear();
  }

 private:
  void noteEncoding(const rt::Line& line) {
    if (!everything_) return;
    switch (encodingOf(line.bytes())) {
      case LineEncoding::Ascii:
        break;
      case LineEncoding::Utf8:
        if (r_.utf8Lines++ == 0) r_.firstUtf8Line = r_.lines;
        break;
      case LineEncoding::Windows1252:
        if (r_.cp1252Lines++ == 0) r_.firstCp1252Line = r_.lines;
        break;
    }
  }

  // True once the entry is done with.
  bool feed(OpenEntry& e, const rt::Line& line, std::uint64_t offset, bool& shownHere) {
    const bool first = e.lines.onFirstTextLine();
    phrases::EntryStep step;
    try {
      step = e.lines.take(line);
    } catch (const rt::RuntimeError&) {
      e.record.textLines = e.lines.textLines() + 1;
      e.record.outcome = Outcome::Overflow;
      keep(e);
      return true;
    }
    switch (step) {
      case phrases::EntryStep::Skipped:
        return false;
      case phrases::EntryStep::Text:
        if (first) {
          e.record.firstTextLine = r_.lines;
          if (e.number > 0) {
            ++r_.entriesFound;
            if (line.empty() && e.number <= kMostDrawable)
              r_.emptyFirstTextLines.add(r_.lines);
          }
        }
        if (!shownHere && everything_) {
          shownHere = true;
          noteLength(line);
        }
        return false;
      case phrases::EntryStep::End:
        e.record.endLine = r_.lines;
        e.record.endOffset = offset;
        e.record.textLines = e.lines.textLines();
        e.record.outcome = phrases::windowHeightFits(e.lines.textLines()) ? Outcome::Shown : Outcome::Overflow;
        keep(e);
        return true;
    }
    return false;
  }

  void noteLength(const rt::Line& line) {
    if (line.cut()) r_.longLines.add(r_.lines);
  }

  void keep(const OpenEntry& e) {
    if (e.number == 0) {
      r_.entryZero = e.record;
      return;
    }
    if (e.number > kMostDrawable) return;
    EntryRecord record = e.record;
    record.number = static_cast<std::int16_t>(e.number);
    const auto index = static_cast<std::size_t>(e.number - 1);
    if (r_.shownLines.size() <= index) r_.shownLines.resize(index + 1);
    const bool shown = record.outcome == Outcome::Shown;
    if (shown) r_.shownLines[index] = static_cast<std::uint8_t>(record.textLines);
    // The last entry found, whose end agregar writes after: the one before it is no longer
    // needed for that.
    bool last = false;
    if (record.firstTextLine && e.number > lastFound_) {
      if (keptAsLast_) erase(keptAsLast_);
      keptAsLast_ = 0;
      lastFound_ = e.number;
      last = true;
    }
    // Entries 1 and 2, and the one after the declared count, are named by the messages.
    const bool named = e.number <= 2 || e.number == r_.declared + 1;
    if (!shown || named) {
      insert(record);
    } else if (last) {
      insert(record);
      keptAsLast_ = e.number;
    }
  }

  // Entries are done with in the order of their numbers, so each goes at the back.
  void insert(const EntryRecord& record) {
    auto at = r_.records.end();
    while (at != r_.records.begin() && std::prev(at)->number > record.number) --at;
    r_.records.insert(at, record);
  }

  void erase(long number) {
    for (auto at = r_.records.end(); at != r_.records.begin();) {
      --at;
      if (at->number == number) {
        r_.records.erase(at);
        return;
      }
    }
  }

  Review& r_;
  const bool everything_;
  std::vector<OpenEntry> open_;
  phrases::EntryTally tally_;
  long lastFound_ = 0;   // the highest entry number with its first text line
  long keptAsLast_ = 0;  // that entry's, when its record is kept for that alone
};

}  // namespace

void Review::LinesOfAKind::add(long line) {
  if (first.size() < kFirstLinesKept) first.push_back(line);
  ++count;
}

rt::Integer Review::lowestDraw() const {
  // r runs from 0 to just below 1; the product grows or shrinks with it.
  const float highestR = 1.0f - 1.0f / 16777216.0f;
  return std::min(phrases::entryNumber(declared, 0.0f), phrases::entryNumber(declared, highestR));
}

rt::Integer Review::highestDraw() const {
  const float highestR = 1.0f - 1.0f / 16777216.0f;
  return std::max(phrases::entryNumber(declared, 0.0f), phrases::entryNumber(declared, highestR));
}

const EntryRecord* Review::record(long n) const {
  if (n < 1 || n > kMostDrawable) return nullptr;
  const auto at = std::lower_bound(records.begin(), records.end(), n,
                                   [](const EntryRecord& e, long k) { return e.number < k; });
  return at != records.end() && at->number == n ? &*at : nullptr;
}

std::optional<EntryRecord> Review::entry(long n) const {
  if (n < 1) return entryZero;
  if (const EntryRecord* whole = record(n)) return *whole;
  if (n > static_cast<long>(shownLines.size()) || shownLines[static_cast<std::size_t>(n - 1)] == 0)
    return std::nullopt;
  EntryRecord shown;
  shown.number = static_cast<std::int16_t>(n);
  shown.textLines = shownLines[static_cast<std::size_t>(n - 1)];
  shown.outcome = Outcome::Shown;
  return shown;
}

Outcome Review::outcomeOf(long n) const {
  if (n < 1) return entryZero.outcome;
  if (n <= static_cast<long>(shownLines.size()) && shownLines[static_cast<std::size_t>(n - 1)] > 0)
    return Outcome::Shown;
  const EntryRecord* e = record(n);
  return e ? e->outcome : Outcome::PastEnd;
}

Review reviewFile(const std::string& hostPath, ReviewDepth depth) {
  Review review;
  Reading reading(review, depth);
  std::unique_ptr<rt::LineReader> file;
  try {
    file = std::make_unique<rt::LineReader>(rt::OsFile::openHost(hostPath));
  } catch (const rt::RuntimeError& e) {
    review.readError = e.number();
    review.readSystemCode = e.systemCode();
    return review;
  }
  // The window's line input, through the reader itself: it also tells where each line
  // begins and how it ends, so that this one reading gives the file's layout too. Most
  // lines are passed over in runs between entries' opening lines, found ahead on other cores.
  rt::LineReader& in = *file;
  in.readAhead(phrases::kEntryMark, depth == ReviewDepth::Rules);
  ByteLayout& layout = review.layout;
  // A line's bytes last only until the reader looks further, as telling a CR from a CR LF
  // may: each line is used up before its line end is asked for.
  const auto read = [&] {
    ++review.lines;
    return in.readLine();
  };
  // Plain lines, most of a file, are passed over a buffer at a time: of them the review
  // needs their number, their line ends and their encoding alone.
  const auto passPlain = [&](char mark, long most) {
    const rt::PlainLines run = in.passPlainLines(mark, most, depth == ReviewDepth::Rules);
    reading.plain(run);
    layout.add(run);
    return run.lines > 0;
  };
  try {
    while (!in.atEnd()) {
      if (passPlain(phrases::kStartMark, std::numeric_limits<long>::max())) continue;
      const bool start = [&] {
        const rt::Line line = read();
        reading.header(line);
        return phrases::isStartLine(line);
      }();
      layout.add(in.lineEnd());
      if (start) {
        review.startLine = review.lines;
        break;
      }
    }
    if (review.startLine && !in.atEnd()) {
      {
        const rt::Line countLine = read();
        reading.countLine(countLine, in.lineOffset());
      }
      layout.add(in.lineEnd());
      if (in.atEnd()) review.counterError = rt::err::kInputPastEnd;
      while (!in.atEnd()) {
        const long room = reading.plainRoom();
        if (room > 0 && passPlain(phrases::kEntryMark, room)) continue;
        const bool opening = [&] {
          const rt::Line line = read();
          reading.body(line, in.lineOffset());
          return phrases::isOpeningLine(line);
        }();
        layout.add(in.lineEnd());
        reading.tally(opening, in.atEnd());
      }
      reading.end();
    }
    layout.size = in.position();
    layout.byteOrderMark = in.skippedByteOrderMark();
  } catch (const rt::RuntimeError& e) {
    review.readError = e.number();
    review.readSystemCode = e.systemCode();
  }
  return review;
}

}  // namespace frases
