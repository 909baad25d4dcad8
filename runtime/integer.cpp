/*
 * Sums, differences and products are computed exactly in long long, then narrowed by toInteger,
 * which alone checks the range.
 */
#include "integer.h"

#include <limits>

#include "errors.h"

namespace rt {

Integer toInteger(long long value) {
  if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
    raise(err::kOverflow);
  return static_cast<Integer>(value);
}

Integer add(Integer a, Integer b) { return toInteger(static_cast<long long>(a) + b); }
Integer subtract(Integer a, Integer b) { return toInteger(static_cast<long long>(a) - b); }
// 300 * 300 reaches toInteger as 90000, above 32767, and raises.
Integer multiply(Integer a, Integer b) { return toInteger(static_cast<long long>(a) * b); }

}  // namespace rt
