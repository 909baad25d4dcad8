// A file opened read-only on the host system, with failures raised as run-time errors.
// One implementation per host: posix/os_file.cpp and win32/os_file.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text.h"

namespace rt {

class OsFile {
 public:
  // Opens the file at a program path ("d:\vavize\vavize.txt") read-only. Only regular files
  // open; anything else (a folder, a device, a pipe) is refused without blocking.
  // Errors: 53 no such file, 76 no such folder or drive, 70 no permission, 75 not a file.
  static OsFile open(TextView programPath);
  // The same for a path as the host names it, untouched: its bytes on POSIX, UTF-8 for the
  // UTF-16 name on Windows. The errors carry the system's own code.
  static OsFile openHost(const std::string& hostPath);

  OsFile(OsFile&& other) noexcept;
  OsFile& operator=(OsFile&& other) noexcept;
  OsFile(const OsFile&) = delete;
  OsFile& operator=(const OsFile&) = delete;
  ~OsFile();

  // Up to size bytes; 0 at the end of the file. Error 57 when the read fails, or when it
  // ends short of the size at opening and the file is now smaller than it was then.
  std::size_t read(char* buffer, std::size_t size);
  // The same from `offset` on, with no effect on where read() goes on: up to size bytes, as
  // many as the file holds there; safe from several threads at once. POSIX hosts only.
  std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) const;
  std::uint64_t sizeAtOpen() const { return sizeAtOpen_; }

 private:
  explicit OsFile(std::intptr_t handle, std::uint64_t sizeAtOpen);
  // Error 57 where the reading ended at `reached`, short of the size at opening, and the
  // file has shrunk since (POSIX hosts).
  void checkEndAt(std::uint64_t reached) const;
  std::intptr_t handle_;
  std::uint64_t sizeAtOpen_;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace rt
