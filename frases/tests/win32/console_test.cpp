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

// Runs the program in a console of the test's own, fresh, and gives what its screen shows.
std::wstring shownOnConsole(const std::wstring& arguments, DWORD& status) {
  FreeConsole();
  AllocConsole();
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return L"(no console)";
  CloseHandle(console);
  std::wstring line = L"\"" + programPath() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Without inherited handles the program writes to the console it shares with this test.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return L"(not started)";
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return screenText();
}

// A saying in Windows-1252 and one in UTF-8, a file's name with accents: each shown as the
// characters it is, on standard output and on standard error alike; control characters
// shown as "^[" and the like.
TEST(Console, ShowsTextAndNamesWithTheirAccents) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", "$\r\n1\r\n*\r\n1\r\nA\xF1o nuevo, l\xEDnea nueva.\r\n*\r\n");
  writeBytes(folder / "fortunes", "El a\xC3\xB1o que viene\n%\n");
  writeBytes(folder / "esc.txt", "$\r\n1\r\n*\r\n1\r\n\x1B[2Jborrado\r\n*\r\n");
  const std::wstring missing = (folder.path() / L"all\u00ED.txt").wstring();
  struct Case {
    std::wstring arguments;
    DWORD status;
    std::wstring shows;
  };
  const Case cases[] = {
      {L"mostrar \"" + (folder / "f.txt").wstring() + L"\"", 0, L"A\u00F1o nuevo, l\u00EDnea nueva."},
      {L"importar \"" + (folder / "fortunes").wstring() + L"\"", 0, L"El a\u00F1o que viene"},
      {L"revisar \"" + missing + L"\"", 2, missing + L": error: el archivo no existe"},
      // A file's escape sequence cannot drive the console.
      {L"mostrar \"" + (folder / "esc.txt").wstring() + L"\"", 0, L"^[[2Jborrado"},
  };
  for (const Case& c : cases) {
    DWORD status = 99;
    std::wstring shown = shownOnConsole(c.arguments, status);
    std::erase(shown, L'\n');  // a long line wraps at the console's width
    EXPECT_EQ(status, c.status) << std::string(shown.begin(), shown.end());
    EXPECT_NE(shown.find(c.shows), std::wstring::npos) << std::string(shown.begin(), shown.end());
  }
}

}  // namespace
}  // namespace frases::testing
