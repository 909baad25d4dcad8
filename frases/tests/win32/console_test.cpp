// vavize-frases.exe writing to a console rather than a pipe: the characters arrive as they
// are, accents included, whatever the console's code page.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "fixture_files.h"
#include "run_program.h"

namespace frases::testing {
namespace {

std::wstring programPath() {
  const std::string path = frasesProgramPath();  // ASCII: a build folder's path
  return std::wstring(path.begin(), path.end());
}

// What the console's screen shows, row after row, trailing blanks left out.
std::wstring screenText() {
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  std::wstring all;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()), {0, row},
                                &read);
    line.resize(read);
    line.erase(line.find_last_not_of(L' ') + 1);
    all += line + L"\n";
  }
  CloseHandle(screen);
  return all;
}

TEST(Console, ShowsTheSayingWithItsAccents) {
  // A console of the test's own, whatever it was started with.
  FreeConsole();
  AllocConsole();
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE);
  CloseHandle(console);
  ScratchFolder folder;
  writeBytes(folder / "f.txt", "$\r\n1\r\n*\r\n1\r\nA\xF1o nuevo, l\xEDnea nueva.\r\n*\r\n");
  std::wstring line = L"\"" + programPath() + L"\" mostrar \"" + (folder / "f.txt").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Without inherited handles the program writes to the console it shares with this test.
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(status, 0u);
  const std::wstring shown = screenText();
  EXPECT_NE(shown.find(L"A\u00F1o nuevo, l\u00EDnea nueva."), std::wstring::npos)
      << std::string(shown.begin(), shown.end());
}

}  // namespace
}  // namespace frases::testing
