// What the program's windows take from the system: their window class, with the program's
// icon, and their fonts.
#pragma once

#include "forms/layout.h"
#include "win32/windows_api.h"

namespace rt::win32 {

extern const TCHAR kWindowClassName[];

// Registers the window class of the program's windows, once, with this window procedure;
// throws when the system refuses it.
void registerWindowClass(WNDPROC windowProc);

// The font of a layout at a vertical resolution, in the layout's face where it is
// installed, else in the first installed replacement.
HFONT createFont(const forms::FontLayout& layout, double dpiY);

}  // namespace rt::win32
