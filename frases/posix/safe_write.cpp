// The safe write on a POSIX host: the new file written unnamed beside the old one (Linux's
// O_TMPFILE; a temporary name where the file system has no unnamed files), the old file's
// unchanged bytes copied in the kernel, fsync, a hard link kept as the backup, the new file
// named and renamed over the old name, fsync of the folder. A temporary name is removed on
// SIGINT, SIGTERM and SIGHUP; one that a killed run left is removed by the next run.
#include "safe_write.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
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

bool hardLinks = true;
bool unnamedFiles = true;
int staleAge = 60;
std::function<int(int)> fsyncForTesting;

int flushToDisk(int fd) { return fsyncForTesting ? fsyncForTesting(fd) : ::fsync(fd); }

// --- Temporary names: what marks them as this program's, and their removal when the run
// is interrupted.

constexpr std::string_view kMark = ".vavize-";
constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

// ".NAME.vavize-" for the new file of NAME, ".NAME.bak.vavize-" for its backup.
std::string temporaryPrefix(const std::string& file) {
  return folderOf(file) + "/." + nameOf(file) + std::string(kMark);
}

// The names held now, removed by the signal handler; each slot is written only while the
// signals are blocked.
char heldNames[2][PATH_MAX];
volatile std::sig_atomic_t held[2] = {0, 0};
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeHeldNames(int signal) {
  for (int i = 0; i < 2; ++i)
    if (held[i]) ::unlink(heldNames[i]);
  // Then end as the signal ends a program.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void catchInterruptions() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : kInterruptions) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;  // ignored, or the caller's own
    struct sigaction ours {};
    ours.sa_handler = removeHeldNames;
    sigemptyset(&ours.sa_mask);
    for (const int other : kInterruptions) sigaddset(&ours.sa_mask, other);
    ::sigaction(signal, &ours, nullptr);
  }
}

// The interruptions held off while a name comes or goes with its record.
class InterruptionsHeld {
 public:
  InterruptionsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kInterruptions) sigaddset(&set, signal);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~InterruptionsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

int holdName(const std::string& path) {
  catchInterruptions();
  for (int i = 0; i < 2; ++i) {
    if (held[i] || path.size() >= PATH_MAX) continue;
    std::memcpy(heldNames[i], path.c_str(), path.size() + 1);
    held[i] = 1;
    return i;
  }
  return -1;
}

void releaseName(int slot) {
  if (slot >= 0) held[slot] = 0;
}

std::string randomPart() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 pick{std::random_device{}()};
  std::string part;
  for (std::size_t i = 0; i < kRandomPart; ++i) part += kLetters[pick() % (sizeof kLetters - 1)];
  return part;
}

bool isRandomPart(std::string_view s) {
  if (s.size() != kRandomPart) return false;
  for (const char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Removes what killed runs left beside the file: names of the program's exact pattern, the
// user's own regular files, older than the stale age, that no run holds locked.
void removeStaleTemporaries(const std::string& file) {
  const std::string folder = folderOf(file);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string forFile = "." + nameOf(file) + std::string(kMark);
  const std::string forBackup = "." + nameOf(file) + ".bak" + std::string(kMark);
  const int at = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    const bool ours = (name.starts_with(forFile) && isRandomPart(name.substr(forFile.size()))) ||
                      (name.starts_with(forBackup) && isRandomPart(name.substr(forBackup.size())));
    if (!ours) continue;
    struct stat st {};
    if (::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || std::time(nullptr) - st.st_ctim.tv_sec < staleAge)
      continue;
    const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(at, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// --- The files written.

// Linux: what was written to a file starts on its way to the disk every few MiB, while the
// rest is being written, instead of all of it at the flush, which then waits for less. Only
// a request: its errors, if any, are the flush's to report.
class EarlyWriteback {
 public:
  // The bytes a copy puts at a time, and after how many the written ones are sent on.
  static constexpr std::uint64_t kStep = 8 << 20;

  void wrote(int fd, std::uint64_t bytes) {
#if defined(__linux__)
    pending_ += bytes;
    if (pending_ < kStep) return;
    ::sync_file_range(fd, static_cast<off64_t>(from_), static_cast<off64_t>(pending_),
                      SYNC_FILE_RANGE_WRITE);
    from_ += pending_;
    pending_ = 0;
#else
    static_cast<void>(fd);
    static_cast<void>(bytes);
#endif
  }

 private:
  std::uint64_t from_ = 0, pending_ = 0;
};

void writeTo(int fd, std::string_view bytes, const std::string& shown) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) fail("no se puede escribir " + shown);
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

// A file under a temporary name beside another (prefix + six random characters), locked
// while it lives, removed unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& besides) {
    path_ = temporaryPrefix(besides) + "XXXXXX";
    {
      const InterruptionsHeld held;
      fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
      if (fd_ >= 0) slot_ = holdName(path_);
    }
    if (fd_ < 0) fail("no se puede crear un archivo en " + folderOf(besides));
    ::flock(fd_, LOCK_EX | LOCK_NB);  // a run's own: no stale one to remove
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) {
      const InterruptionsHeld held;
      ::unlink(path_.c_str());
      releaseName(slot_);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  void write(std::string_view bytes) {
    writeTo(fd_, bytes, path_);
    copied(bytes.size());
  }
  // Bytes put in the file by the kernel's copy.
  void copied(std::uint64_t bytes) { writeback_.wrote(fd_, bytes); }
  void flush() {
    if (flushToDisk(fd_) != 0) fail("no se puede guardar en el disco " + path_);
  }
  // Renamed to `to`, after which the name is no longer a temporary one; 0, or why not.
  int renameTo(const std::string& to) {
    const InterruptionsHeld held;
    if (::rename(path_.c_str(), to.c_str()) != 0) return errno;
    // Where `to` was a name of the same file already (the backup of a run that went no
    // further), the rename leaves both names: the temporary one goes.
    struct stat from {}, into {};
    if (::lstat(path_.c_str(), &from) == 0 && ::lstat(to.c_str(), &into) == 0 &&
        from.st_ino == into.st_ino && from.st_dev == into.st_dev)
      ::unlink(path_.c_str());
    kept_ = true;
    releaseName(slot_);
    return 0;
  }
  // Takes the file opened anew under the same name.
  void adopt(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    ::flock(fd_, LOCK_EX | LOCK_NB);
  }

 private:
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;
  bool kept_ = false;
  EarlyWriteback writeback_;
};

// The new file: unnamed until it is complete and flushed, where the system has unnamed
// files; a temporary file otherwise.
class NewFile {
 public:
  explicit NewFile(const std::string& besides) : besides_(besides) {
#if defined(O_TMPFILE)
    if (unnamedFiles) {
      const int fd = ::open(folderOf(besides).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
      // Named later through /proc: without it, the unnamed file could not be named at all.
      const std::string proc = "/proc/self/fd/" + std::to_string(fd);
      struct stat viaProc {}, viaFd {};
      if (fd >= 0 && ::stat(proc.c_str(), &viaProc) == 0 && ::fstat(fd, &viaFd) == 0 &&
          viaProc.st_ino == viaFd.st_ino && viaProc.st_dev == viaFd.st_dev) {
        fd_ = fd;
        proc_ = proc;
        ::flock(fd_, LOCK_EX | LOCK_NB);
        return;
      }
      if (fd >= 0) ::close(fd);
      else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        fail("no se puede crear un archivo en " + folderOf(besides));
    }
#endif
    named_ = std::make_unique<TemporaryFile>(besides);
    fd_ = named_->fd();
  }
  ~NewFile() {
    if (!named_ && fd_ >= 0) ::close(fd_);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int fd() const { return fd_; }
  // A path to read the file by.
  std::string path() const { return named_ ? named_->path() : proc_; }
  void write(std::string_view bytes) {
    writeTo(fd_, bytes, shown());
    copied(bytes.size());
  }
  void copied(std::uint64_t bytes) { writeback_.wrote(fd_, bytes); }
  void flush() {
    if (flushToDisk(fd_) != 0) fail("no se puede guardar en el disco " + shown());
  }
  // Renamed over `target`, atomically. An unnamed file is first given a temporary name:
  // a rename is the only atomic way to take the place of a file that exists.
  void replace(const std::string& target) {
    if (!named_) {
      const InterruptionsHeld held;
      std::string name;
      for (int tries = 0;; ++tries) {
        name = temporaryPrefix(besides_) + randomPart();
        if (::linkat(AT_FDCWD, proc_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno != EEXIST || tries == 100) fail("no se puede reemplazar " + target);
      }
      const int slot = holdName(name);
      const int renamed = ::rename(name.c_str(), target.c_str());
      const int error = errno;
      if (renamed != 0) ::unlink(name.c_str());
      releaseName(slot);
      if (renamed != 0) fail("no se puede reemplazar " + target, error);
      return;
    }
    if (const int error = named_->renameTo(target)) fail("no se puede reemplazar " + target, error);
  }
  // Given the name `target`, which must not exist: nothing is ever overwritten.
  void create(const std::string& target) {
    const int linked = named_ ? ::link(named_->path().c_str(), target.c_str())
                              : ::linkat(AT_FDCWD, proc_.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0) {
      if (errno == EEXIST) throw WriteError(target + " ya existe: no se sobrescribe", true);
      fail("no se puede crear " + target);
    }
  }

 private:
  std::string shown() const { return named_ ? named_->path() : "el archivo nuevo junto a " + besides_; }

  std::string besides_;
  std::unique_ptr<TemporaryFile> named_;
  std::string proc_;
  int fd_ = -1;
  EarlyWriteback writeback_;
};

void flushFolder(const std::string& folder) {
  atWriteStep(WriteStep::FlushFolder);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("no se puede abrir la carpeta " + folder);
  // Some file systems flush no folders at all: nothing is lost there that could be saved.
  const bool flushed = flushToDisk(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  const int error = errno;
  ::close(fd);
  if (!flushed) fail("no se puede guardar en el disco la carpeta " + folder, error);
}

// After the rename: a failure to flush the folder leaves the new file in place, not yet safe.
void flushFolderAfterRename(const std::string& folder, const std::string& target) {
  try {
    flushFolder(folder);
  } catch (const WriteError& e) {
    throw WriteError::inPlaceNotFlushed(target + " ya es el archivo nuevo, pero puede no estar "
                                        "guardado en el disco: " + e.what());
  }
}

template <class File>
void writeAll(File& file, const std::function<void(const Sink&)>& produce) {
  atWriteStep(WriteStep::Write);
  produce([&](std::string_view bytes) { file.write(bytes); });
  atWriteStep(WriteStep::Flush);
  file.flush();
}

// Bytes [offset, offset + length) of the file open as `from`, put next in the file open as
// `to`: in the kernel where it can (no copy through the program, and on some file systems
// none at all), read and written otherwise. Fewer bytes than asked mean the file shrank.
template <class File>
void copyRange(int from, const std::string& fromPath, std::uint64_t offset, std::uint64_t length,
               File& to) {
#if defined(__linux__)
  while (length > 0) {
    loff_t at = static_cast<loff_t>(offset);
    const ssize_t copied = ::copy_file_range(from, &at, to.fd(), nullptr,
                                             static_cast<std::size_t>(std::min<std::uint64_t>(length, EarlyWriteback::kStep)), 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                       errno == EBADF || errno == ETXTBSY))
      break;  // not between these two files: the plain copy below
    if (copied < 0) fail("no se puede copiar " + fromPath);
    if (copied == 0) throw WriteError(fromPath + " cambió mientras se trabajaba en él", true);
    to.copied(static_cast<std::uint64_t>(copied));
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

std::string ownerText(const struct stat& st) {
  const passwd* user = ::getpwuid(st.st_uid);
  const group* grp = ::getgrgid(st.st_gid);
  return (user ? std::string(user->pw_name) : std::to_string(st.st_uid)) + ":" +
         (grp ? std::string(grp->gr_name) : std::to_string(st.st_gid));
}

// The new file gets the old one's owner, group and permissions (the owner first: a change
// of owner clears the set-user-ID bit).
void keepOwnerAndPermissions(int fd, const struct stat& old, const std::string& target) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) fail("no se puede leer el archivo nuevo junto a " + target);
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    throw WriteError(systemMessage("el archivo nuevo no puede conservar el dueño y el grupo de " +
                                       target + " (" + ownerText(old) + ")",
                                   errno),
                     true);
  if (::fchmod(fd, old.st_mode & 07777) != 0)
    fail("no se pueden dar al archivo nuevo los permisos de " + target);
}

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
  keepOwnerAndPermissions(backup.fd(), st, file + ".bak");
  copyRange(from.fd(), file, 0, static_cast<std::uint64_t>(st.st_size), backup);
  backup.flush();
}

// The old file kept as NAME.bak: a second name for it, or where the file system has no
// second names (FAT, some network shares), a copy; either put in place by a rename.
void keepBackup(const std::string& target) {
  const std::string name = target + ".bak";
  TemporaryFile backup(name);
  if (!linkInstead(target, backup)) copyInto(target, backup);
  const int error = backup.renameTo(name);
  if (error == 0) return;
  struct stat st {};
  if ((error == EPERM || error == EACCES) && ::lstat(name.c_str(), &st) == 0 && st.st_uid != ::geteuid())
    fail("no se puede guardar la copia " + name + ": en su lugar hay un archivo de otro usuario (" +
             ownerText(st) + ") que no se puede reemplazar; bórrelo o muévalo",
         error);
  fail("no se puede guardar la copia " + name, error);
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

std::string backupPathOf(const std::string& hostPath) {
  struct stat link {};
  if (::lstat(hostPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(hostPath.c_str(), resolved)) return std::string(resolved) + ".bak";
  }
  return hostPath + ".bak";
}

void replaceFile(const std::string& hostPath, const FileStamp& expected, const Patcher& produce,
                 const Checker& check) {
  const std::string target = realPath(hostPath);
  const std::string folder = folderOf(target);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) fail("no se puede leer " + target);
  if (stampFrom(st) != expected)
    throw WriteError(hostPath + " cambió mientras se trabajaba en él", true);
  // As an editor does: a file the user may not write is not replaced, though the folder
  // would let it be.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES) throw WriteError("no tiene permiso para escribir en " + target, false);
    fail("no se puede escribir en " + target);
  }
  removeStaleTemporaries(target);

  atWriteStep(WriteStep::Create);
  NewFile file(target);
  keepOwnerAndPermissions(file.fd(), st, target);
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

  atWriteStep(WriteStep::Backup);
  keepBackup(target);

  atWriteStep(WriteStep::Replace);
  file.replace(target);
  flushFolderAfterRename(folder, target);
}

void setHardLinksForTesting(bool available) { hardLinks = available; }
void setUnnamedFilesForTesting(bool available) { unnamedFiles = available; }
void setStaleAgeForTesting(int seconds) { staleAge = seconds; }
void setFsyncForTesting(std::function<int(int)> sync) { fsyncForTesting = std::move(sync); }

void createFile(const std::string& hostPath, const Producer& produce) {
  struct stat st {};
  if (::lstat(hostPath.c_str(), &st) == 0)
    throw WriteError(hostPath + " ya existe: no se sobrescribe", true);
  removeStaleTemporaries(hostPath);
  atWriteStep(WriteStep::Create);
  NewFile file(hostPath);
  if (::fchmod(file.fd(), 0666 & ~currentUmask()) != 0) fail("no se pueden dar los permisos a " + file.path());
  writeAll(file, produce);
  atWriteStep(WriteStep::Replace);
  // A link fails where the name exists: nothing is overwritten, even in a race.
  file.create(hostPath);
  flushFolderAfterRename(folderOf(hostPath), hostPath);
}

}  // namespace frases
