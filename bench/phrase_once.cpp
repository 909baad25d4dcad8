// One run of the picker (drawing the last entry) or of the counter on the phrase file in
// FOLDER/vavize/vavize.txt, and nothing else, so that a process's peak memory is that of
// the run:
//   vz_bench_once_<build> pick|count|none FOLDER [shown]
// With "shown" the list is a real one on screen (Qt; QT_QPA_PLATFORM=offscreen will do),
// shown before the run and drawn after it, so that the toolkit's cost is counted too.
// Exit status 0 when the run reported no error.
#include <QApplication>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "bench_window.h"
#include "forms/backend.h"

int main(int argc, char** argv) {
  const bool shown = argc == 4 && std::strcmp(argv[3], "shown") == 0;
  if (argc != 3 && !shown) {
    std::cerr << "usage: " << argv[0] << " pick|count|none FOLDER [shown]\n";
    return 2;
  }
  bench::catchBoxesAndEnd();
  bench::usePhraseFileIn(std::filesystem::absolute(argv[2]).string());
  if (shown) rt::backend::initialize(argc, argv);
  bench::BenchWindow window;
  if (shown) window.loadAndShow();
  const auto drawn = [&](bool ok) {
    if (shown) QApplication::processEvents();
    return ok ? 0 : 1;
  };
  if (std::strcmp(argv[1], "pick") == 0) {
    bench::drawWith(bench::kDrawLast);
    return drawn(bench::pickOnce(window));
  }
  if (std::strcmp(argv[1], "count") == 0) return drawn(bench::countOnce());
  return std::strcmp(argv[1], "none") == 0 ? drawn(true) : 2;
}
