// How opening and reading fail, by error number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "errors.h"
#include "file_input.h"
#include "phrase_path.h"
#include "testing/test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using rt::testing::phraseFilePath;

// Returns the error number that opening raises, or 0 if it succeeds. A file that did open is
// closed again, so that number 1 is free for the next call.
int openError(rt::TextView path = kTestPath) {
  const int number = rt::testing::errorRaisedBy([path] { rt::openForInput(path, 1); });
  if (number == 0) rt::closeFile(1);
  return number;
}

class OpeningTheFile : public rt::testing::RuntimeTest {};

// The folder has to exist here: without it the failure is a different one, which the next test
// covers.
TEST_F(OpeningTheFile, NoFileAtThePathIs53) {
  fs::create_directories(phraseFilePath().parent_path());
  EXPECT_EQ(openError(), rt::err::kFileNotFound);
}

TEST_F(OpeningTheFile, OtherFailuresAreNeither53Nor62) {
  const auto general = [](int number) {
    return number != 0 && number != rt::err::kFileNotFound && number != rt::err::kInputPastEnd;
  };
  fs::remove_all(phraseFilePath().parent_path());
  EXPECT_TRUE(general(openError())) << "missing folder";
  EXPECT_TRUE(general(openError(VZ_T("q:\\vavize\\vavize.txt")))) << "missing drive";

  // Makes a folder with the phrase file's own name, and its parent with it.
  fs::create_directories(phraseFilePath());
  EXPECT_TRUE(general(openError())) << "a folder at the path";
  fs::remove_all(phraseFilePath());

#ifndef _WIN32
  // A plain open of a FIFO for reading waits until someone opens it for writing. Nobody does here,
  // so a blocking open would hang the test.
  ASSERT_EQ(::mkfifo(phraseFilePath().c_str(), 0600), 0);
  EXPECT_TRUE(general(openError())) << "a FIFO, opened without blocking";
  fs::remove(phraseFilePath());

  if (::geteuid() != 0) {  // root reads whatever the permissions say
    rt::testing::writePhraseFile("$\n1\n");
    fs::permissions(phraseFilePath(), fs::perms::none);
    EXPECT_EQ(openError(), rt::err::kPermissionDenied);
    fs::permissions(phraseFilePath(), fs::perms::owner_all);
  }
  // This device gives bytes without end and would never reach an end of file, so the error has to
  // come from opening it.
  EXPECT_TRUE(general(openError(VZ_T("/dev/zero")))) << "a device";
#endif
}

// The file has 200000 * 7 = 1400000 bytes. One line is read before it is cut to 1000, so the
// reader has already begun when the rest disappears. The loss must show as an I/O error and not
// pass for the normal end of the file.
TEST_F(OpeningTheFile, AFileCutWhileItIsReadIsAnIoError) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "*\nline\n";
  rt::testing::writePhraseFile(bytes);
  rt::openForInput(kTestPath, 1);
  rt::lineInput(1);
  fs::resize_file(phraseFilePath(), 1000);
  // The loop has no exit of its own; only the error ends it.
  const auto readOn = [] {
    while (true) rt::lineInput(1);
  };
  EXPECT_EQ(rt::testing::errorRaisedBy(readOn), rt::err::kDeviceIo);
}

#ifndef _WIN32
// A file under /sys states 4096 bytes and gives fewer: it has not shrunk, so its end is
// a normal end of file.
TEST_F(OpeningTheFile, AFileThatGivesLessThanItsStatedSizeEndsNormally) {
  const fs::path sysFile = "/sys/devices/system/cpu/online";
  std::error_code error;
  // Skips the test where the file is missing or states another size, since the case then does not
  // arise.
  if (fs::file_size(sysFile, error) != 4096) GTEST_SKIP() << "no " << sysFile;
  fs::remove(phraseFilePath());
  fs::create_directories(phraseFilePath().parent_path());
  // The link lets the usual test path lead to the system's file.
  fs::create_symlink(sysFile, phraseFilePath());
  rt::openForInput(kTestPath, 1);
  EXPECT_FALSE(rt::lineInput(1).empty());
  EXPECT_TRUE(rt::endOfFile(1));
  rt::closeFile(1);
}
#endif

// Without write permission, an open that asked for more than reading would fail for an ordinary
// user. The unchanged write time shows that reading to the end and closing wrote nothing.
TEST_F(OpeningTheFile, TheFileIsOpenedReadOnlyAndLeftAsItWas) {
  rt::testing::writePhraseFile("$\n1\n*\nx\ny\n*\n");
  const auto before = fs::last_write_time(phraseFilePath());
  fs::permissions(phraseFilePath(), fs::perms::owner_read);
  rt::openForInput(kTestPath, 1);
  while (!rt::endOfFile(1)) rt::lineInput(1);
  rt::closeFile(1);
  EXPECT_EQ(fs::last_write_time(phraseFilePath()), before);
  // Gives write permission back before TearDown removes the file.
  fs::permissions(phraseFilePath(), fs::perms::owner_all);
}

}  // namespace
