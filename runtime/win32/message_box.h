// The system's message box, with its text kept on one line where the screen has room for
// it: the system breaks lines inside words too (at the backslashes of a path such as
// "d:\vavize\vavize.txt"), so the box is made wider instead.
#pragma once

#include "win32/windows_api.h"

namespace rt::win32 {

int messageBoxOnOneLine(HWND owner, const NativeString& text, const NativeString& caption,
                        UINT type);

}  // namespace rt::win32
