// The run time with no one at the screen, as the tests, the fuzzer and the benchmarks run
// it: message boxes recorded instead of shown, the program's end thrown instead of ending
// the process, a fixed draw, and phrase files on a drive D: of the process's own. No test
// framework here: the GoogleTest fixture (test_support.h) wraps it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors.h"
#include "program.h"
#include "text.h"

namespace rt::testing {

// Once per process, before the program's code runs: message boxes recorded, the program's
// end thrown, and drive D: made (so that the process never reads the user's own).
void installHarness();

// --- Message boxes

// The message boxes recorded since they were last cleared.
std::vector<MessageBoxRecord>& shownBoxes();
// Boxes go to shownBoxes(): what installHarness sets, and undoes showRealMessageBoxes.
void recordMessageBoxes();
// Boxes go to the screen, for a test that answers the real one.
void showRealMessageBoxes();

// --- The draw

// Every draw gives r from now on, and is counted.
void drawWith(float r);
// The draws made since the last drawWith or startRun.
int drawsMade();
// The program's own random generator again.
void drawAtRandom();

// --- Drive D:

// The folder that stands for drive D: in this process: on Linux a fresh temporary folder,
// made on first use and removed when the process ends; on Windows d:\ itself.
std::filesystem::path driveD();
#ifndef _WIN32
// Drive D: is this folder from now on (left as it is at the end). On Windows the program
// reads d:\ itself.
void useDriveD(const std::filesystem::path& folder);
#endif

// d:\vavize\vavize.txt on this drive D:.
std::filesystem::path phraseFilePath();
// Writes the phrase file with exactly these bytes; throws std::runtime_error when it cannot.
void writePhraseFile(std::string_view bytes);
void removePhraseFile();

// --- One run of the program's code

// Before a run: no boxes, the program not ended, no file open, no draws counted.
void startRun();

// Runs f; the exit status when it ended the program, nothing when it returned.
template <class F>
std::optional<int> statusItEndedWith(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
  return std::nullopt;
}

// Runs f; the number of the run-time error it raised, 0 when it raised none.
template <class F>
std::int32_t errorRaisedBy(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

std::string utf8(TextView text);

}  // namespace rt::testing
