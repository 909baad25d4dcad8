// One run of the picker (drawing the first entry) or of the counter on the phrase file in
// FOLDER/vavize/vavize.txt, then one line with what it gave and the process's peak memory:
//   vz_huge_input_<build> pick|count FOLDER
// tools/check-huge-inputs runs it on very large files. Exit status 0 once the run gave a
// saying or a report, 2 on wrong use.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "counter.h"
#include "forms/form.h"
#include "picker.h"
#include "program.h"
#include "testing/harness.h"
#include "testing/list_window.h"

namespace {

using Window = phrases::testing::ListWindow;

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const bool pick = argc == 3 && std::strcmp(argv[1], "pick") == 0;
  if (argc != 3 || (!pick && std::strcmp(argv[1], "count") != 0)) {
    std::fprintf(stderr, "usage: %s pick|count FOLDER\n", argv[0]);
    return 2;
  }
  rt::testing::installHarness();
  rt::testing::useDriveD(argv[2]);
  rt::testing::drawWith(0.0f);
  const auto box = [] {
    const auto& boxes = rt::testing::shownBoxes();
    return boxes.empty() ? std::string() : rt::testing::utf8(boxes.back().prompt);
  };
  const long before = peakKiB();

  static Window window;  // outlives the run, as the program's window does
  std::string outcome;
  const auto ended = rt::testing::statusItEndedWith([&] {
    if (pick) {
      rt::Integer primeraVez = rt::True;
      phrases::pickPhrase({window, window.lstfrase, primeraVez, [] {}});
      std::size_t longest = 0;
      for (const auto& item : window.lstfrase.items()) longest = std::max(longest, item.size());
      outcome = "a saying of " + std::to_string(window.lstfrase.items().size()) +
                " lines, the longest " + std::to_string(longest) + " characters";
    } else {
      phrases::countEntries([] {});
      outcome = "the count report \"" + box() + "\"";
    }
  });
  if (ended) outcome = "the report \"" + box() + "\", exit status " + std::to_string(*ended);
  std::printf("%s: %s; peak memory %ld MiB (%ld MiB before the run)\n", argv[1],
              outcome.c_str(), peakKiB() / 1024, before / 1024);
  return 0;
}
