#include "win32/message_box.h"

#include <algorithm>

namespace rt::win32 {
namespace {

constexpr int kTextId = 0xFFFF;  // the box's text, a static control

HHOOK boxHook = nullptr;
HWND boxBeingMade = nullptr;  // the box being made, until its dialog procedure has laid it out
WNDPROC boxProcedure = nullptr;

RECT placeIn(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool isIcon(HWND child) { return (GetWindowLong(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON; }

// Widens the box, its text and the space for them by as much as the text needs on one line,
// moves the buttons up by the lines saved and keeps the box where its middle was.
void keepTextOnOneLine(HWND box) {
  HWND text = GetDlgItem(box, kTextId);
  if (!text) return;
  const int length = GetWindowTextLength(text);
  NativeString shown(static_cast<std::size_t>(std::max(0, length)) + 1, TCHAR(0));
  GetWindowText(text, shown.data(), length + 1);
  shown.resize(static_cast<std::size_t>(std::max(0, length)));

  RECT client{};
  GetClientRect(text, &client);
  HDC dc = GetDC(text);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(text, WM_GETFONT, 0, 0)));
  const UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
  RECT one{0, 0, 0, 0}, wrapped{0, 0, client.right, 0};
  DrawText(dc, shown.c_str(), length, &one, flags | DT_SINGLELINE);
  DrawText(dc, shown.c_str(), length, &wrapped, flags | DT_WORDBREAK);
  SelectObject(dc, before);
  ReleaseDC(text, dc);
  if (wrapped.bottom <= one.bottom && one.right <= client.right) return;  // one line already

  RECT outer{}, work{};
  GetWindowRect(box, &outer);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int grow = std::max(0L, one.right - client.right);
  if ((outer.right - outer.left) + grow > work.right - work.left) return;  // no room: as it is

  // The room that the text took below its first line, beside the icon's height.
  const RECT textPlace = placeIn(box, text);
  LONG iconBottom = 0;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (isIcon(child)) iconBottom = std::max(iconBottom, placeIn(box, child).bottom);
  const LONG oldHeight = textPlace.bottom - textPlace.top;
  const LONG newHeight = std::max(one.bottom, oldHeight - (wrapped.bottom - one.bottom));
  const LONG saved = std::max(0L, std::max(textPlace.bottom, iconBottom) -
                                      std::max(textPlace.top + newHeight, iconBottom));

  SetWindowPos(text, nullptr, 0, 0, (textPlace.right - textPlace.left) + grow, newHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (child == text || isIcon(child)) continue;
    const RECT r = placeIn(box, child);
    SetWindowPos(child, nullptr, r.left + grow / 2, r.top - saved, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const LONG width = (outer.right - outer.left) + grow;
  const LONG height = (outer.bottom - outer.top) - saved;
  const LONG left = std::clamp<LONG>(outer.left - grow / 2, work.left, work.right - width);
  SetWindowPos(box, nullptr, left, outer.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box's own procedure lays it out when it is told to start (WM_INITDIALOG); the
// text is set and measured only then.
LRESULT CALLBACK afterLayout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC original = boxProcedure;
  if (message != WM_INITDIALOG || hwnd != boxBeingMade)
    return CallWindowProc(original, hwnd, message, wParam, lParam);
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  boxBeingMade = nullptr;
  const LRESULT result = CallWindowProc(original, hwnd, message, wParam, lParam);
  keepTextOnOneLine(hwnd);
  return result;
}

LRESULT CALLBACK onBoxEvent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && !boxBeingMade && !boxProcedure) {
    auto made = reinterpret_cast<HWND>(wParam);
    TCHAR cls[16] = {};
    GetClassName(made, cls, 16);
    if (lstrcmp(cls, TEXT("#32770")) == 0) {
      boxBeingMade = made;
      boxProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtr(made, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(afterLayout)));
    }
  }
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

}  // namespace

int messageBoxOnOneLine(HWND owner, const NativeString& text, const NativeString& caption,
                        UINT type) {
  // The box is the thread's own dialog: a hook of this thread sees it made, before it is
  // laid out and shown.
  boxBeingMade = nullptr;
  boxProcedure = nullptr;
  boxHook = SetWindowsHookEx(WH_CBT, onBoxEvent, nullptr, GetCurrentThreadId());
  const int answer = MessageBox(owner, text.c_str(), caption.c_str(), type);
  if (boxHook) UnhookWindowsHookEx(boxHook);
  boxHook = nullptr;
  boxBeingMade = nullptr;
  boxProcedure = nullptr;
  return answer;
}

}  // namespace rt::win32
