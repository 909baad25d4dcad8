#include "phrase_file.h"

#include "conversions.h"
#include "file_input.h"

namespace phrases {

rt::Integer readToCountLine(rt::Integer fileNumber) {
  while (!rt::lineInput(fileNumber).firstCharacterIs(kStartMark)) {
  }
  return rt::roundToInteger(rt::numericPrefix(rt::lineInput(fileNumber).bytes()));
}

}  // namespace phrases
