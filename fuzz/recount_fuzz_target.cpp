// The libFuzzer target of the second mode: recontar on every input (recount_check.h).
#include <cstddef>
#include <cstdint>

#include "recount_check.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::setUpRecount();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkRecount(fuzz::inputFrom(data, size));
  return 0;
}
