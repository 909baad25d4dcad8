// What the program's tests share: the run time started on its backend, message boxes
// recorded instead of shown, the program's end thrown instead of ending the process, and
// phrase files written to a temporary drive D:.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "program.h"

namespace rt::testing {

// The message boxes shown since the last reset.
std::vector<MessageBoxRecord>& shownBoxes();

// The folder that stands for drive D: in this test process.
std::filesystem::path driveD();

// Writes the phrase file d:\vavize\vavize.txt with exactly these bytes.
void writePhraseFile(std::string_view bytes);
void removePhraseFile();
std::filesystem::path phraseFilePath();

// Resets what tests share before each test: boxes, the program's end, open files, the
// random source, and the phrase file.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Runs f, which must end the program; returns the exit status it ended with.
template <class F>
int endStatusOf(F&& f) {
  try {
    f();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

std::string utf8(TextView text);

}  // namespace rt::testing
