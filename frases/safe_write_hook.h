// The test seam of the safe write, called by each host's implementation before each step.
#pragma once

#include "safe_write.h"

namespace frases {

void atWriteStep(WriteStep step);

}  // namespace frases
