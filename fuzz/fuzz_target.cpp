// The libFuzzer target: every input is a phrase file with a random draw (phrase_file_check.h).
#include <cstddef>
#include <cstdint>

#include "phrase_file_check.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkInput(fuzz::inputFrom(data, size));
  return 0;
}
