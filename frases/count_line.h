// The count line as recontar and agregar change it: only the number at its start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversions.h"
#include "integer.h"

namespace frases {

// Where the number that declares the count is: the bytes that the window's reading of the
// count line takes, in the part of the line that the line input keeps.
rt::NumberSpan numberAtStart(std::string_view line);

// The line's first bytes with that number replaced by the decimal digits of count (put
// before the text, with a blank after it, when the line has no number; and with a blank
// after them too where the bytes that follow would read as more of the number); nothing
// when the changed line would not declare count.
std::optional<std::string> withCount(std::string_view head, rt::Integer count);

}  // namespace frases
