// The safe write on Windows: a new file beside the old one, FlushFileBuffers, then
// ReplaceFile, which keeps the old one as the backup and gives the new one its attributes.
#include "safe_write.h"

#include <memory>

#include "safe_write_hook.h"
#include "win32/wide_path.h"

namespace frases {
namespace {

[[noreturn]] void fail(const std::string& what, DWORD error = GetLastError()) {
  throw WriteError(what + " (error " + std::to_string(error) + " de Windows)", false);
}

std::wstring folderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

std::wstring nameOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

FileStamp stampOfWide(const std::wstring& path, const std::string& shown) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    fail("no se puede leer " + shown);
  FileStamp stamp;
  stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.modified = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime);
  return stamp;
}

int staleAge = 60;
bool halfwayReplace = false;

// ReplaceFile, or for the tests its failure halfway: the old file moved to the backup's
// name and the new one not put in its place.
BOOL replaceOldFile(const wchar_t* target, const wchar_t* replacement, const wchar_t* backup) {
  if (!halfwayReplace)
    return ReplaceFileW(target, replacement, backup, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr);
  MoveFileExW(target, backup, MOVEFILE_REPLACE_EXISTING);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  return FALSE;
}

// The temporary file held now, deleted when the console ends the program (Ctrl+C,
// Ctrl+Break, the console closed); the lock keeps the handler and the replace apart.
CRITICAL_SECTION heldLock;
std::wstring heldName;

BOOL WINAPI deleteHeldName(DWORD) {
  EnterCriticalSection(&heldLock);  // kept: the program ends with the default handler
  if (!heldName.empty()) DeleteFileW(heldName.c_str());
  return FALSE;
}

void holdName(const std::wstring& name) {
  static const bool installed = [] {
    InitializeCriticalSection(&heldLock);
    return SetConsoleCtrlHandler(deleteHeldName, TRUE) != 0;
  }();
  (void)installed;
  EnterCriticalSection(&heldLock);
  heldName = name;
  LeaveCriticalSection(&heldLock);
}

void releaseName() {
  EnterCriticalSection(&heldLock);
  heldName.clear();
  LeaveCriticalSection(&heldLock);
}

// "~NAME." and the digits of a process number and ".tmp": the program's temporary files.
bool isTemporaryOf(const std::wstring& candidate, const std::wstring& name) {
  const std::wstring head = L"~" + name + L".";
  if (candidate.size() <= head.size() + 4 || candidate.compare(0, head.size(), head) != 0 ||
      candidate.compare(candidate.size() - 4, 4, L".tmp") != 0)
    return false;
  for (std::size_t i = head.size(); i < candidate.size() - 4; ++i)
    if (candidate[i] < L'0' || candidate[i] > L'9') return false;
  return true;
}

// Deletes what killed runs left beside the file: the program's temporary files last
// written longer ago than a run takes, that no run holds open.
void removeStaleTemporaries(const std::wstring& file) {
  const std::wstring folder = folderOf(file);
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\~" + nameOf(file) + L".*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime{};
  GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !isTemporaryOf(found.cFileName, nameOf(file)))
      continue;
    const std::uint64_t age = ticks(nowTime) - std::min(ticks(nowTime), ticks(found.ftLastWriteTime));
    if (age < static_cast<std::uint64_t>(staleAge) * 10000000u) continue;
    // Opened with no sharing, which fails while a run has it open, and deleted on closing.
    const HANDLE stale = CreateFileW((folder + L"\\" + found.cFileName).c_str(), DELETE, 0, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (stale != INVALID_HANDLE_VALUE) CloseHandle(stale);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// A new file beside the target, deleted unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& besides) {
    path_ = folderOf(besides) + L"\\~" + nameOf(besides) + L"." +
            std::to_wstring(GetCurrentProcessId()) + L".tmp";
    // Shared for deleting only: the console's handler deletes it while it is open.
    handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) fail("no se puede crear un archivo en " + utf8From(folderOf(besides)));
    holdName(path_);
  }
  ~TemporaryFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!kept_) DeleteFileW(path_.c_str());
    releaseName();
  }
  const std::wstring& path() const { return path_; }
  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      DWORD wrote = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
      if (!WriteFile(handle_, bytes.data(), size, &wrote, nullptr) || wrote == 0)
        fail("no se puede escribir " + utf8From(path_));
      bytes.remove_prefix(wrote);
    }
  }
  void flushAndClose() {
    if (!FlushFileBuffers(handle_)) fail("no se puede guardar en el disco " + utf8From(path_));
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) fail("no se puede cerrar " + utf8From(path_));
  }
  void keep() { kept_ = true; }

 private:
  std::wstring path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

void writeAll(TemporaryFile& file, const Producer& produce) {
  atWriteStep(WriteStep::Write);
  produce([&](std::string_view bytes) { file.write(bytes); });
  atWriteStep(WriteStep::Flush);
  file.flushAndClose();
}

// The old file, opened to copy runs of its bytes into the new one.
class OldFile {
 public:
  OldFile(const std::wstring& path, const std::string& shown) : shown_(shown) {
    handle_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) fail("no se puede leer " + shown);
  }
  ~OldFile() { CloseHandle(handle_); }
  OldFile(const OldFile&) = delete;
  OldFile& operator=(const OldFile&) = delete;

  // Bytes [offset, offset + length), put next in `to`; fewer mean the file shrank meanwhile.
  void copy(std::uint64_t offset, std::uint64_t length, TemporaryFile& to) {
    constexpr DWORD kBlock = 1 << 20;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBlock);
    while (length > 0) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD got = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::uint64_t>(length, kBlock));
      if (!ReadFile(handle_, buffer_.get(), size, &got, &at) && GetLastError() != ERROR_HANDLE_EOF)
        fail("no se puede leer " + shown_);
      if (got == 0) throw WriteError(shown_ + " cambió mientras se trabajaba en él", true);
      to.write(std::string_view(buffer_.get(), got));
      offset += got;
      length -= got;
    }
  }

 private:
  HANDLE handle_;
  std::string shown_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace

FileStamp stampOf(const std::string& hostPath) { return stampOfWide(wideFrom(hostPath), hostPath); }

void replaceFile(const std::string& hostPath, const FileStamp& expected, const Patcher& produce,
                 const Checker& check) {
  const std::wstring target = wideFrom(hostPath);
  const std::wstring backup = target + L".bak";
  if (stampOfWide(target, hostPath) != expected)
    throw WriteError(hostPath + " cambió mientras se trabajaba en él", true);
  // As an editor does: a read-only file is not replaced.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    throw WriteError("no tiene permiso para escribir en " + hostPath + " (es de solo lectura)", false);
  removeStaleTemporaries(target);

  atWriteStep(WriteStep::Create);
  TemporaryFile file(target);
  {
    OldFile old(target, hostPath);
    writeAll(file, [&](const Sink& sink) {
      produce(sink, [&](std::uint64_t offset, std::uint64_t length) { old.copy(offset, length, file); });
    });
  }

  atWriteStep(WriteStep::Check);
  check(utf8From(file.path()));
  if (stampOfWide(target, hostPath) != expected)
    throw WriteError(hostPath + " cambió mientras se trabajaba en él", true);

  atWriteStep(WriteStep::Backup);
  atWriteStep(WriteStep::Replace);
  // Held so that the console's handler deletes the new file before or after, never while
  // it takes the old one's place.
  EnterCriticalSection(&heldLock);
  if (!replaceOldFile(target.c_str(), file.path().c_str(), backup.c_str())) {
    const DWORD error = GetLastError();
    LeaveCriticalSection(&heldLock);
    // The old file may have been moved to the backup's name already: put it back.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
      MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    fail("no se puede reemplazar " + hostPath, error);
  }
  file.keep();
  heldName.clear();
  LeaveCriticalSection(&heldLock);
  // REPLACEFILE_WRITE_THROUGH has flushed the names; the step stays for the tests' seam.
  try {
    atWriteStep(WriteStep::FlushFolder);
  } catch (const WriteError& e) {
    throw WriteError::inPlaceNotFlushed(hostPath + " ya es el archivo nuevo, pero puede no estar "
                                        "guardado en el disco: " + e.what());
  }
}

std::string backupPathOf(const std::string& hostPath) { return hostPath + ".bak"; }

// ReplaceFile keeps the backup by a rename: no second name is needed.
void setHardLinksForTesting(bool) {}
// Windows has no unnamed files: the new file always has its temporary name.
void setUnnamedFilesForTesting(bool) {}
void setStaleAgeForTesting(int seconds) { staleAge = seconds; }
void setHalfwayReplaceForTesting(bool halfway) { halfwayReplace = halfway; }

void createFile(const std::string& hostPath, const Producer& produce) {
  const std::wstring target = wideFrom(hostPath);
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
    throw WriteError(hostPath + " ya existe: no se sobrescribe", true);
  removeStaleTemporaries(target);
  atWriteStep(WriteStep::Create);
  TemporaryFile file(target);
  writeAll(file, produce);
  atWriteStep(WriteStep::Replace);
  // Without MOVEFILE_REPLACE_EXISTING the move fails where the name exists.
  if (!MoveFileExW(file.path().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
      throw WriteError(hostPath + " ya existe: no se sobrescribe", true);
    fail("no se puede crear " + hostPath, error);
  }
  file.keep();
}

}  // namespace frases
