// The standard streams on Windows: a console gets the texts as UTF-16 characters, a pipe or
// a file gets their UTF-8 bytes.
#include "console.h"

#include <cstdlib>

#include "commands.h"
#include "host_system.h"
#include "text.h"
#include "win32/wide_path.h"

#include <shellapi.h>  // after windows.h, which wide_path.h brings

namespace frases {
namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// A reader that went away is a closed pipe, which ends the program quietly, as SIGPIPE does
// elsewhere; any other failure is told.
[[noreturn]] void writeFailed(DWORD code) {
  if (code != ERROR_BROKEN_PIPE && code != ERROR_NO_DATA)
    writeErr("vavize-frases: error de escritura: " + systemReason(static_cast<int>(code)) + "\n");
  std::_Exit(kCannot);
}

// Standard error's failures cannot be told anywhere: they are let be.
void writeBytes(HANDLE handle, std::string_view bytes, bool checked) {
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!WriteFile(handle, bytes.data(), size, &wrote, nullptr) || wrote == 0) {
      if (checked) writeFailed(GetLastError());
      return;
    }
    bytes.remove_prefix(wrote);
  }
}

void writeText(DWORD which, std::string_view utf8) {
  const bool checked = which == STD_OUTPUT_HANDLE;
  if (utf8.empty()) return;
  const HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    if (checked) writeFailed(ERROR_INVALID_HANDLE);
    return;
  }
  if (!isConsole(handle)) {
    writeBytes(handle, utf8, checked);
    return;
  }
  const std::wstring wide = wideFrom(utf8);
  DWORD wrote = 0;
  if (!WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &wrote, nullptr) &&
      checked)
    writeFailed(GetLastError());
}

}  // namespace

std::vector<std::string> commandLine(int, char**) {
  // The C runtime's argv has passed through the ANSI code page; the UTF-16 line has not.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(utf8From(wide[i]));
  LocalFree(wide);
  return args;
}

void useSystemLanguage() {}  // Windows gives its messages in the user's language already

void writeOut(std::string_view utf8) { writeText(STD_OUTPUT_HANDLE, utf8); }

void writeErr(std::string_view utf8) { writeText(STD_ERROR_HANDLE, utf8); }

void writeOutBytes(std::string_view bytes) {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (isConsole(handle))
    writeOut(rt::displayUtf8(rt::Text(bytes)));  // shown as the window would read it
  else if (!bytes.empty())
    writeBytes(handle, bytes, true);
}

// Every write went straight to the system, and was checked there.
int finishOutput(int status) { return status; }

bool outputIsTerminal() { return isConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

std::string_view platformLineEnd() { return "\r\n"; }
}  // namespace frases
