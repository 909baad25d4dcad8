// Every write of vavize-frases: the new file is written beside the old one and flushed to
// the disk, the old one is kept as NAME.bak, and the new one takes its place by an atomic
// rename. A failure at any step leaves the old file whole and no temporary file behind.
// One implementation per host: posix/safe_write.cpp and win32/safe_write.cpp.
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
// while it was worked on) or a failure of the system.
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& message, bool refused)
      : std::runtime_error(message), refused_(refused) {}
  bool refused() const { return refused_; }

 private:
  bool refused_;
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
// still have the stamp `expected`; its permissions are kept. Throws WriteError.
void replaceFile(const std::string& hostPath, const FileStamp& expected, const Patcher& produce,
                 const Checker& check);

// Creates a new file at hostPath, refusing to overwrite one that exists. Throws WriteError.
void createFile(const std::string& hostPath, const Producer& produce);

// The steps of a write, and a seam that tests use to fail one or to act between them.
enum class WriteStep { Create, Write, Flush, Check, Backup, Replace };
void setWriteStepHookForTesting(std::function<void(WriteStep)> hook);
// POSIX: act as on a file system without hard links, where the backup is a copy.
void setHardLinksForTesting(bool available);

}  // namespace frases
