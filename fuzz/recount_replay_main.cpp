// Runs stored phrase files through the second mode's checks, without libFuzzer:
//   vz_recount_replay PATH...   (a folder stands for the files in it, except notes, *.md)
// A file named *.txt is a phrase file, checked as it stands and with a long line put at its
// start; any other file is an input as the fuzz target takes it, such as a saved finding.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "recount_check.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fuzz::setUpRecount();
  int checked = 0;
  const auto check = [&](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (path.extension() != ".txt") {
      fuzz::checkRecount(fuzz::inputFrom(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
      ++checked;
      return;
    }
    fuzz::checkRecount({0.0f, file});
    std::string bytes = fuzz::controlBytesFor(0.0f);
    bytes[3] = static_cast<char>(0x80 | (1 << 4));  // a 4 KiB line at the start, LF
    bytes += file;
    fuzz::checkRecount(fuzz::inputFrom(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ++checked;
  };
  for (int i = 1; i < argc; ++i) {
    if (fs::is_directory(argv[i])) {
      for (const auto& entry : fs::directory_iterator(argv[i]))
        if (entry.is_regular_file() && entry.path().extension() != ".md") check(entry.path());
    } else {
      check(argv[i]);
    }
  }
  std::printf("%d phrase files checked\n", checked);
  return checked > 0 ? 0 : 1;
}
