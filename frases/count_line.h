// The count line as recontar and agregar change it: only the number at its start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "integer.h"

namespace frases {

// Where the number at the line's start is: after its leading blanks, a sign, digits, a
// decimal point and an exponent, as the declared count is read. Empty when there is none.
struct NumberSpan {
  std::size_t at = 0;
  std::size_t length = 0;
};
NumberSpan numberAtStart(std::string_view line);

// The line's first bytes with the number replaced by the decimal digits of count (put
// before the text, with a blank after it, when the line has no number); nothing when the
// changed line would not declare count.
std::optional<std::string> withCount(std::string_view head, rt::Integer count);

}  // namespace frases
