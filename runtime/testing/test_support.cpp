#include "testing/test_support.h"

#include <filesystem>

#include "file_input.h"

namespace rt::testing {

void RuntimeTest::SetUp() {
  startRun();
  recordMessageBoxes();  // also after a test that failed while it showed the real ones
  drawAtRandom();
  // Each test starts without the phrase file's folder, also where one process runs them all
  // on the same drive D: (under Wine).
  std::error_code ignored;
  std::filesystem::remove_all(phraseFilePath().parent_path(), ignored);
}

void RuntimeTest::TearDown() {
  closeAllFiles();
  drawAtRandom();
  removePhraseFile();
}

}  // namespace rt::testing
