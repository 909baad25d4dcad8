#include "win32/win32_window.h"

#include <algorithm>

#include "forms/client_height.h"
#include "win32/list_item_fit.h"
#include "win32/window_frame.h"
#include "win32/window_class_and_fonts.h"

namespace rt::win32 {
namespace {

using forms::ControlKind;

// A fixed frame: the program sets the height itself and handles no resizing.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

std::vector<Win32Window*>& windows() {
  static std::vector<Win32Window*> live;
  return live;
}

}  // namespace

const std::vector<Win32Window*>& liveWindows() { return windows(); }

// --- Controls

Win32ControlPeer::Win32ControlPeer(Win32Window& window, forms::Control& control, HWND hwnd)
    : window_(window), control_(control), hwnd_(hwnd) {}

void Win32ControlPeer::setVisible(bool /*visible*/) {
  if (hwnd_) window_.applyCoverage();
}

void Win32ControlPeer::setEnabled(bool enabled) {
  if (control_.layout().kind == ControlKind::Timer) {
    // A timer that already runs goes on with its interval.
    if (enabled && !timerRunning_) {
      window_.startTimer(control_.index(), control_.layout().intervalMs);
      timerRunning_ = true;
    } else if (!enabled && timerRunning_) {
      window_.stopTimer(control_.index());
      timerRunning_ = false;
    }
    return;
  }
  if (hwnd_) EnableWindow(hwnd_, enabled);
}

void Win32ControlPeer::setText(TextView text) {
  if (!hwnd_) return;
  settingText_ = true;
  SetWindowText(hwnd_, toNative(text).c_str());
  settingText_ = false;
}

void Win32ControlPeer::setHeight(int twips) {
  if (!hwnd_) return;
  RECT r{};
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, std::max(0, window_.pixelsY(twips)),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32ControlPeer::clearItems() {
  if (!hwnd_ || control_.layout().kind != ControlKind::ListBox) return;
  SendMessage(hwnd_, LB_RESETCONTENT, 0, 0);
  window_.listChanged(control_.index());
}

void Win32ControlPeer::addItem(TextView item) {
  if (!hwnd_ || control_.layout().kind != ControlKind::ListBox) return;
  SendMessage(hwnd_, LB_ADDSTRING, 0,
              reinterpret_cast<LPARAM>(shownPartOf(hwnd_, toNative(item)).c_str()));
  window_.listChanged(control_.index());
}

// --- The window

Win32Window::Win32Window(forms::Form& form) : form_(form), defaultIndex_(npos) {
  registerWindowClass(windowProc);
  HDC screen = GetDC(nullptr);
  dpiX_ = GetDeviceCaps(screen, LOGPIXELSX);
  dpiY_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);

  // The layout places the client area; the frame goes around it.
  const forms::Place& area = form.layout().clientArea;
  const RECT r = windowRectFor(
      RECT{pixelsX(area.left), pixelsY(area.top), pixelsX(area.left) + pixelsX(area.width),
           pixelsY(area.top) + pixelsY(area.height)},
      kWindowStyle, kWindowExStyle, static_cast<UINT>(dpiY_));
  CreateWindowEx(kWindowExStyle, kWindowClassName, toNative(form.caption()).c_str(), kWindowStyle,
                 r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                 GetModuleHandle(nullptr), this);  // WM_NCCREATE sets hwnd_
  if (!hwnd_) throwLastError("CreateWindowEx");
  try {
    SendMessage(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(form.layout().font)), FALSE);
    createControls();
  } catch (...) {
    release();
    throw;
  }
  arrangeStacking();
  applyCoverage();
  nameControlsAfterTheirLabels();
  // Access keys are drawn underlined, and the focus is drawn, from the start; the system
  // would otherwise hide both until a key is pressed.
  SendMessage(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
  windows().push_back(this);
}

Win32Window::~Win32Window() {
  auto& live = windows();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  release();
}

void Win32Window::release() {
  if (hwnd_) DestroyWindow(hwnd_);
  for (auto& [layout, font] : fonts_) DeleteObject(font);
  fonts_.clear();
}

HFONT Win32Window::fontFor(const forms::FontLayout& layout) {
  for (auto& [known, font] : fonts_)
    if (known == &layout) return font;
  fonts_.emplace_back(&layout, createFont(layout, dpiY_));
  return fonts_.back().second;
}

void Win32Window::createControls() {
  HINSTANCE instance = GetModuleHandle(nullptr);
  for (std::size_t i = 0; i < form_.controlCount(); ++i) {
    forms::Control& control = form_.control(i);
    const forms::ControlLayout& layout = control.layout();
    const TCHAR* windowClass = nullptr;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    if (layout.kind != ControlKind::Label) style |= WS_TABSTOP;  // a label takes no focus
    switch (layout.kind) {
      case ControlKind::PushButton:
        windowClass = TEXT("BUTTON");
        style |= layout.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        break;
      case ControlKind::ListBox:
        windowClass = TEXT("LISTBOX");
        // Lines stay in the order added; the height is the one set, not rounded to lines.
        style |= WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::TextBox:
        windowClass = TEXT("EDIT");
        style |= ES_LEFT | ES_AUTOHSCROLL;
        // A thin sunken edge: the seconds box is 255 twips wide, and inside the usual
        // thick edge (two pixels a side, and one more that the edit control keeps clear
        // within it) "10" in "MS Sans Serif" would not fit.
        exStyle |= WS_EX_STATICEDGE;
        break;
      case ControlKind::Label:
        windowClass = TEXT("STATIC");
        style |= SS_LEFT;
        break;
      case ControlKind::Timer:
        break;
    }
    HWND child = nullptr;
    if (windowClass) {
      const forms::Place& place = layout.place;
      child = CreateWindowEx(exStyle, windowClass, nativeFromUtf8(layout.text).c_str(), style,
                             pixelsX(place.left), pixelsY(place.top), pixelsX(place.width),
                             pixelsY(place.height), hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(i))),
                             instance, nullptr);
      if (!child) throwLastError("CreateWindowEx");
      const forms::FontLayout& font = layout.font ? *layout.font : form_.layout().font;
      SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(font)), FALSE);
      // The margins that a font brings would take the room of the seconds box's digits.
      if (layout.kind == ControlKind::TextBox)
        SendMessage(child, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
    }
    peers_.push_back(std::make_unique<Win32ControlPeer>(*this, control, child));
    if (layout.isDefault && layout.kind == ControlKind::PushButton) defaultIndex_ = i;
  }
}

void Win32Window::arrangeStacking() {
  // Each control goes right below the one above it, the first of the list on top.
  HWND above = HWND_TOP;
  for (const std::size_t i : form_.layout().stacking) {
    HWND hwnd = peers_[i]->hwnd();
    if (!hwnd) continue;  // a timer
    SetWindowPos(hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = hwnd;
  }
}

void Win32Window::setOuterHeight(int twips) {
  if (!hwnd_) return;
  // The frame of this system at the window's resolution: the title bars of Windows 10 and
  // 11 are taller than the classic one that the program's heights were made for, and the
  // client area keeps the lowest control and some room under it whole.
  const UINT dpi = dpiOfWindow(hwnd_, static_cast<UINT>(dpiY_));
  const int frame = frameHeight(kWindowStyle, kWindowExStyle, dpi);
  const int client = forms::clientHeightPixels(twips, frame, lowestControlBottom(), dpi);
  RECT r{};
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, std::max(0, client + frame),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Window::lowestControlBottom() const {
  LONG lowest = 0;
  for (const auto& peer : peers_) {
    HWND hwnd = peer->hwnd();
    if (!hwnd || !hasStyle(hwnd, WS_VISIBLE)) continue;
    RECT r{};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    lowest = std::max(lowest, r.bottom);
  }
  return static_cast<int>(lowest);
}

void Win32Window::show() {
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  const std::size_t first = nextInTabOrder(npos, false, npos);
  if (first != npos) focusControl(first);
  announceOnShow();
  UpdateWindow(hwnd_);
  followFocus();
}

void Win32Window::destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Win32Window::startTimer(std::size_t index, int intervalMs) {
  if (hwnd_) SetTimer(hwnd_, index + 1, static_cast<UINT>(std::max(1, intervalMs)), nullptr);
}

void Win32Window::stopTimer(std::size_t index) {
  if (hwnd_) KillTimer(hwnd_, index + 1);
}

void Win32Window::onCommand(int id, int code, HWND) {
  // IDCANCEL is Escape: no button cancels. IDOK would be Enter without a default button.
  if (id == IDCANCEL || id == IDOK || id < controlId(0)) return;
  const auto index = static_cast<std::size_t>(id - controlId(0));
  if (index >= peers_.size()) return;
  Win32ControlPeer& peer = *peers_[index];
  forms::Control& control = peer.control();
  switch (control.layout().kind) {
    case ControlKind::PushButton:
      if (code == BN_CLICKED && shownAndEnabled(peer.hwnd())) {
        followFocus();  // whatever clicked it may have moved the focus
        static_cast<forms::PushButton&>(control).click();
      }
      break;
    case ControlKind::TextBox:
      if (code == EN_CHANGE && !peer.settingText()) {
        const int length = GetWindowTextLength(peer.hwnd());
        NativeString typed(static_cast<std::size_t>(std::max(0, length)) + 1, TCHAR(0));
        const int got = GetWindowText(peer.hwnd(), typed.data(), static_cast<int>(typed.size()));
        static_cast<forms::TextBox&>(control).userEdited(
            fromNative(typed.data(), static_cast<std::size_t>(std::max(0, got))));
      }
      break;
    default:
      break;
  }
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_TIMER: {
      const std::size_t index = wParam - 1;
      if (index < peers_.size() && peers_[index]->timerRunning())
        static_cast<forms::Timer&>(peers_[index]->control()).tick();
      return 0;
    }
    case kSayLines:
      sayLines();
      return 0;
    case WM_CLOSE:
      // The window goes only through its own unloading, which ends the program.
      form_.closeRequested();
      return 0;
    case WM_SETFONT:  // a window of our own class keeps its font itself
      windowFont_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(windowFont_);
    case DM_GETDEFID:
      return defaultButtonId();
    case DM_SETDEFID:
      setDefaultButton(static_cast<int>(wParam));
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        rememberFocus();
        return 0;
      }
      if (HIWORD(wParam)) return 0;  // minimised
      [[fallthrough]];
    case WM_SETFOCUS:
      restoreFocus();
      return 0;
    default:
      return DefWindowProc(hwnd_, message, wParam, lParam);
  }
}

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  return self->handle(message, wParam, lParam);
}

void processMessage(MSG& msg) {
  noteFocusBeforeMessage();
  const std::vector<Win32Window*> live = windows();
  bool handled = false;
  for (Win32Window* window : live)
    if ((handled = window->handleDialogKey(msg))) break;
  if (!handled) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  for (Win32Window* window : windows()) window->followFocus();
}

void processPendingMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    processMessage(msg);
  }
}

}  // namespace rt::win32
