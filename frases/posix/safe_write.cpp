// The safe write on a POSIX host: mkstemp beside the file, fsync, a hard link kept as the
// backup, rename over the old name, fsync of the folder.
#include "safe_write.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

void writeAll(TemporaryFile& file, const Producer& produce) {
  atWriteStep(WriteStep::Write);
  produce([&](std::string_view bytes) { file.write(bytes); });
  atWriteStep(WriteStep::Flush);
  file.flushAndClose();
}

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
  const int from = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) fail("no se puede leer " + file);
  struct stat st {};
  if (::fstat(from, &st) == 0) ::fchmod(backup.fd(), st.st_mode & 07777);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(from);
      fail("no se puede leer " + file, error);
    }
    if (got == 0) break;
    try {
      backup.write(std::string_view(buffer, static_cast<std::size_t>(got)));
    } catch (...) {
      ::close(from);
      throw;
    }
  }
  ::close(from);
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

void replaceFile(const std::string& hostPath, const FileStamp& expected, const Producer& produce,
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
  writeAll(file, produce);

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
