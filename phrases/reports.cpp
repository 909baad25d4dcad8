/*
 * Turns an error number into its text, shows that in a critical box and ends the program, so
 * callers never regain control.
 */
#include "reports.h"

#include "program.h"

namespace phrases {
namespace {

[[noreturn]] void report(const rt::Text& text) {
  rt::messageBox(text, rt::style::kCritical);
  rt::endProgram(kReportedFailureStatus);
}

}  // namespace

void reportPickerError(std::int32_t errorNumber) { report(pickerReportText(errorNumber)); }

void reportCounterError(std::int32_t errorNumber) { report(counterReportText(errorNumber)); }

}  // namespace phrases
