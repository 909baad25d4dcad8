/*
 * Answers questions about paths and system error codes through the Windows API, turning UTF-8
 * names into UTF-16 for the calls and the system's messages back into UTF-8.
 */
#include "host_system.h"

#include "errors.h"
#include "win32/wide_path.h"

namespace frases {

// The colon counts too, as in "c:f.txt", where the name follows the drive directly.
bool isPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

bool pathExists(const std::string& hostPath) {
  return GetFileAttributesW(wideFrom(hostPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string systemReason(int code) {
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason(text ? text : L"", size);
  LocalFree(text);
  // System messages usually end in a full stop and a line end, which would break the sentence they
  // are put into.
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                             reason.back() == L' ' || reason.back() == L'.'))
    reason.pop_back();
  return reason.empty() ? "error " + std::to_string(code) : utf8From(reason);
}

bool systemCodeMeans(int code, int errorNumber) {
  switch (errorNumber) {
    case rt::err::kFileNotFound:
      return code == ERROR_FILE_NOT_FOUND;
    case rt::err::kPathNotFound:
      return code == ERROR_PATH_NOT_FOUND;
    case rt::err::kPermissionDenied:
      // A file that another program holds open counts as permission denied too.
      return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
    case rt::err::kPathFileAccess:
      return code == ERROR_DIRECTORY;
    default:
      return false;
  }
}

}  // namespace frases
