// The standard streams on Windows: a console gets the texts as UTF-16 characters, a pipe or
// a file gets their UTF-8 bytes.
#include "console.h"

#include "text.h"
#include "win32/wide_path.h"

namespace frases {
namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

void writeBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!WriteFile(handle, bytes.data(), size, &wrote, nullptr) || wrote == 0) return;
    bytes.remove_prefix(wrote);
  }
}

void writeText(DWORD which, std::string_view utf8) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  if (!isConsole(handle)) {
    writeBytes(handle, utf8);
    return;
  }
  const std::wstring wide = wideFrom(utf8);
  DWORD wrote = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &wrote, nullptr);
}

}  // namespace

void writeOut(std::string_view utf8) { writeText(STD_OUTPUT_HANDLE, utf8); }

void writeErr(std::string_view utf8) { writeText(STD_ERROR_HANDLE, utf8); }

void writeOutBytes(std::string_view bytes) {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (isConsole(handle))
    writeOut(rt::displayUtf8(rt::Text(bytes)));  // shown as the window would read it
  else
    writeBytes(handle, bytes);
}

std::string_view platformLineEnd() { return "\r\n"; }

std::string readAllInput() {
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  std::string all;
  if (isConsole(handle)) {
    std::wstring typed;
    wchar_t buffer[4096];
    for (DWORD got = 0; ReadConsoleW(handle, buffer, 4096, &got, nullptr) && got > 0;) {
      std::wstring_view chunk(buffer, got);
      const auto end = chunk.find(L'\x1A');  // Ctrl+Z ends the input
      typed += chunk.substr(0, end);
      if (end != std::wstring_view::npos) break;
    }
    return utf8From(typed);
  }
  char buffer[65536];
  for (DWORD got = 0; ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    all.append(buffer, got);
  return all;
}

}  // namespace frases
