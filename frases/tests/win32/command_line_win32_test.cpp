// vavize-frases.exe as a script on Windows runs it: names from the UTF-16 command line,
// opened as they are; names and texts on a pipe in UTF-8; a failing output told; the
// Windows line ends of what importar writes.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "fixture_files.h"
#include "run_program.h"

namespace frases::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBroken = "$\r\n5\r\n*\r\n1\r\nuno\r\n*\r\n2\r\ndos\r\n";

std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// "łódź.txt" through the ANSI code page would be "lódz.txt", which is there too.
TEST(NamesWin32, OpenedAsTheUtf16OfTheCommandLine) {
  ScratchFolder folder;
  const fs::path given = folder.path() / L"\u0142\u00F3d\u017A.txt";
  const fs::path other = folder.path() / L"l\u00F3dz.txt";
  writeBytes(given, kBroken);
  writeBytes(other, kBroken);
  const ProgramRun check = runFrases({"revisar", utf8(given)});
  EXPECT_EQ(check.status, 1);
  // The name on a pipe in UTF-8, as the rest of the text.
  EXPECT_NE(check.out.find(utf8(given) + ":2: error: se declaran 5 entradas"), std::string::npos)
      << check.out;
  const ProgramRun run = runFrases({"recontar", utf8(given)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(readBytes(given), kBroken);
  EXPECT_EQ(readBytes(other), kBroken);
  EXPECT_TRUE(fs::exists(folder.path() / L"\u0142\u00F3d\u017A.txt.bak"));
  EXPECT_FALSE(fs::exists(folder.path() / L"l\u00F3dz.txt.bak"));
  const ProgramRun missing = runFrases({"mostrar", utf8(folder.path() / L"all\u00ED.txt")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err.rfind(utf8(folder.path() / L"all\u00ED.txt") + ": error: el archivo no existe", 0),
            0u)
      << missing.err;
}

TEST(ImportarWin32, WritesWindowsLineEnds) {
  ScratchFolder folder;
  writeBytes(folder / "f", "Uno\n%\nDos\nl\xC3\xADneas\n");
  const ProgramRun run = runFrases({"importar", utf8(folder / "f")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Frases importadas por vavize-frases de: f\r\n$\r\n2\r\n*\r\nf\r\nUno\r\n*\r\nf\r\n"
                     "Dos\r\nl\xC3\xADneas\r\n*\r\n");
}

// Standard output on a full disk (Wine's view of /dev/full): status 2 and the reason.
TEST(OutputWin32, AFailedWriteIsStatusTwo) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE full = CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr);
  if (full == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no /dev/full: not under Wine";
  HANDLE errRead, errWrite;
  ASSERT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 0));
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  for (const char* arguments : {"--version", "--help", "importar --help"}) {
    SCOPED_TRACE(arguments);
    std::string line = "\"" + frasesProgramPath() + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = full;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_EQ(status, 2u);
    char buffer[4096];
    DWORD got = 0;
    DWORD available = 0;
    std::string err;
    if (PeekNamedPipe(errRead, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
        ReadFile(errRead, buffer, sizeof buffer, &got, nullptr))
      err.assign(buffer, got);
    EXPECT_EQ(err.rfind("vavize-frases: error de escritura: ", 0), 0u) << err;
  }
  CloseHandle(errWrite);
  CloseHandle(errRead);
  CloseHandle(full);
}

}  // namespace
}  // namespace frases::testing
