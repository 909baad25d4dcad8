// recontar on a POSIX host: permissions kept, a symbolic link followed and kept, and a
// folder that cannot be written to.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>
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

// On a file system without hard links (FAT, some network shares) the backup is a copy.
TEST(SafeWritePosix, BackupIsACopyWithoutHardLinks) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  fs::permissions(folder / "f.txt", fs::perms::owner_read | fs::perms::owner_write);
  setHardLinksForTesting(false);
  const CommandResult result = recountFile({(folder / "f.txt").string(), "f.txt"}, false);
  setHardLinksForTesting(true);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readBytes(folder / "f.txt"), "$\n2\n*\n1\nuno\n*\n2\ndos\n*\n");
  EXPECT_EQ(readBytes(folder / "f.txt.bak"), kBroken);
  EXPECT_EQ(fs::status(folder / "f.txt.bak").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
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
