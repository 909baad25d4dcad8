#include "entry_tally.h"

#include "file_input.h"
#include "phrase_file.h"

namespace phrases {

void EntryTally::take(bool openingLine, bool lastLine) {
  if (openingLine || lastLine) counter_ = rt::add(counter_, 1);
}

rt::Integer countOpeningLines(rt::Integer file) {
  EntryTally tally;
  bool last = false;
  do {
    // The line is tested before the end-of-file test, which may refill the buffer it is in.
    // The lines passed over are neither opening lines nor the last: they count nothing.
    const bool opening = isOpeningLine(rt::lineInputStartingWith(file, kEntryMark));
    last = rt::endOfFile(file);
    tally.take(opening, last);
  } while (!last);
  return tally.counted();
}

}  // namespace phrases
