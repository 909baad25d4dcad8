// The entry counter: reads the whole phrase file and reports the count it declares beside
// the number of entries found. It stops the countdown and changes nothing else.
#pragma once

#include <functional>

#include "report_texts.h"

namespace phrases {

void countEntries(const std::function<void()>& stopClock);

}  // namespace phrases
