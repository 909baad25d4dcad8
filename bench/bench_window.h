// What the benchmarks share: a window with just the list that the picker fills, the
// program's modal boxes and its end caught instead of shown, and the phrase file chosen by
// pointing drive D: (the data folder) at one of the generated folders.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

#include "counter.h"
#include "file_input.h"
#include "forms/form.h"
#include "picker.h"
#include "program.h"
#include "random.h"
#include "testing/list_window.h"

namespace bench {

using BenchWindow = phrases::testing::ListWindow;

// The draws that pick the first, the middle and the last entry of any declared count.
inline constexpr float kDrawFirst = 0.0f;
inline constexpr float kDrawMiddle = 0.5f;
inline const float kDrawLast = std::nextafter(1.0f, 0.0f);

// The last box shown, and whether the program ended (an error was reported).
struct Outcome {
  rt::Text lastBox;
  bool ended = false;
};

inline Outcome& outcome() {
  static Outcome o;
  return o;
}

inline void catchBoxesAndEnd() {
  rt::setEndThrowsForTesting(true);
  rt::setMessageBoxHandlerForTesting(
      [](const rt::MessageBoxRecord& box) { outcome().lastBox = box.prompt; });
}

// Drive D: is folder/<name>, which holds vavize/vavize.txt.
inline void usePhraseFileIn(const std::string& folder) {
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

inline void drawWith(float r) {
  rt::setRandomSourceForTesting([r] { return r; });
}

// One run of each handler, as the program makes it; false when it ended the program.
inline bool pickOnce(BenchWindow& window) {
  rt::Integer primeraVez = rt::False;
  try {
    phrases::pickPhrase({window, window.lstfrase, primeraVez, [] {}});
  } catch (const rt::ProgramEnded&) {
    rt::resetProgramEndedForTesting();
    rt::closeAllFiles();
    return false;
  }
  return true;
}

inline bool countOnce() {
  try {
    phrases::countEntries([] {});
  } catch (const rt::ProgramEnded&) {
    rt::resetProgramEndedForTesting();
    rt::closeAllFiles();
    return false;
  }
  return true;
}

}  // namespace bench
