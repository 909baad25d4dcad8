// One entry of the phrase file as the picker reads it: the entry number drawn, the lines
// after its opening line, and the heights its text lines give the list and the window.
#pragma once

#include "file_input.h"
#include "integer.h"
#include "line_reader.h"
#include "phrase_file.h"

namespace phrases {

// n = floor(D * r) + 1, in single precision.
rt::Integer entryNumber(rt::Integer declaredCount, float r);

// Twips a line of the list, and what the window adds to the list's height.
inline constexpr rt::Integer kLineHeight = 340;
inline constexpr rt::Integer kWindowExtra = 1100;

// L x 340 and H + 1100; error 6 beyond 16 bits (97 lines or more, 94 or more).
rt::Integer listHeight(rt::Integer lineCount);
rt::Integer windowHeight(rt::Integer listHeight);
// Whether windowHeight(listHeight(lineCount)) fits, told without raising its error: for a
// reader of every entry, where raising it costs (the first error a process raises has the
// unwinder read its tables, some 300 KiB more of resident memory).
bool windowHeightFits(rt::Integer lineCount);

// What a line is to the entry whose opening line came before it.
enum class EntryStep { Skipped, Text, End };

// The lines after an opening line, fed one at a time: the skipped line, the first text line
// (shown whatever it holds), then text lines up to the end line. The text lines are counted
// as the picker counts them; error 6 when the count passes 32767.
class EntryLines {
 public:
  EntryStep take(const rt::Line& line);
  rt::Integer textLines() const { return textLines_; }
  bool onFirstTextLine() const { return state_ == State::FirstText; }
  // Past the first text line, where a line that is not an end line is only counted.
  bool onLaterTextLines() const { return state_ == State::Text; }
  // That many such lines at once, as take() would count them one by one; at most
  // 32767 - textLines().
  void takeLaterTextLines(rt::Integer lines) { textLines_ = rt::add(textLines_, lines); }

 private:
  enum class State { Skipped, FirstText, Text, Done };
  State state_ = State::Skipped;
  rt::Integer textLines_ = 0;
};

// Reads past n opening lines (none when n < 1), then the entry's lines up to its end line,
// handing each text line to onText; gives the number of text lines.
template <class OnText>
rt::Integer readEntry(rt::Integer file, rt::Integer n, OnText&& onText) {
  for (int pass = 1; pass <= n; ++pass) {
    while (!isOpeningLine(rt::lineInputStartingWith(file, kEntryMark))) {
    }
  }
  EntryLines entry;
  for (;;) {
    const rt::Line line = rt::lineInput(file);
    const EntryStep step = entry.take(line);
    if (step == EntryStep::End) return entry.textLines();
    if (step == EntryStep::Text) onText(line);
  }
}

}  // namespace phrases
