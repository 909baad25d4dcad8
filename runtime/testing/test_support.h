// The program's tests under GoogleTest: the headless harness (harness.h) reset before each
// test and cleaned up after it.
#pragma once

#include <utility>

#include <gtest/gtest.h>

#include "testing/harness.h"

namespace rt::testing {

// Resets what tests share before each test: boxes recorded, the program's end, open files,
// the program's own random generator, and no phrase file.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Runs f, which must end the program; returns the exit status it ended with.
template <class F>
int endStatusOf(F&& f) {
  if (const auto status = statusItEndedWith(std::forward<F>(f))) return *status;
  ADD_FAILURE() << "the program did not end";
  return -1;
}

}  // namespace rt::testing
