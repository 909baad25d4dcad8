/*
 * Gives a backup the name to show the user: the shown path plus ".bak" when it sits beside the
 * host path, otherwise its own path, shortened if under the current folder.
 */
#include <filesystem>
#include <system_error>

#include "safe_write.h"

namespace frases {

std::string shownBackup(const std::string& shownPath, const std::string& hostPath) {
  const std::string backup = backupPathOf(hostPath);
  if (backup == hostPath + ".bak") return shownPath + ".bak";
  std::error_code ignored;
  const std::filesystem::path relative =
      std::filesystem::path(backup).lexically_relative(std::filesystem::current_path(ignored));
  // From /a/b, /a/c.bak becomes "../c.bak", so the full path is returned.
  if (relative.empty() || *relative.begin() == "..") return backup;
  return relative.string();
}

}  // namespace frases
