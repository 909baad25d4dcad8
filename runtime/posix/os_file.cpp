// Files on a POSIX host. The program's paths name drive D:, which stands for the user's
// data folder ($XDG_DATA_HOME, or ~/.local/share): "d:\vavize\vavize.txt" is
// $XDG_DATA_HOME/vavize/vavize.txt.
#include "os_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "host_path.h"

namespace rt {
namespace {

std::string dataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/";
  }
  return std::string(home) + "/.local/share";
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int32_t openErrorNumber(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      // A missing file in an existing folder is "file not found"; a missing folder is not.
      const auto slash = path.find_last_of('/');
      const std::string folder = slash == std::string::npos ? "."
                                 : slash == 0               ? "/"
                                                            : path.substr(0, slash);
      return isFolder(folder) ? err::kFileNotFound : err::kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return err::kPathNotFound;
    case EACCES:
    case EPERM:
      return err::kPermissionDenied;
    case EMFILE:
    case ENFILE:
      return err::kTooManyFiles;
    case ENOMEM:
      return err::kOutOfMemory;
    default:
      return err::kPathFileAccess;
  }
}

// A read that failed: error 7 where memory ran out, else 57.
[[noreturn]] void raiseReadError(int error) { raise(error == ENOMEM ? err::kOutOfMemory : err::kDeviceIo, error); }

}  // namespace

std::string hostPath(TextView programPath) {
  const std::string path = displayUtf8(programPath);
  std::string rest = path;
  std::string root;
  if (path.size() >= 2 && path[1] == ':') {
    if (path[0] != 'd' && path[0] != 'D') raise(err::kDeviceUnavailable);
    root = dataHome();
    rest = path.substr(2);
  }
  for (char& c : rest)
    if (c == '\\') c = '/';
  if (!root.empty() && (rest.empty() || rest.front() != '/')) rest.insert(rest.begin(), '/');
  return root + rest;
}

OsFile OsFile::open(TextView programPath) { return openHost(hostPath(programPath)); }

OsFile OsFile::openHost(const std::string& path) {
  // Non-blocking, so that a pipe or a device cannot hold the program at opening.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    raise(openErrorNumber(error, path), error);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    raise(err::kPathFileAccess, error);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#if defined(POSIX_FADV_SEQUENTIAL)
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  return OsFile(fd, static_cast<std::uint64_t>(st.st_size));
}

OsFile::OsFile(std::intptr_t handle, std::uint64_t sizeAtOpen)
    : handle_(handle), sizeAtOpen_(sizeAtOpen) {}

OsFile::OsFile(OsFile&& other) noexcept
    : handle_(other.handle_), sizeAtOpen_(other.sizeAtOpen_), bytesRead_(other.bytesRead_) {
  other.handle_ = -1;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = other.handle_;
    sizeAtOpen_ = other.sizeAtOpen_;
    bytesRead_ = other.bytesRead_;
    other.handle_ = -1;
  }
  return *this;
}

OsFile::~OsFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// Ending short of the size seen at opening, at `reached`, means the file was cut while being
// read, but only if it has really shrunk: some files (under /sys) state a size they never
// give.
void OsFile::checkEndAt(std::uint64_t reached) const {
  struct stat st {};
  if (reached < sizeAtOpen_ &&
      (::fstat(static_cast<int>(handle_), &st) != 0 || static_cast<std::uint64_t>(st.st_size) < sizeAtOpen_))
    raise(err::kDeviceIo);
}

std::size_t OsFile::readAt(std::uint64_t offset, char* buffer, std::size_t size) const {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(static_cast<int>(handle_), buffer + got, size - got, static_cast<off_t>(offset + got));
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0) {
      checkEndAt(offset + got);
      break;
    } else if (errno != EINTR) {
      raiseReadError(errno);
    }
  }
  return got;
}

std::size_t OsFile::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got > 0) {
      bytesRead_ += static_cast<std::uint64_t>(got);
      return static_cast<std::size_t>(got);
    }
    if (got == 0) {
      checkEndAt(bytesRead_);
      return 0;
    }
    if (errno != EINTR) raiseReadError(errno);
  }
}

}  // namespace rt
