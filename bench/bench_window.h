// What the benchmarks share: a window with just the list that the picker fills, the
// run time's headless harness (boxes recorded, the program's end caught), and the phrase
// file chosen by pointing drive D: (the data folder) at one of the generated folders.
#pragma once

#include <cmath>
#include <string>

#include "counter.h"
#include "forms/form.h"
#include "picker.h"
#include "testing/harness.h"
#include "testing/list_window.h"

namespace bench {

using BenchWindow = phrases::testing::ListWindow;

// The draws that pick the first, the middle and the last entry of any declared count.
inline constexpr float kDrawFirst = 0.0f;
inline constexpr float kDrawMiddle = 0.5f;
inline const float kDrawLast = std::nextafter(1.0f, 0.0f);

inline void catchBoxesAndEnd() { rt::testing::installHarness(); }

// Drive D: is folder/<name>, which holds vavize/vavize.txt.
inline void usePhraseFileIn(const std::string& folder) { rt::testing::useDriveD(folder); }

using rt::testing::drawWith;

// One run of a handler; false when it ended the program (it reported an error).
template <class Handler>
bool runOnce(Handler&& handler) {
  if (rt::testing::statusItEndedWith(handler)) {
    rt::testing::startRun();  // the report left the file open
    return false;
  }
  rt::testing::shownBoxes().clear();  // the count's report, not kept run after run
  return true;
}

// One run of each handler, as the program makes it.
inline bool pickOnce(BenchWindow& window) {
  rt::Integer primeraVez = rt::False;
  return runOnce([&] { phrases::pickPhrase({window, window.lstfrase, primeraVez, [] {}}); });
}

inline bool countOnce() {
  return runOnce([] { phrases::countEntries([] {}); });
}

}  // namespace bench
