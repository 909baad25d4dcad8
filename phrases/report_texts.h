// The texts of the readers' reports, and which report each error number gets.
#pragma once

#include <cstdint>

#include "integer.h"
#include "text.h"

namespace phrases {

rt::Text notFoundText();
rt::Text prematureEndText();
rt::Text unknownErrorText();

// The picker's choice: 53 not found, 62 premature end, anything else the general report.
rt::Text pickerReportText(std::int32_t errorNumber);
// The counter's choice: 53 not found, anything else (62 included) the general report.
rt::Text counterReportText(std::int32_t errorNumber);

// "Cantidad de Vavize. Según "d:\vavize\vavize.txt" : <declared> Contadas: <counted>"
rt::Text countReportText(rt::Integer declared, rt::Integer counted);

}  // namespace phrases
