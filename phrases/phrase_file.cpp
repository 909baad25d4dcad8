/*
 * Reads the phrase file's beginning, up to and including the count line.
 */
#include "phrase_file.h"

#include "conversions.h"
#include "file_input.h"

namespace phrases {

// A count line of 2.5 declares 2.
rt::Integer declaredCount(const rt::Line& countLine) {
  return rt::roundToInteger(rt::numericPrefix(countLine.bytes()));
}

rt::Integer readToCountLine(rt::Integer fileNumber) {
  while (!isStartLine(rt::lineInputStartingWith(fileNumber, kStartMark))) {
  }
  return declaredCount(rt::lineInput(fileNumber));
}

}  // namespace phrases
