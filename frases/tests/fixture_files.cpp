/*
 * Reads and writes test files as exact bytes, and gives each test a folder that lives as long as
 * its ScratchFolder object, whose listing as one string shows any stray file.
 */
#include "fixture_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

namespace frases::testing {

namespace fs = std::filesystem;

fs::path fixture(std::string_view name) { return fs::path(VZ_FRASES_FIXTURES) / name; }

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, with no error.
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScratchFolder::ScratchFolder() {
  static std::atomic<int> made{0};
  // The counter keeps apart folders made within one clock tick of the same process.
  path_ = fs::temp_directory_path() /
          ("vavize-frases-test-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
           std::to_string(made++));
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken away write permission, without which the folder's files could not be
  // removed.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::names() const {
  std::vector<std::string> all;
  for (const auto& entry : fs::directory_iterator(path_)) all.push_back(entry.path().filename().string());
  std::sort(all.begin(), all.end());
  std::string joined;
  for (const auto& name : all) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

}  // namespace frases::testing
