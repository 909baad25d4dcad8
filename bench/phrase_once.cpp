// One run of the picker (drawing the last entry) or of the counter on the phrase file in
// FOLDER/vavize/vavize.txt, and nothing else, so that a process's peak memory is that of
// the run:
//   vz_bench_once_<build> pick|count|none FOLDER
// Exit status 0 when the run reported no error.
#include <cstring>
#include <filesystem>
#include <iostream>

#include "bench_window.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " pick|count|none FOLDER\n";
    return 2;
  }
  bench::catchBoxesAndEnd();
  bench::usePhraseFileIn(std::filesystem::absolute(argv[2]).string());
  if (std::strcmp(argv[1], "pick") == 0) {
    bench::drawWith(bench::kDrawLast);
    bench::BenchWindow window;
    return bench::pickOnce(window) ? 0 : 1;
  }
  if (std::strcmp(argv[1], "count") == 0) return bench::countOnce() ? 0 : 1;
  return std::strcmp(argv[1], "none") == 0 ? 0 : 2;
}
