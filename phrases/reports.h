// The reports of the two readers of the phrase file. Each report is one modal box with the
// stop icon; once it is closed the program ends with a failure status.
#pragma once

#include <cstdint>

#include "report_texts.h"

namespace phrases {

// The exit status after a report: the program did not do what it was asked.
inline constexpr int kReportedFailureStatus = 1;

// The picker's routine: 53 not found, 62 premature end, anything else the general report.
[[noreturn]] void reportPickerError(std::int32_t errorNumber);
// The counter's routine: 53 not found, anything else (62 included) the general report.
[[noreturn]] void reportCounterError(std::int32_t errorNumber);

}  // namespace phrases
