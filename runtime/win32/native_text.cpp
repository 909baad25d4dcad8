#include "encoding.h"
#include "win32/windows_api.h"

namespace rt::win32 {
namespace {

#if VZ_NARROW_TEXT
// A character that the code page lacks becomes its default character ("?"), which shows
// that something could not be shown; the system's look-alikes ("l" for "ł", "8" for "∞")
// would change the text without a sign. Code pages that take no flags (UTF-8 as the ANSI
// code page) have every character anyway.
std::string utf16ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  int needed = WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    needed = WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, nullptr, nullptr);
  }
  std::string out(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
  if (needed > 0)
    WideCharToMultiByte(CP_ACP, flags, wide, length, out.data(), needed, nullptr, nullptr);
  return out;
}
#endif

}  // namespace

NativeString toNative(TextView text) {
#if VZ_NARROW_TEXT
  return utf16ToAnsi(displayText(text));
#else
  return NativeString(text.begin(), text.end());
#endif
}

NativeString nativeFromUtf8(std::string_view utf8) { return toNative(textFromUtf8(utf8)); }

Text fromNative(const TCHAR* text, std::size_t length) {
#if VZ_NARROW_TEXT
  if (length == 0) return {};
  const int n = static_cast<int>(length);
  const int needed = MultiByteToWideChar(CP_ACP, 0, text, n, nullptr, 0);
  std::u16string wide(static_cast<std::size_t>(needed > 0 ? needed : 0), u'\0');
  if (needed > 0)
    MultiByteToWideChar(CP_ACP, 0, text, n, reinterpret_cast<wchar_t*>(wide.data()), needed);
  return textFromUtf8(encoding::utf16ToUtf8(wide));
#else
  return Text(reinterpret_cast<const char16_t*>(text), length);
#endif
}

char32_t characterFromNative(TCHAR c) {
#if VZ_NARROW_TEXT
  wchar_t wide = 0;
  return MultiByteToWideChar(CP_ACP, 0, &c, 1, &wide, 1) == 1 ? static_cast<char32_t>(wide) : 0;
#else
  return static_cast<char32_t>(c);
#endif
}

}  // namespace rt::win32
