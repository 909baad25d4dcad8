/*
 * Draws an entry number from a count, sizes the list and window, and classifies an entry's lines
 * one call at a time, with the state kept between calls.
 */
#include "entry_lines.h"

#include <cmath>
#include <limits>

namespace phrases {

rt::Integer entryNumber(rt::Integer declaredCount, float r) {
  const float product = static_cast<float>(declaredCount) * r;  // rounded to single
  // A count of 10 with r = 0.5 gives 5.0, so entry 6; a count of 0 gives 1.
  return rt::toInteger(static_cast<long long>(std::floor(product)) + 1);
}

rt::Integer listHeight(rt::Integer lineCount) { return rt::multiply(lineCount, kLineHeight); }

rt::Integer windowHeight(rt::Integer listHeight) { return rt::add(listHeight, kWindowExtra); }

bool windowHeightFits(rt::Integer lineCount) {
  const auto fits = [](long value) {
    return value >= std::numeric_limits<rt::Integer>::min() && value <= std::numeric_limits<rt::Integer>::max();
  };
  // Worked out in long so nothing raises: 93 lines give 31620 + 1100 = 32720, which fits; 94 give
  // 33060, which does not.
  const long list = static_cast<long>(lineCount) * kLineHeight;
  return fits(list) && fits(list + kWindowExtra);
}

EntryStep EntryLines::take(const rt::Line& line) {
  switch (state_) {
    case State::Skipped:
      state_ = State::FirstText;
      return EntryStep::Skipped;
    case State::FirstText:
      state_ = State::Text;
      return EntryStep::Text;
    case State::Text:
      // The line before this one was shown: it is counted before this one is tested.
      textLines_ = rt::add(textLines_, 1);
      if (isEndLine(line)) {
        state_ = State::Done;
        return EntryStep::End;
      }
      // Not yet in textLines_; the next call adds it.
      return EntryStep::Text;
    case State::Done:
      break;
  }
  return EntryStep::End;
}

}  // namespace phrases
