// Files on Windows. The program's paths are Windows paths and are used as they stand:
// "d:\vavize\vavize.txt" is that file on drive D:.
#include "os_file.h"

#include <algorithm>

#include "encoding.h"
#include "errors.h"
#include "host_path.h"
#include "win32/windows_api.h"

namespace rt {
namespace {

const std::intptr_t kNoHandle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool isFolder(const win32::NativeString& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::int32_t openErrorNumber(DWORD error, const win32::NativeString& path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return err::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return err::kPathNotFound;
    case ERROR_ACCESS_DENIED:
      // Opening a folder as a file is refused as access denied; it is not a file at all.
      return isFolder(path) ? err::kPathFileAccess : err::kPermissionDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return err::kPermissionDenied;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return err::kDeviceUnavailable;
    case ERROR_TOO_MANY_OPEN_FILES:
      return err::kTooManyFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return err::kOutOfMemory;
    default:
      return err::kPathFileAccess;
  }
}

// Only a file on a disk is read: a pipe, a console, a device or a folder is refused before
// anything could wait on it.
bool isDiskFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  return !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// Others may go on reading, writing, renaming or deleting the file while it is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kSequential = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;

// The size of a file just opened, or its handle closed and error 75 when it is no disk file.
std::uint64_t sizeOfDiskFile(HANDLE handle) {
  LARGE_INTEGER size{};
  if (!isDiskFile(handle) || !GetFileSizeEx(handle, &size)) {
    BY_HANDLE_FILE_INFORMATION info{};
    const bool folder = GetFileInformationByHandle(handle, &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(handle);
    raise(err::kPathFileAccess, folder ? ERROR_DIRECTORY : 0);
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::wstring wideFromUtf8(const std::string& utf8) {
  const std::u16string text = encoding::bytesToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

}  // namespace

std::string hostPath(TextView programPath) { return displayUtf8(programPath); }

OsFile OsFile::open(TextView programPath) {
  const win32::NativeString path = win32::toNative(programPath);
  HANDLE handle = CreateFile(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             kSequential, nullptr);
  if (handle == INVALID_HANDLE_VALUE) raise(openErrorNumber(GetLastError(), path));
  const std::uint64_t size = sizeOfDiskFile(handle);
  return OsFile(reinterpret_cast<std::intptr_t>(handle), size);
}

OsFile OsFile::openHost(const std::string& utf8Path) {
  const std::wstring path = wideFromUtf8(utf8Path);
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              kSequential, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (error == ERROR_ACCESS_DENIED && folder) raise(err::kPathFileAccess, ERROR_DIRECTORY);
    raise(openErrorNumber(error, win32::NativeString()), static_cast<int>(error));
  }
  const std::uint64_t size = sizeOfDiskFile(handle);
  return OsFile(reinterpret_cast<std::intptr_t>(handle), size);
}

OsFile::OsFile(std::intptr_t handle, std::uint64_t sizeAtOpen)
    : handle_(handle), sizeAtOpen_(sizeAtOpen) {}

OsFile::OsFile(OsFile&& other) noexcept
    : handle_(other.handle_), sizeAtOpen_(other.sizeAtOpen_), bytesRead_(other.bytesRead_) {
  other.handle_ = kNoHandle;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
  if (this != &other) {
    if (handle_ != kNoHandle) CloseHandle(handleOf(handle_));
    handle_ = other.handle_;
    sizeAtOpen_ = other.sizeAtOpen_;
    bytesRead_ = other.bytesRead_;
    other.handle_ = kNoHandle;
  }
  return *this;
}

OsFile::~OsFile() {
  if (handle_ != kNoHandle) CloseHandle(handleOf(handle_));
}

std::size_t OsFile::read(char* buffer, std::size_t size) {
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(handleOf(handle_), buffer, wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    raise(error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ? err::kOutOfMemory
                                                                           : err::kDeviceIo,
          static_cast<int>(error));
  }
  if (got == 0) {
    // Ending short of the size seen at opening means the file was cut while being read,
    // but only if it has really shrunk: a file may state a size that it never gives.
    LARGE_INTEGER size{};
    if (bytesRead_ < sizeAtOpen_ && (!GetFileSizeEx(handleOf(handle_), &size) ||
                                     static_cast<std::uint64_t>(size.QuadPart) < sizeAtOpen_))
      raise(err::kDeviceIo);
    return 0;
  }
  bytesRead_ += got;
  return got;
}

}  // namespace rt
