#include "testing/test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "file_input.h"
#include "forms/backend.h"
#include "random.h"

namespace rt::testing {
namespace {

std::filesystem::path makeDriveD() {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() /
                        ("vavize-test-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
#ifdef _WIN32
  // Windows maps the program's path as it stands: the tests' D: is the one they run on.
  return fs::path("d:/");
#else
  fs::create_directories(root);
  ::setenv("XDG_DATA_HOME", root.string().c_str(), 1);
  return root;
#endif
}

}  // namespace

std::vector<MessageBoxRecord>& shownBoxes() {
  static std::vector<MessageBoxRecord> boxes;
  return boxes;
}

std::filesystem::path driveD() {
  static const std::filesystem::path root = makeDriveD();
  return root;
}

std::filesystem::path phraseFilePath() { return driveD() / "vavize" / "vavize.txt"; }

void writePhraseFile(std::string_view bytes) {
  std::filesystem::create_directories(phraseFilePath().parent_path());
  std::ofstream out(phraseFilePath(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void removePhraseFile() {
  std::error_code ignored;
  std::filesystem::remove_all(phraseFilePath(), ignored);
}

void RuntimeTest::SetUp() {
  shownBoxes().clear();
  resetProgramEndedForTesting();
  closeAllFiles();
  setRandomSourceForTesting(nullptr);
  // Each test starts without the phrase file's folder, also where one process runs them all
  // on the same drive D: (under Wine).
  std::error_code ignored;
  std::filesystem::remove_all(phraseFilePath().parent_path(), ignored);
}

void RuntimeTest::TearDown() {
  closeAllFiles();
  setRandomSourceForTesting(nullptr);
  removePhraseFile();
}

std::string utf8(TextView text) { return displayUtf8(text); }

}  // namespace rt::testing
