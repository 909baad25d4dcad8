// The frame that the system draws around a window's client area (title bar and borders),
// at the window's resolution, as Windows 10 and 11 draw it as well as the classic frame.
#pragma once

#include "win32/windows_api.h"

namespace rt::win32 {

// The window's rectangle for a client rectangle: AdjustWindowRectExForDpi where the
// system has it (Windows 10 1607 and later), else AdjustWindowRectEx.
RECT windowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi);

// The frame's height, top and bottom together.
int frameHeight(DWORD style, DWORD exStyle, UINT dpi);

// The window's resolution: GetDpiForWindow where the system has it, else `fallback`.
UINT dpiOfWindow(HWND hwnd, UINT fallback);

}  // namespace rt::win32
