// The start-up baseline on Windows: the least a Win32 program can show, one window with one
// static text.
#include <windows.h>

namespace {

// Closing the window reaches DefWindowProcW, which destroys it; the resulting WM_DESTROY posts the
// quit message, without which the loop in wWinMain would wait on after the window is gone.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A system colour passed as a brush is its index plus one, so that index 0 differs from a null
  // brush: COLOR_BTNFACE, 15, becomes 16.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BaselineWindow";
  if (!RegisterClassW(&windowClass)) return 1;
  HWND window = CreateWindowExW(0, L"BaselineWindow", L"Baseline", WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 561, 120, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 1;
  CreateWindowExW(0, L"STATIC", L"Vavize Rizi Vidivi", WS_CHILD | WS_VISIBLE, 8, 8, 300, 20,
                  window, nullptr, instance, nullptr);
  ShowWindow(window, show);
  // Sends WM_PAINT straight to windowProc, so the first painting doesn't wait for the loop.
  UpdateWindow(window);
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 on failure; a plain truth test would keep looping on
  // -1.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
