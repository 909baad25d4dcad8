// Paths and texts between the program's UTF-8 and the W functions of Windows.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "encoding.h"

namespace frases {

inline std::wstring wideFrom(std::string_view utf8) {
  const std::u16string text = rt::encoding::bytesToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

inline std::string utf8From(std::wstring_view wide) {
  return rt::encoding::utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace frases
