// The counter's rule: the lines after the count line that begin with "*", the file's last
// line left out whatever it holds.
#pragma once

#include "integer.h"

namespace phrases {

// Fed every line after the count line: whether it opens an entry, and whether it is the
// file's last. Error 6 when the running count (one more than the counted number) passes
// 32767.
class EntryTally {
 public:
  void take(bool openingLine, bool lastLine);
  rt::Integer counted() const { return rt::subtract(counter_, 1); }

 private:
  rt::Integer counter_ = 0;
};

// Reads every line after the count line and gives the counted number; error 62 when there
// is none.
rt::Integer countOpeningLines(rt::Integer file);

}  // namespace phrases
