// The main of every test program: the backend is started as the program starts it, and the
// seams for modal boxes and the program's end are set before any test runs.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "forms/backend.h"
#include "testing/test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
  // Tests draw windows off screen unless a display is asked for.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
  rt::backend::initialize(argc, argv);
  rt::testing::driveD();
  rt::setEndThrowsForTesting(true);
  rt::setMessageBoxHandlerForTesting(
      [](const rt::MessageBoxRecord& box) { rt::testing::shownBoxes().push_back(box); });
  const int result = RUN_ALL_TESTS();
#ifndef _WIN32
  std::error_code ignored;
  std::filesystem::remove_all(rt::testing::driveD(), ignored);  // the process's own folder
#endif
  return result;
}
