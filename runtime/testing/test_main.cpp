// The main of every test program: the backend is started as the program starts it, and the
// headless harness is installed before any test runs.
#include <cstdlib>
#include <gtest/gtest.h>

#include "forms/backend.h"
#include "testing/harness.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
  // Tests draw windows off screen unless a display is asked for.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
  rt::backend::initialize(argc, argv);
  rt::testing::installHarness();
  return RUN_ALL_TESTS();
}
