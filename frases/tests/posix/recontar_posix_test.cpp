// recontar on a POSIX host: permissions, owner and group kept or the file refused, a
// symbolic link followed and kept, a folder that cannot be written to, the flushes in their
// order, and no temporary file left by an interrupted or killed run.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture_files.h"
#include "recount.h"
#include "run_program.h"
#include "safe_write.h"

namespace frases::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBroken = "$\n5\n*\n1\nuno\n*\n2\ndos\n";

// Root reads and writes whatever the permissions say: as root, the program runs as nobody,
// where nobody may run it at all (a build under a private home folder is out of reach).
std::optional<std::vector<std::string>> asAnOrdinaryUser() {
  if (::geteuid() != 0) return std::vector<std::string>{};
  if (!fs::exists("/usr/bin/setpriv")) return std::nullopt;
  std::vector<std::string> as = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                 "--clear-groups"};
  if (runFrases({"--version"}, "", as).status != 0) return std::nullopt;
  return as;
}

TEST(SafeWritePosix, KeepsPermissions) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  fs::permissions(folder / "f.txt", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read);
  EXPECT_EQ(recountFile({(folder / "f.txt").string(), "f.txt"}, false).status, 0);
  EXPECT_EQ(fs::status(folder / "f.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SafeWritePosix, ThroughASymbolicLinkReplacesWhatItPointsTo) {
  ScratchFolder folder;
  fs::create_directory(folder / "datos");
  writeBytes(folder / "datos" / "frases.txt", kBroken);
  fs::create_symlink("datos/frases.txt", folder / "vavize.txt");
  const ProgramRun run = runFrases({"recontar", (folder / "vavize.txt").string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The backup named is the one that exists.
  EXPECT_NE(run.out.find("el original queda como " +
                         (fs::canonical(folder.path()) / "datos" / "frases.txt.bak").string() + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::is_symlink(folder / "vavize.txt"));
  EXPECT_EQ(fs::read_symlink(folder / "vavize.txt"), "datos/frases.txt");
  EXPECT_EQ(readBytes(folder / "datos" / "frases.txt"), "$\n2\n*\n1\nuno\n*\n2\ndos\n*\n");
  EXPECT_EQ(readBytes(folder / "datos" / "frases.txt.bak"), kBroken);
}

TEST(SafeWritePosix, ReadOnlyFolderWritesNothing) {
  const auto user = asAnOrdinaryUser();
  if (!user) GTEST_SKIP() << "running as root, and nobody cannot run the program";
  const std::vector<std::string>& as = *user;
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  fs::permissions(folder / "f.txt", fs::perms::all);
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const ProgramRun run = runFrases({"recontar", (folder / "f.txt").string()}, "", as);
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no se puede crear un archivo en"), std::string::npos) << run.err;
  EXPECT_EQ(readBytes(folder / "f.txt"), kBroken);
  EXPECT_EQ(folder.names(), "f.txt");
}

// On a file system without hard links (FAT, some network shares) the backup is a copy,
// with the old file's permissions (0644 is not what a new temporary file gets).
TEST(SafeWritePosix, BackupIsACopyWithoutHardLinks) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ScratchFolder folder;
    writeBytes(folder / "f.txt", kBroken);
    fs::permissions(folder / "f.txt", mode);
    setHardLinksForTesting(false);
    const CommandResult result = recountFile({(folder / "f.txt").string(), "f.txt"}, false);
    setHardLinksForTesting(true);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(folder / "f.txt"), "$\n2\n*\n1\nuno\n*\n2\ndos\n*\n");
    EXPECT_EQ(readBytes(folder / "f.txt.bak"), kBroken);
    EXPECT_EQ(fs::status(folder / "f.txt.bak").permissions(), mode);
    EXPECT_EQ(fs::status(folder / "f.txt").permissions(), mode);
    EXPECT_EQ(folder.names(), "f.txt f.txt.bak");
  }
}

// The new file reaches the disk before it takes the old one's name, and the folder after.
TEST(SafeWritePosix, FlushesTheNewFileBeforeTheRenameAndTheFolderAfter) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    ScratchFolder folder;
    writeBytes(folder / "f.txt", kBroken);
    bool renamed = false;
    std::set<ino_t> before, after;
    setUnnamedFilesForTesting(unnamed);
    setWriteStepHookForTesting([&](WriteStep step) { renamed = renamed || step == WriteStep::FlushFolder; });
    setFsyncForTesting([&](int fd) {
      struct stat st {};
      ::fstat(fd, &st);
      (renamed ? after : before).insert(st.st_ino);
      return ::fsync(fd);
    });
    const CommandResult result = recountFile({(folder / "f.txt").string(), "f.txt"}, false);
    setFsyncForTesting(nullptr);
    setWriteStepHookForTesting(nullptr);
    setUnnamedFilesForTesting(true);
    EXPECT_EQ(result.status, 0) << result.err;
    struct stat file {}, dir {};
    ::stat((folder / "f.txt").c_str(), &file);
    ::stat(folder.path().c_str(), &dir);
    EXPECT_EQ(before.count(file.st_ino), 1u);
    EXPECT_EQ(after, std::set<ino_t>{dir.st_ino});
  }
}

// Interrupted at any step, the run leaves no temporary file: where the new file has a
// name while it is written, the name goes with the run. Killed, the run leaves one (under
// a name the file system gives no unnamed files), which the next run removes.
TEST(SafeWritePosix, NoTemporaryFileAfterAnInterruption) {
  for (const bool unnamed : {true, false}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
      for (const WriteStep step : {WriteStep::Write, WriteStep::Check, WriteStep::Replace}) {
        SCOPED_TRACE(std::string(unnamed ? "unnamed, " : "named, ") + strsignal(signal) + ", step " +
                     std::to_string(static_cast<int>(step)));
        ScratchFolder folder;
        writeBytes(folder / "f.txt", kBroken);
        const pid_t child = ::fork();
        if (child == 0) {
          setUnnamedFilesForTesting(unnamed);
          setWriteStepHookForTesting([&](WriteStep now) {
            if (now == step) ::raise(signal);
          });
          recountFile({(folder / "f.txt").string(), "f.txt"}, false);
          ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(readBytes(folder / "f.txt"), kBroken);
        const std::string kept = step == WriteStep::Replace ? "f.txt f.txt.bak" : "f.txt";
        if (signal != SIGKILL || unnamed) {
          EXPECT_EQ(folder.names(), kept);
          continue;
        }
        EXPECT_NE(folder.names(), kept);
        EXPECT_EQ(folder.names().find(".f.txt.vavize-"), 0u) << folder.names();
        setStaleAgeForTesting(0);
        const CommandResult next = recountFile({(folder / "f.txt").string(), "f.txt"}, false);
        setStaleAgeForTesting(60);
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(folder.names(), "f.txt f.txt.bak");
      }
    }
  }
}

// Of what is beside the file, only the program's own temporary files that no run holds
// and that are older than a run could be are removed.
TEST(SafeWritePosix, RemovesOnlyItsOwnStaleTemporaryFiles) {
  ScratchFolder folder;
  const char* stale[] = {".f.txt.vavize-Ab3dE9", ".f.txt.bak.vavize-ZZZ000"};
  const char* others[] = {".f.txt.vavize-short", ".f.txt.Ab3dE9", "f.txt.vavize-Ab3dE9",
                          ".g.txt.vavize-Ab3dE9", ".f.txt.vavize-Ab3dE9.x"};
  for (const char* name : stale) writeBytes(folder / name, "viejo");
  for (const char* name : others) writeBytes(folder / name, "otro");
  writeBytes(folder / ".f.txt.vavize-inUse0", "de una ejecución en curso");
  const int inUse = ::open((folder / ".f.txt.vavize-inUse0").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(inUse, LOCK_EX), 0);
  // Too new to be a killed run's: kept.
  writeBytes(folder / "f.txt", kBroken);
  EXPECT_EQ(recountFile({(folder / "f.txt").string(), "f.txt"}, false).status, 0);
  EXPECT_TRUE(fs::exists(folder / stale[0]) && fs::exists(folder / stale[1]));
  setStaleAgeForTesting(0);
  writeBytes(folder / "f.txt", kBroken);
  EXPECT_EQ(recountFile({(folder / "f.txt").string(), "f.txt"}, false).status, 0);
  setStaleAgeForTesting(60);
  ::close(inUse);
  std::set<std::string> left, want = {"f.txt", "f.txt.bak", ".f.txt.vavize-inUse0"};
  for (const auto& entry : fs::directory_iterator(folder.path())) left.insert(entry.path().filename().string());
  for (const char* name : others) want.insert(name);
  EXPECT_EQ(left, want);
}

// As an editor does, a file the user may not write is refused though the folder is the
// user's; so is one whose owner or group the new file could not keep. Nothing changes.
TEST(SafeWritePosix, RefusesWhatItMayNotWriteOrWhoseOwnerItCannotKeep) {
  const auto user = asAnOrdinaryUser();
  if (!user) GTEST_SKIP() << "running as root, and nobody cannot run the program";
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    fs::perms mode;
    uid_t owner;  // as root; otherwise the user's own file
    gid_t group;
    int status;
    const char* said;
  };
  const fs::perms rw_r__r__ = fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::others_read;
  const Case cases[] = {
      {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, 65534,
       65534, 2, "no tiene permiso para escribir en "},
      {"another user's", rw_r__r__, 0, 0, 2, "no tiene permiso para escribir en "},
      {"another user's, writable by all", fs::perms::all, 0, 0, 1,
       "el archivo nuevo no puede conservar el dueño y el grupo de "},
      {"the user's, another group's", rw_r__r__ | fs::perms::group_write, 65534, 0, 1,
       "el archivo nuevo no puede conservar el dueño y el grupo de "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!root && c.owner != 65534) continue;  // setting up another owner takes root
    ScratchFolder folder;
    writeBytes(folder / "f.txt", kBroken);
    fs::permissions(folder / "f.txt", c.mode);
    if (root) {
      ASSERT_EQ(::chown(folder.path().c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown((folder / "f.txt").c_str(), c.owner, c.group), 0);
    }
    const ProgramRun run = runFrases({"recontar", (folder / "f.txt").string()}, "", *user);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(folder / "f.txt"), kBroken);
    EXPECT_EQ(folder.names(), "f.txt");
    struct stat st {};
    ::stat((folder / "f.txt").c_str(), &st);
    if (root) {
      EXPECT_TRUE(st.st_uid == c.owner && st.st_gid == c.group);
    }
  }
}

// Another user's NAME.bak in a folder such as /tmp (sticky: only its owner may replace it).
TEST(SafeWritePosix, SaysWhichFileIsInTheWay) {
  const auto user = asAnOrdinaryUser();
  if (!user || ::geteuid() != 0) GTEST_SKIP() << "setting up another user's file takes root";
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  writeBytes(folder / "f.txt.bak", "de root");
  fs::permissions(folder.path(), fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(::chown((folder / "f.txt").c_str(), 65534, 65534), 0);
  const ProgramRun run = runFrases({"recontar", (folder / "f.txt").string()}, "", *user);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no se puede guardar la copia " + (folder / "f.txt.bak").string() +
                         ": en su lugar hay un archivo de otro usuario (root:root)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(readBytes(folder / "f.txt"), kBroken);
  EXPECT_EQ(readBytes(folder / "f.txt.bak"), "de root");
  EXPECT_EQ(folder.names(), "f.txt f.txt.bak");
}

TEST(RevisarPosix, NoPermissionIsStatusTwo) {
  const auto user = asAnOrdinaryUser();
  if (!user) GTEST_SKIP() << "running as root, and nobody cannot run the program";
  const std::vector<std::string>& as = *user;
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  fs::permissions(folder / "f.txt", fs::perms::none);
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_read |
                                     fs::perms::others_exec);
  const ProgramRun run = runFrases({"revisar", (folder / "f.txt").string()}, "", as);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no hay permiso para leerlo; la ventana muestra \"Error Desconocido\""),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace frases::testing
