// 16-bit signed integers, the program's only integer type, and their checked arithmetic:
// a result outside -32768..32767 raises error 6.
#pragma once

#include <cstdint>

namespace rt {

using Integer = std::int16_t;

// Booleans are integers: True is -1, False is 0.
inline constexpr Integer True = -1;
inline constexpr Integer False = 0;

Integer add(Integer a, Integer b);
Integer subtract(Integer a, Integer b);
Integer multiply(Integer a, Integer b);

// An int of any size as a 16-bit integer, error 6 when it does not fit.
Integer toInteger(long long value);

}  // namespace rt
