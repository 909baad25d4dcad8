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
#include "random.h"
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
  ::setenv("XDG_DATA_HOME", argv[2], 1);
  std::string box;
  rt::setMessageBoxHandlerForTesting([&](const rt::MessageBoxRecord& record) {
    box = rt::displayUtf8(record.prompt);
  });
  rt::setEndThrowsForTesting(true);
  rt::setRandomSourceForTesting([] { return 0.0f; });
  const long before = peakKiB();

  static Window window;  // outlives the run, as the program's window does
  std::string outcome;
  try {
    if (pick) {
      rt::Integer primeraVez = rt::True;
      phrases::pickPhrase({window, window.lstfrase, primeraVez, [] {}});
      std::size_t longest = 0;
      for (const auto& item : window.lstfrase.items()) longest = std::max(longest, item.size());
      outcome = "a saying of " + std::to_string(window.lstfrase.items().size()) +
                " lines, the longest " + std::to_string(longest) + " characters";
    } else {
      phrases::countEntries([] {});
      outcome = "the count report \"" + box + "\"";
    }
  } catch (const rt::ProgramEnded& ended) {
    outcome = "the report \"" + box + "\", exit status " + std::to_string(ended.status);
  }
  std::printf("%s: %s; peak memory %ld MiB (%ld MiB before the run)\n", argv[1],
              outcome.c_str(), peakKiB() / 1024, before / 1024);
  return 0;
}
