// Starts one of the two programs as a user would, watches what it shows on screen, answers
// its message boxes with OK, and checks how it ends. Run under Wine with drive D: mapped to
// an empty folder:
//   program_under_wine PROGRAM.exe ends-by-itself PHRASE_FILE
//   program_under_wine PROGRAM.exe no-phrase-file
// Exit status 0 when everything was as expected; what was seen is printed either way.
#ifndef UNICODE
#define UNICODE 1
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::wstring kTitle = L"Vavize Rizi Vidivi";
const std::wstring kNotFound =
    L"No se pudo encontrar el archivo \"d:\\vavize\\vavize.txt\"";
// Only keeps a broken program from holding the test forever; the program ends by itself
// after about ten seconds.
constexpr DWORD kGiveUpMs = 90000;

int failures = 0;

void check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

std::string utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
  return out;
}

// A path given by the test as Wine's host sees it (/…) becomes a Windows path.
std::wstring windowsPath(const char* arg) {
  using ToDos = LPWSTR(CDECL*)(LPCSTR);
  if (arg[0] == '/') {
    if (auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")))) {
      if (LPWSTR dos = toDos(arg)) {
        std::wstring path = dos;
        HeapFree(GetProcessHeap(), 0, dos);
        return path;
      }
    }
  }
  const int n = MultiByteToWideChar(CP_UTF8, 0, arg, -1, nullptr, 0);
  std::wstring path(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, arg, -1, path.data(), n);
  return path;
}

std::wstring textOf(HWND hwnd) {
  wchar_t buffer[1024] = {};
  // WM_GETTEXT reaches into the other process, where GetWindowText would not.
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                      5000, nullptr);
  return buffer;
}

std::wstring classOf(HWND hwnd) {
  wchar_t buffer[64] = {};
  GetClassNameW(hwnd, buffer, 64);
  return buffer;
}

// The program's visible top-level windows: its window and its message boxes ("#32770").
struct OnScreen {
  DWORD process;
  std::vector<HWND> windows, boxes;
};

BOOL CALLBACK noteWindow(HWND hwnd, LPARAM param) {
  auto& seen = *reinterpret_cast<OnScreen*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != seen.process || !IsWindowVisible(hwnd)) return TRUE;
  (classOf(hwnd) == L"#32770" ? seen.boxes : seen.windows).push_back(hwnd);
  return TRUE;
}

OnScreen onScreen(DWORD process) {
  OnScreen seen{process, {}, {}};
  EnumWindows(noteWindow, reinterpret_cast<LPARAM>(&seen));
  return seen;
}

struct Box {
  std::wstring caption, text;
  int buttons = 0;
};

BOOL CALLBACK countButton(HWND child, LPARAM param) {
  if (classOf(child) == L"Button" && IsWindowVisible(child)) ++*reinterpret_cast<int*>(param);
  return TRUE;
}

// Reads a message box and answers it with OK.
Box answer(HWND box) {
  Box seen{textOf(box), {}, 0};
  seen.text = textOf(GetDlgItem(box, 0xFFFF));
  EnumChildWindows(box, countButton, reinterpret_cast<LPARAM>(&seen.buttons));
  std::printf("message box \"%s\": %s\n", utf8(seen.caption).c_str(), utf8(seen.text).c_str());
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return seen;
}

PROCESS_INFORMATION start(const std::wstring& program) {
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &started)) {
    std::printf("FAILED: cannot start %s (error %lu)\n", utf8(program).c_str(), GetLastError());
    std::exit(1);
  }
  return started;
}

DWORD endOf(const PROCESS_INFORMATION& started) {
  if (WaitForSingleObject(started.hProcess, kGiveUpMs) != WAIT_OBJECT_0) {
    check(false, "the program ends");
    TerminateProcess(started.hProcess, 99);
    WaitForSingleObject(started.hProcess, INFINITE);
  }
  DWORD status = 0;
  GetExitCodeProcess(started.hProcess, &status);
  std::printf("exit status %lu\n", status);
  return status;
}

// With the phrase file on D:, the window shows and the countdown ends the program.
void endsByItself(const std::wstring& program, const std::wstring& phraseFile) {
  CreateDirectoryW(L"d:\\vavize", nullptr);
  if (!CopyFileW(phraseFile.c_str(), L"d:\\vavize\\vavize.txt", FALSE)) {
    std::printf("FAILED: cannot put the phrase file on D: (error %lu)\n", GetLastError());
    std::exit(1);
  }
  const PROCESS_INFORMATION started = start(program);
  std::wstring caption;
  std::vector<Box> boxes;
  const DWORD since = GetTickCount();
  while (WaitForSingleObject(started.hProcess, 20) == WAIT_TIMEOUT &&
         GetTickCount() - since < kGiveUpMs) {
    const OnScreen seen = onScreen(started.dwProcessId);
    if (caption.empty() && !seen.windows.empty()) caption = textOf(seen.windows.front());
    for (HWND box : seen.boxes) boxes.push_back(answer(box));
  }
  const DWORD status = endOf(started);
  std::printf("window \"%s\"\n", utf8(caption).c_str());
  check(caption == kTitle, "the window appears with its caption");
  check(boxes.empty(), "no message box");
  check(status == 0, "it ends by itself with status 0");
}

// Without the phrase file, only the file-not-found box shows; after OK the program ends
// with a status other than 0.
void noPhraseFile(const std::wstring& program) {
  CreateDirectoryW(L"d:\\vavize", nullptr);  // the folder is there, the file is not
  DeleteFileW(L"d:\\vavize\\vavize.txt");
  const PROCESS_INFORMATION started = start(program);
  OnScreen seen{};
  const DWORD since = GetTickCount();
  while (WaitForSingleObject(started.hProcess, 20) == WAIT_TIMEOUT &&
         GetTickCount() - since < kGiveUpMs) {
    seen = onScreen(started.dwProcessId);
    if (!seen.boxes.empty()) break;
  }
  check(seen.boxes.size() == 1, "one message box appears");
  if (seen.boxes.empty()) {
    endOf(started);
    return;
  }
  check(seen.windows.empty(), "the window is not shown");
  const Box box = answer(seen.boxes.front());
  check(box.caption == kTitle, "the box is captioned with the program's title");
  check(box.text == kNotFound, "it is the file-not-found report");
  check(box.buttons == 1, "it has one button");
  const DWORD status = endOf(started);
  check(status != 0, "after OK the program ends with a status other than 0");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 2 ? argv[2] : "";
  if (what == "ends-by-itself" && argc == 4) {
    endsByItself(windowsPath(argv[1]), windowsPath(argv[3]));
  } else if (what == "no-phrase-file" && argc == 3) {
    noPhraseFile(windowsPath(argv[1]));
  } else {
    std::fprintf(stderr,
                 "usage: %s PROGRAM.exe ends-by-itself PHRASE_FILE\n"
                 "       %s PROGRAM.exe no-phrase-file\n",
                 argv[0], argv[0]);
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
