/*
 * Converts between client and window sizes at a given resolution, preferring the per-DPI calls of
 * user32 and falling back where they are absent or fail.
 */
#include "win32/window_frame.h"

namespace rt::win32 {
namespace {

// Looked up by name: older systems do not have them.
template <class Function>
Function user32Function(const char* name) {
  HMODULE user32 = GetModuleHandle(TEXT("user32.dll"));
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

}  // namespace

RECT windowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
  using ForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto forDpi = user32Function<ForDpi>("AdjustWindowRectExForDpi");
  RECT r = client;
  if (!forDpi || !forDpi(&r, style, FALSE, exStyle, dpi)) {
    // Starts again from the client rectangle, whatever the failed call left in r.
    r = client;
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  }
  return r;
}

int frameHeight(DWORD style, DWORD exStyle, UINT dpi) {
  // Around an empty client area only the frame is left: a top of -31 and a bottom of 8 make 39. No
  // menu bar is counted.
  const RECT r = windowRectFor(RECT{0, 0, 0, 0}, style, exStyle, dpi);
  return static_cast<int>(r.bottom - r.top);
}

UINT dpiOfWindow(HWND hwnd, UINT fallback) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto getDpi = user32Function<GetDpi>("GetDpiForWindow");
  // Zero covers a missing function, a null window and a failed call alike.
  const UINT dpi = getDpi && hwnd ? getDpi(hwnd) : 0;
  return dpi ? dpi : fallback;
}

}  // namespace rt::win32
