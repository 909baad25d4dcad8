// Runs stored inputs through the fuzz target's checks, without libFuzzer:
//   vz_phrase_file_replay_<build> PATH...
// A folder stands for the files in it, except notes (*.md). A file named *.txt is a phrase
// file as it stands, read with the draws 0, 0.5 and the largest below 1, and with a long
// line of each ending put into it that puts its lines across the reader's refills; any
// other file is an input as the fuzz target takes it, such as a finding that libFuzzer saved.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "phrase_file_check.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The inputs that stand for one phrase file.
std::vector<fuzz::Input> inputsForPhraseFile(const std::string& file) {
  std::vector<fuzz::Input> inputs;
  for (const float draw : {0.0f, 0.5f, 1.0f - 1.0f / 16777216.0f}) inputs.push_back({draw, file});
  for (const std::uint8_t size : {1, 5}) {  // 4 KiB and 256 KiB
    for (std::uint8_t end = 0; end < 4; ++end) {
      for (const std::uint8_t place : {0, 6}) {  // at the start, or after 6 of the file's bytes
        std::string bytes = fuzz::controlBytesFor(0.5f);
        bytes[3] = static_cast<char>(0x80 | (size << 4) | (end << 2));
        bytes[4] = 1;
        bytes[5] = static_cast<char>(place);
        bytes += file;
        inputs.push_back(
            fuzz::inputFrom(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      }
    }
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> paths;
  for (int i = 1; i < argc; ++i) {
    if (fs::is_directory(argv[i])) {
      for (const auto& entry : fs::directory_iterator(argv[i]))
        if (entry.is_regular_file() && entry.path().extension() != ".md")
          paths.push_back(entry.path());
    } else {
      paths.emplace_back(argv[i]);
    }
  }
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) {
    std::fprintf(stderr, "usage: %s PATH...: no inputs found\n", argv[0]);
    return 2;
  }
  fuzz::setUp();
  std::size_t runs = 0;
  for (const auto& path : paths) {
    std::printf("%s\n", path.string().c_str());
    std::fflush(stdout);
    const std::string bytes = bytesOf(path);
    if (path.extension() == ".txt") {
      for (const auto& input : inputsForPhraseFile(bytes)) {
        fuzz::checkInput(input);
        ++runs;
      }
    } else {
      fuzz::checkInput(
          fuzz::inputFrom(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      ++runs;
    }
  }
  std::printf("%zu files, %zu runs of the picker and the counter: all as expected\n",
              paths.size(), runs);
  return 0;
}
