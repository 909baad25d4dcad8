// Files on Windows, under Wine: the path as it stands, the error number of each way that
// opening fails, and nothing but a disk file is read, without waiting on anything else.
#include <gtest/gtest.h>

#include <filesystem>

#include "errors.h"
#include "os_file.h"
#include "testing/test_support.h"
#include "win32/windows_api.h"

namespace {

namespace fs = std::filesystem;

// The file is local to the lambda, so the call hands back only the error number, not an open file.
int openError(rt::TextView path) {
  return rt::testing::errorRaisedBy([path] { rt::OsFile file = rt::OsFile::open(path); });
}

class WindowsFiles : public rt::testing::RuntimeTest {};

TEST_F(WindowsFiles, OpeningFailsWithTheNumberOfItsCause) {
  // The rows need d:\vavize to exist without vavize.txt in it, and neither d:\nada nor a drive q:
  // to exist.
  const struct {
    const char* what;
    rt::TextView path;
    int number;
  } cases[] = {
      {"no such file", VZ_T("d:\\vavize\\vavize.txt"), rt::err::kFileNotFound},
      {"no such folder", VZ_T("d:\\nada\\vavize.txt"), rt::err::kPathNotFound},
      {"no such drive", VZ_T("q:\\vavize\\vavize.txt"), rt::err::kPathNotFound},
      {"a folder", VZ_T("d:\\vavize"), rt::err::kPathFileAccess},
      {"a device", VZ_T("NUL"), rt::err::kPathFileAccess},
      {"a device in a folder", VZ_T("d:\\vavize\\con"), rt::err::kPathFileAccess},
      {"a pipe", VZ_T("\\\\.\\pipe\\vavize-prueba"), rt::err::kPathFileAccess},
      {"a file held without sharing", VZ_T("d:\\vavize\\bloqueado.txt"),
       rt::err::kPermissionDenied},
  };
  // Without the folder, the first row would fail for its path instead of its file. A folder
  // already there is no error.
  fs::create_directories("d:/vavize");
  // A pipe with a server that never writes: reading it would wait forever.
  HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\vavize-prueba", PIPE_ACCESS_OUTBOUND,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  // Share mode 0 makes every other open fail while this handle lives, so both handles are closed
  // only after the loop.
  HANDLE held = CreateFileW(L"d:\\vavize\\bloqueado.txt", GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  for (const auto& c : cases) EXPECT_EQ(openError(c.path), c.number) << c.what;
  CloseHandle(held);
  CloseHandle(pipe);
}

TEST_F(WindowsFiles, AFileIsReadWhileOthersWriteRenameOrDeleteIt) {
  rt::testing::writePhraseFile("$\n1\n*\nx\ny\n*\n");
  // Opening a read-only file for writing is refused, so the open below passes only if it asks for
  // no write access.
  SetFileAttributesW(L"d:\\vavize\\vavize.txt", FILE_ATTRIBUTE_READONLY);
  rt::OsFile file = rt::OsFile::open(VZ_T("d:\\vavize\\vavize.txt"));
  HANDLE other = CreateFileW(L"d:\\vavize\\vavize.txt", GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(other, INVALID_HANDLE_VALUE) << "others may open it as well";
  CloseHandle(other);
  char buffer[64];
  // Six lines of one character and a line feed make 12 bytes, under the buffer's 64; the next read
  // gives 0 for the end.
  EXPECT_EQ(file.read(buffer, sizeof buffer), 12u);
  EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);
  // DeleteFileW refuses a file that is still read-only.
  SetFileAttributesW(L"d:\\vavize\\vavize.txt", FILE_ATTRIBUTE_NORMAL);
  // Renaming and deleting both need the handle in `file`, still open, to share deletion.
  EXPECT_TRUE(MoveFileW(L"d:\\vavize\\vavize.txt", L"d:\\vavize\\otro.txt"))
      << "renamed while open";
  EXPECT_TRUE(DeleteFileW(L"d:\\vavize\\otro.txt")) << "deleted while open";
}

}  // namespace
