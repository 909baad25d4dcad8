// Every write of vavize-frases: the new file is written beside the old one and flushed to
// the disk, the old one is kept as NAME.bak, and the new one takes its place by an atomic
// rename. A failure at any step leaves the old file whole and no temporary file behind;
// so does an interruption (Ctrl+C, a hang-up, a request to end), and what a killed run left
// the next run removes. One implementation per host: posix/safe_write.cpp and
// win32/safe_write.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace frases {

// What tells a file from a changed one: its identity, size and time of last change.
struct FileStamp {
  std::uint64_t identity = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};
// The file's stamp, following symbolic links; raises the run time's open errors.
FileStamp stampOf(const std::string& hostPath);

// Why a write did not happen: the message, and whether it was a refusal (the file changed
// while it was worked on) or a failure of the system. After a failure to flush the folder,
// the write did happen: the new file is in place, but not yet safe on the disk.
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& message, bool refused)
      : std::runtime_error(message), refused_(refused) {}
  static WriteError inPlaceNotFlushed(const std::string& message) {
    WriteError e(message, false);
    e.inPlace_ = true;
    return e;
  }
  bool refused() const { return refused_; }
  bool inPlace() const { return inPlace_; }

 private:
  bool refused_;
  bool inPlace_ = false;
};

using Sink = std::function<void(std::string_view)>;
// Writes the new file's bytes through the sink it is given.
using Producer = std::function<void(const Sink&)>;
// Puts a run of the old file's bytes, as they are, next in the new file; the host copies
// them without their passing through the program where it can (copy_file_range).
using OldBytes = std::function<void(std::uint64_t offset, std::uint64_t length)>;
// Writes the new file from bytes of its own and runs of the old file's.
using Patcher = std::function<void(const Sink&, const OldBytes&)>;
// Looks at the new file, at its temporary host path, before it takes the old one's place;
// throws to stop the write.
using Checker = std::function<void(const std::string&)>;

// Replaces the file at hostPath (through a symbolic link, the file it points to), which must
// still have the stamp `expected`; its permissions, owner and group are kept, and a file
// the user may not write, or whose owner or group the new file could not keep, is refused.
// Throws WriteError.
void replaceFile(const std::string& hostPath, const FileStamp& expected, const Patcher& produce,
                 const Checker& check);

// Where replaceFile keeps the old file: NAME.bak beside it, or through a symbolic link
// beside the file it points to.
std::string backupPathOf(const std::string& hostPath);

// The backup as to name it to the user: beside the name given, or the file that exists,
// from the current folder when it is under it.
std::string shownBackup(const std::string& shownPath, const std::string& hostPath);

// Creates a new file at hostPath, refusing to overwrite one that exists. Throws WriteError.
void createFile(const std::string& hostPath, const Producer& produce);

// The steps of a write, and a seam that tests use to fail one or to act between them.
enum class WriteStep { Create, Write, Flush, Check, Backup, Replace, FlushFolder };
void setWriteStepHookForTesting(std::function<void(WriteStep)> hook);
// POSIX: act as on a file system without hard links, where the backup is a copy.
void setHardLinksForTesting(bool available);
// Linux: act as on a file system without unnamed files (O_TMPFILE), where the new file is
// written under a temporary name.
void setUnnamedFilesForTesting(bool available);
#if defined(_WIN32)
// Windows: ReplaceFile fails halfway, after moving the old file to the backup's name
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2).
void setHalfwayReplaceForTesting(bool halfway);
#else
// POSIX: every fsync of the write goes through `sync` (nothing: fsync itself).
void setFsyncForTesting(std::function<int(int fd)> sync);
#endif
// How old a temporary file of the program must be before a run takes it for one that a
// killed run left behind (a minute; tests make it 0).
void setStaleAgeForTesting(int seconds);

}  // namespace frases
