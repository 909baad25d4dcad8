// The safe write on a POSIX host: mkstemp beside the file, the old file's unchanged bytes
// copied in the kernel, fsync, a hard link kept as the backup, rename over the old name,
// fsync of the folder.
#include "safe_write.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "safe_write_hook.h"

namespace frases {
namespace {

std::string systemMessage(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

[[noreturn]] void fail(const std::string& what, int error = errno) {
  throw WriteError(systemMessage(what, error), false);
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileStamp stampFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev) << 32 ^ static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A temporary file beside the target, removed unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& besides) {
    path_ = folderOf(besides) + "/." + nameOf(besides) + ".XXXXXX";
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) fail("no se puede crear un archivo en " + folderOf(besides));
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) fail("no se puede escribir " + path_);
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }
  void flushAndClose() {
    if (::fsync(fd_) != 0) fail("no se puede guardar en el disco " + path_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("no se puede cerrar " + path_);
  }
  void keep() { kept_ = true; }
  // Takes the file opened anew under the same name.
  void adopt(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void writeAll(TemporaryFile& file, const std::function<void(const Sink&)>& produce) {
  atWriteStep(WriteStep::Write);
  produce([&](std::string_view bytes) { file.write(bytes); });
  atWriteStep(WriteStep::Flush);
  file.flushAndClose();
}

// Bytes [offset, offset + length) of the file open as `from`, put next in `to`: in the
// kernel where it can (no copy through the program, and on some file systems none at all),
// read and written otherwise. Fewer bytes than asked mean the file shrank meanwhile.
void copyRange(int from, const std::string& fromPath, std::uint64_t offset, std::uint64_t length,
               TemporaryFile& to) {
#if defined(__linux__)
  while (length > 0) {
    loff_t at = static_cast<loff_t>(offset);
    const ssize_t copied = ::copy_file_range(from, &at, to.fd(), nullptr,
                                             static_cast<std::size_t>(std::min<std::uint64_t>(length, 1 << 30)), 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                       errno == EBADF || errno == ETXTBSY))
      break;  // not between these two files: the plain copy below
    if (copied < 0) fail("no se puede copiar " + fromPath);
    if (copied == 0) throw WriteError(fromPath + " cambió mientras se trabajaba en él", true);
    offset += static_cast<std::uint64_t>(copied);
    length -= static_cast<std::uint64_t>(copied);
  }
#endif
  constexpr std::size_t kBlock = 1 << 20;
  std::unique_ptr<char[]> buffer;
  while (length > 0) {
    if (!buffer) buffer = std::make_unique<char[]>(kBlock);
    const ssize_t got = ::pread(from, buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(length, kBlock)),
                                static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("no se puede leer " + fromPath);
    if (got == 0) throw WriteError(fromPath + " cambió mientras se trabajaba en él", true);
    to.write(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
    offset += static_cast<std::uint64_t>(got);
    length -= static_cast<std::uint64_t>(got);
  }
}

// A file open for reading, closed at the end of its scope.
class ReadOnly {
 public:
  explicit ReadOnly(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) fail("no se puede leer " + path);
  }
  ~ReadOnly() { ::close(fd_); }
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool hardLinks = true;

// Puts a second name for the file where the temporary file is; false where the file
// system has none to give.
bool linkInstead(const std::string& file, TemporaryFile& backup) {
  if (!hardLinks) return false;
  ::unlink(backup.path().c_str());
  if (::link(file.c_str(), backup.path().c_str()) == 0) return true;
  const int error = errno;
  if (error != EPERM && error != EXDEV && error != ENOTSUP && error != EOPNOTSUPP &&
      error != EMLINK && error != ENOSYS)
    fail("no se puede guardar la copia " + file + ".bak", error);
  // The temporary name is free again: take it anew for the copy.
  const int fd = ::open(backup.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) fail("no se puede guardar la copia " + file + ".bak");
  backup.adopt(fd);
  return false;
}

void copyInto(const std::string& file, TemporaryFile& backup) {
  const ReadOnly from(file);
  struct stat st {};
  if (::fstat(from.fd(), &st) != 0) fail("no se puede leer " + file);
  ::fchmod(backup.fd(), st.st_mode & 07777);
  copyRange(from.fd(), file, 0, static_cast<std::uint64_t>(st.st_size), backup);
  backup.flushAndClose();
}

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) fail("no se encuentra " + path);
  return resolved;
}

}  // namespace

FileStamp stampOf(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) fail("no se puede leer " + hostPath);
  return stampFrom(st);
}

void replaceFile(const std::string& hostPath, const FileStamp& expected, const Patcher& produce,
                 const Checker& check) {
  const std::string target = realPath(hostPath);
  const std::string folder = folderOf(target);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) fail("no se puede leer " + target);
  if (stampFrom(st) != expected)
    throw WriteError(hostPath + " cambió mientras se trabajaba en él", true);

  atWriteStep(WriteStep::Create);
  TemporaryFile file(target);
  if (::fchmod(file.fd(), st.st_mode & 07777) != 0) fail("no se pueden dar los permisos a " + file.path());
  if (::fchown(file.fd(), st.st_uid, st.st_gid) != 0 && errno != EPERM)
    fail("no se puede dar el dueño a " + file.path());
  {
    const ReadOnly old(target);
    writeAll(file, [&](const Sink& sink) {
      produce(sink, [&](std::uint64_t offset, std::uint64_t length) {
        copyRange(old.fd(), target, offset, length, file);
      });
    });
  }

  atWriteStep(WriteStep::Check);
  check(file.path());
  if (stampOf(target) != expected)
    throw WriteError(hostPath + " cambió mientras se trabajaba en él", true);

  // The old file stays as NAME.bak: a second name for it, or where the file system has no
  // second names (FAT, some network shares), a copy; either put in place by a rename.
  atWriteStep(WriteStep::Backup);
  {
    TemporaryFile backup(target + ".bak");
    if (!linkInstead(target, backup)) copyInto(target, backup);
    if (::rename(backup.path().c_str(), (target + ".bak").c_str()) != 0)
      fail("no se puede guardar la copia " + target + ".bak");
    backup.keep();
  }

  atWriteStep(WriteStep::Replace);
  if (::rename(file.path().c_str(), target.c_str()) != 0) fail("no se puede reemplazar " + target);
  file.keep();
  syncFolder(folder);
}

void setHardLinksForTesting(bool available) { hardLinks = available; }

void createFile(const std::string& hostPath, const Producer& produce) {
  struct stat st {};
  if (::lstat(hostPath.c_str(), &st) == 0)
    throw WriteError(hostPath + " ya existe: no se sobrescribe", true);
  atWriteStep(WriteStep::Create);
  TemporaryFile file(hostPath);
  if (::fchmod(file.fd(), 0666 & ~currentUmask()) != 0) fail("no se pueden dar los permisos a " + file.path());
  writeAll(file, produce);
  atWriteStep(WriteStep::Replace);
  // A link fails where the name exists: nothing is overwritten, even in a race.
  if (::link(file.path().c_str(), hostPath.c_str()) != 0) {
    if (errno == EEXIST) throw WriteError(hostPath + " ya existe: no se sobrescribe", true);
    fail("no se puede crear " + hostPath);
  }
  syncFolder(folderOf(hostPath));
}

}  // namespace frases
