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

// Where that number is in the text: its first byte (a sign or a digit, after the leading
// blanks) and how many bytes the reading above took of it; none when there is no number.
struct NumberSpan {
  std::size_t at = 0;
  std::size_t length = 0;
};
NumberSpan numericPrefixSpan(std::string_view bytes);

// Nearest 16-bit integer, halves to the even one; error 6 outside -32768..32767.
Integer roundToInteger(double value);

// Decimal digits, "-" before a negative value, no leading space.
Text integerText(Integer value);

}  // namespace rt
