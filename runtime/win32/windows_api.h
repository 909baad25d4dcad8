// The Win32 API as each build uses it: the wide build calls the W functions, the narrow
// build (VAVIZE16) the A functions. The generic names (CreateWindowEx, MessageBox, LOGFONT,
// TCHAR) stand for the one or the other, and text goes to and from them as NativeString.
#pragma once

#include "text.h"

#if VZ_NARROW_TEXT
#undef UNICODE
#undef _UNICODE
#else
#ifndef UNICODE
#define UNICODE 1
#endif
#ifndef _UNICODE
#define _UNICODE 1
#endif
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace rt::win32 {

using NativeString = std::basic_string<TCHAR>;

// Text as the window system takes it: the wide build's UTF-16 as it is; the narrow build's
// bytes as the characters they stand for, in the ANSI code page.
NativeString toNative(TextView text);
// The program's UTF-8 data (layouts, face names) the same way.
NativeString nativeFromUtf8(std::string_view utf8);
// Back from the window system: what a user typed.
Text fromNative(const TCHAR* text, std::size_t length);
// One typed character (WM_CHAR, WM_SYSCHAR) as the Unicode character it stands for.
char32_t characterFromNative(TCHAR c);

// The system refused a call: nothing may be built on what it did not make.
[[noreturn]] inline void throwLastError(const char* call) {
  throw std::runtime_error(std::string(call) + " failed with error " +
                           std::to_string(GetLastError()));
}

}  // namespace rt::win32
