#include "errors.h"

#include <string>

namespace rt {

RuntimeError::RuntimeError(std::int32_t number)
    : std::runtime_error("run-time error " + std::to_string(number)), number_(number) {}

void raise(std::int32_t number) { throw RuntimeError(number); }

}  // namespace rt
