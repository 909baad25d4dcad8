// The safe write on Windows: ReplaceFile failing halfway leaves the old file in its place,
// a read-only file is refused, and what a killed run left beside the file the next run
// deletes.
#include <gtest/gtest.h>

#include <windows.h>

#include "fixture_files.h"
#include "recount.h"
#include "safe_write.h"

namespace frases::testing {
namespace {

const std::string kBroken = "$\r\n5\r\n*\r\n1\r\nuno\r\n*\r\n2\r\ndos\r\n";

TEST(SafeWriteWin32, AReplaceFailedHalfwayPutsTheOldFileBack) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  setHalfwayReplaceForTesting(true);
  const CommandResult result = recountFile({(folder / "f.txt").string(), "f.txt"}, false);
  setHalfwayReplaceForTesting(false);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("no se puede reemplazar"), std::string::npos) << result.err;
  EXPECT_EQ(readBytes(folder / "f.txt"), kBroken);
  EXPECT_EQ(folder.names(), "f.txt");
}

// As an editor does, a read-only file is refused, and nothing changes.
TEST(SafeWriteWin32, RefusesAReadOnlyFile) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  const std::wstring path = (folder / "f.txt").wstring();
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  const CommandResult result = recountFile({(folder / "f.txt").string(), "f.txt"}, false);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("no tiene permiso para escribir en"), std::string::npos) << result.err;
  EXPECT_EQ(readBytes(folder / "f.txt"), kBroken);
  EXPECT_EQ(folder.names(), "f.txt");
}

TEST(SafeWriteWin32, DeletesOnlyItsOwnStaleTemporaryFiles) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  for (const char* name : {"~f.txt.123.tmp", "~f.txt.x.tmp", "~g.txt.123.tmp", "~f.txt.456.tmp"})
    writeBytes(folder / name, "viejo");
  // One that a run holds open.
  const HANDLE inUse = CreateFileW((folder / "~f.txt.456.tmp").wstring().c_str(), GENERIC_WRITE,
                                   FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
  EXPECT_EQ(recountFile({(folder / "f.txt").string(), "f.txt"}, false).status, 0);
  EXPECT_EQ(folder.names(), "f.txt f.txt.bak ~f.txt.123.tmp ~f.txt.456.tmp ~f.txt.x.tmp ~g.txt.123.tmp");
  setStaleAgeForTesting(0);
  writeBytes(folder / "f.txt", kBroken);
  EXPECT_EQ(recountFile({(folder / "f.txt").string(), "f.txt"}, false).status, 0);
  setStaleAgeForTesting(60);
  CloseHandle(inUse);
  EXPECT_EQ(folder.names(), "f.txt f.txt.bak ~f.txt.456.tmp ~f.txt.x.tmp ~g.txt.123.tmp");
}

}  // namespace
}  // namespace frases::testing
