// What of an item a list box can show: the characters that its width holds.
#pragma once

#include "win32/windows_api.h"

namespace rt::win32 {

// The item up to the list's right edge, and the characters that the edge cuts. The list
// control keeps the item; the native list box keeps only this, as it shows no more.
NativeString shownPartOf(HWND list, NativeString item);

}  // namespace rt::win32
