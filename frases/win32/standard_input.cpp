// Standard input on Windows: a console's typing as UTF-8, up to Ctrl+Z; a pipe's or a
// file's bytes as they are.
#include <memory>

#include "saying_input.h"
#include "win32/wide_path.h"

namespace frases {
namespace {

[[noreturn]] void fail(DWORD error) {
  throw InputError("error " + std::to_string(error) + " de Windows");
}

class ConsoleInput {
 public:
  explicit ConsoleInput(HANDLE handle) : handle_(handle) {}

  std::size_t operator()(char* buffer, std::size_t size) {
    while (pending_.empty() && !ended_) typeMore();
    const std::size_t given = std::min(size, pending_.size());
    pending_.copy(buffer, given);
    pending_.erase(0, given);
    return given;
  }

 private:
  void typeMore() {
    wchar_t typed[4096];
    DWORD got = 0;
    if (!ReadConsoleW(handle_, typed, 4096, &got, nullptr)) fail(GetLastError());
    std::wstring_view chunk(typed, got);
    const auto end = chunk.find(L'\x1A');  // Ctrl+Z ends the input
    if (end != std::wstring_view::npos || got == 0) ended_ = true;
    chunk = chunk.substr(0, end);
    std::wstring text = highSurrogate_ + std::wstring(chunk);
    highSurrogate_.clear();
    // A character in two halves may come in two reads: its first half waits for the second.
    if (!ended_ && !text.empty() && text.back() >= 0xD800 && text.back() < 0xDC00) {
      highSurrogate_ = text.back();
      text.pop_back();
    }
    pending_ += utf8From(text);
  }

  HANDLE handle_;
  std::string pending_;
  std::wstring highSurrogate_;
  bool ended_ = false;
};

}  // namespace

ByteSource standardInput() {
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode))
    return ConsoleInput(handle);
  return [handle](char* buffer, std::size_t size) -> std::size_t {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return 0;  // no input at all
    DWORD got = 0;
    if (ReadFile(handle, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20)), &got,
                 nullptr))
      return got;
    const DWORD error = GetLastError();
    // The writing end of a pipe closed: the input's end, not a failure.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    fail(error);
  };
}

}  // namespace frases
