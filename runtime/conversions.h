// Numeric conversions between text and numbers.
#pragma once

#include <string_view>

#include "integer.h"
#include "text.h"

namespace rt {

// The value of the number that begins the text, leading blanks skipped; 0 when the text
// does not begin with a number. Accepts a sign, digits, a decimal point and an exponent
// (E or D). Only ASCII is examined, so raw bytes of either build work alike.
double numericPrefix(std::string_view bytes);

// Nearest 16-bit integer, halves to the even one; error 6 outside -32768..32767.
Integer roundToInteger(double value);

// Decimal digits, "-" before a negative value, no leading space.
Text integerText(Integer value);

}  // namespace rt
