/*
 * Turns an error number, with an optional system code, into a thrown RuntimeError; without a code,
 * systemCode() gives 0.
 */
#include "errors.h"

#include <string>

namespace rt {

RuntimeError::RuntimeError(std::int32_t number, int systemCode)
    : std::runtime_error("run-time error " + std::to_string(number)),
      number_(number),
      systemCode_(systemCode) {}

void raise(std::int32_t number) { throw RuntimeError(number); }

void raise(std::int32_t number, int systemCode) { throw RuntimeError(number, systemCode); }

}  // namespace rt
