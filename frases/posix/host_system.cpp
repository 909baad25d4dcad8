/*
 * Path and error questions are answered with POSIX calls, the system codes being errno values.
 */
#include "host_system.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "errors.h"

namespace frases {

bool isPathSeparator(char c) { return c == '/'; }

bool pathExists(const std::string& hostPath) {
  struct stat st {};
  // lstat does not follow links, so a dangling symlink exists; a failure of another kind also
  // reads as absent.
  return ::lstat(hostPath.c_str(), &st) == 0;
}

std::string systemReason(int code) { return std::strerror(code); }

bool systemCodeMeans(int code, int errorNumber) {
  switch (errorNumber) {
    case rt::err::kFileNotFound:
    case rt::err::kPathNotFound:
      return code == ENOENT;
    case rt::err::kPermissionDenied:
      return code == EACCES || code == EPERM;
    case rt::err::kPathFileAccess:
      return code == EISDIR;
    default:
      return false;
  }
}

}  // namespace frases
