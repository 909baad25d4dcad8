// The fixture phrase files, and files written for a test beside them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace frases::testing {

std::filesystem::path fixture(std::string_view name);
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

// A fresh empty folder of the test's own, removed at its end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // The names in it, sorted.
  std::string names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace frases::testing
