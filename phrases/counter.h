// The entry counter: reads the whole phrase file and reports the count it declares beside
// the number of entries found. It stops the countdown and changes nothing else.
#pragma once

#include <functional>

#include "integer.h"
#include "text.h"

namespace phrases {

void countEntries(const std::function<void()>& stopClock);

// "Cantidad de Vavize. Según "d:\vavize\vavize.txt" : <declared> Contadas: <counted>"
rt::Text countReportText(rt::Integer declared, rt::Integer counted);

}  // namespace phrases
