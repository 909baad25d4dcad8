/*
 * Puts recorders and fixed values in place of message boxes, the program's end and the random
 * draw, and keeps the phrase file under a folder standing for drive D:. The state is shared by the
 * whole process. startRun clears the boxes, the ended state, open files and the draw count between
 * runs, but leaves the draw source and the phrase file as they were.
 */
#include "testing/harness.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "file_input.h"
#include "random.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace rt::testing {
namespace {

int draws = 0;

#ifndef _WIN32
std::filesystem::path drive;  // what the program reads as d:\ (XDG_DATA_HOME)
std::filesystem::path made;   // the folder made for it, if one was

void pointDataFolderAt(const std::filesystem::path& folder) {
  // Both change together, so that paths built here and the environment variable name the same
  // folder.
  drive = folder;
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

void removeMadeDriveD() {
  // With an error code a failed removal is ignored; an exception leaving an atexit handler would
  // terminate the process.
  std::error_code ignored;
  std::filesystem::remove_all(made, ignored);
}

// A folder of the process's own under TMPDIR, removed once the process ends.
std::filesystem::path makeDriveD() {
  std::string name = (std::filesystem::temp_directory_path() / "vavize-d-XXXXXX").string();
  // mkdtemp replaces the X's inside name itself, so from here on name is the real folder.
  if (::mkdtemp(name.data()) == nullptr)
    throw std::runtime_error(name + ": " + std::strerror(errno));
  made = name;
  std::atexit(removeMadeDriveD);
  return name;
}
#endif

}  // namespace

void installHarness() {
  setEndThrowsForTesting(true);
  recordMessageBoxes();
  // Called for its effect: outside Windows the first call settles the folder and sets
  // XDG_DATA_HOME.
  driveD();
}

std::vector<MessageBoxRecord>& shownBoxes() {
  static std::vector<MessageBoxRecord> boxes;
  return boxes;
}

void recordMessageBoxes() {
  setMessageBoxHandlerForTesting([](const MessageBoxRecord& box) { shownBoxes().push_back(box); });
}

void showRealMessageBoxes() { setMessageBoxHandlerForTesting(nullptr); }

void drawWith(float r) {
  draws = 0;
  setRandomSourceForTesting([r] {
    ++draws;
    return r;
  });
}

int drawsMade() { return draws; }

void drawAtRandom() { setRandomSourceForTesting(nullptr); }

#ifdef _WIN32
// Windows maps the program's path as it stands: the tests' D: is the one they run on.
std::filesystem::path driveD() { return std::filesystem::path("d:/"); }
#else
std::filesystem::path driveD() {
  if (drive.empty()) pointDataFolderAt(makeDriveD());
  return drive;
}

void useDriveD(const std::filesystem::path& folder) { pointDataFolderAt(folder); }
#endif

std::filesystem::path phraseFilePath() { return driveD() / "vavize" / "vavize.txt"; }

void writePhraseFile(std::string_view bytes) {
  const std::filesystem::path path = phraseFilePath();
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then is still caught by the check
  // below.
  out.close();
  if (!out) throw std::runtime_error("cannot write the phrase file " + path.string());
}

void removePhraseFile() {
  std::error_code ignored;
  std::filesystem::remove_all(phraseFilePath(), ignored);
}

void startRun() {
  shownBoxes().clear();
  resetProgramEndedForTesting();
  closeAllFiles();
  draws = 0;
}

std::string utf8(TextView text) { return displayUtf8(text); }

}  // namespace rt::testing
