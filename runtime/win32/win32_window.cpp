#include "win32/win32_window.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "forms/font_fallbacks.h"
#include "win32/list_item_fit.h"

namespace rt::win32 {
namespace {

using forms::ControlKind;

constexpr std::size_t npos = static_cast<std::size_t>(-1);
const TCHAR kClassName[] = TEXT("VavizeForm");
// A fixed frame: the program sets the height itself and handles no resizing.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;

std::vector<Win32Window*>& windows() {
  static std::vector<Win32Window*> live;
  return live;
}

bool hasStyle(HWND hwnd, LONG style) { return (GetWindowLong(hwnd, GWL_STYLE) & style) == style; }

bool shownAndEnabled(HWND hwnd) {
  return hwnd && hasStyle(hwnd, WS_VISIBLE) && !hasStyle(hwnd, WS_DISABLED);
}

// --- The program's icon: the first icon in the program file, in both sizes the system uses.

struct IconName {
  bool found = false;
  WORD id = 0;
  NativeString name;
  LPCTSTR resource() const { return name.empty() ? MAKEINTRESOURCE(id) : name.c_str(); }
};

BOOL CALLBACK takeFirstIcon(HMODULE, LPCTSTR, LPTSTR name, LONG_PTR out) {
  auto& icon = *reinterpret_cast<IconName*>(out);
  icon.found = true;
  if (IS_INTRESOURCE(name))
    icon.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  else
    icon.name = name;
  return FALSE;
}

HICON programIcon(int metricX, int metricY) {
  HINSTANCE instance = GetModuleHandle(nullptr);
  IconName icon;
  EnumResourceNames(instance, RT_GROUP_ICON, takeFirstIcon, reinterpret_cast<LONG_PTR>(&icon));
  if (icon.found) {
    if (auto* loaded = static_cast<HICON>(LoadImage(instance, icon.resource(), IMAGE_ICON,
                                                    GetSystemMetrics(metricX),
                                                    GetSystemMetrics(metricY), LR_DEFAULTCOLOR)))
      return loaded;
  }
  return LoadIcon(nullptr, IDI_APPLICATION);
}

void registerWindowClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Win32Window::windowProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hIcon = programIcon(SM_CXICON, SM_CYICON);
  wc.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  registered = RegisterClassEx(&wc) != 0;
}

// --- Fonts: the layout's face where it is installed, else the first installed replacement.

int CALLBACK noteFace(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

void copyFace(LOGFONT& font, const NativeString& face) {
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.begin(), n, font.lfFaceName);
  font.lfFaceName[n] = 0;
}

bool faceInstalled(HDC dc, std::string_view face) {
  LOGFONT probe{};
  probe.lfCharSet = DEFAULT_CHARSET;
  copyFace(probe, nativeFromUtf8(face));
  bool found = false;
  EnumFontFamiliesEx(dc, &probe, noteFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::string_view installedFace(HDC dc, std::string_view face) {
  if (faceInstalled(dc, face)) return face;
  for (const auto& fallback : forms::kFontFallbacks) {
    if (fallback.face != face) continue;
    for (auto replacement : fallback.replacements)
      if (faceInstalled(dc, replacement)) return replacement;
  }
  return face;  // the font mapper picks the nearest it has
}

HFONT createFont(const forms::FontLayout& layout, double dpiY) {
  HDC dc = GetDC(nullptr);
  LOGFONT font{};
  font.lfHeight = -static_cast<LONG>(std::lround(layout.points * dpiY / 72.0));
  font.lfWeight = layout.weight;
  font.lfItalic = layout.italic;
  font.lfUnderline = layout.underline;
  font.lfStrikeOut = layout.strikethrough;
  font.lfCharSet = static_cast<BYTE>(layout.charset);
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  copyFace(font, nativeFromUtf8(installedFace(dc, layout.face)));
  ReleaseDC(nullptr, dc);
  return CreateFontIndirect(&font);
}

}  // namespace

const std::vector<Win32Window*>& liveWindows() { return windows(); }

// --- Controls

Win32ControlPeer::Win32ControlPeer(Win32Window& window, forms::Control& control, HWND hwnd)
    : window_(window), control_(control), hwnd_(hwnd) {}

void Win32ControlPeer::setVisible(bool visible) {
  if (!hwnd_) return;
  if (!visible) window_.leaveControl(control_.index());
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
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
  if (hwnd_ && control_.layout().kind == ControlKind::ListBox)
    SendMessage(hwnd_, LB_RESETCONTENT, 0, 0);
}

void Win32ControlPeer::addItem(TextView item) {
  if (hwnd_ && control_.layout().kind == ControlKind::ListBox)
    SendMessage(hwnd_, LB_ADDSTRING, 0,
                reinterpret_cast<LPARAM>(shownPartOf(hwnd_, toNative(item)).c_str()));
}

// --- The window

Win32Window::Win32Window(forms::Form& form) : form_(form), defaultIndex_(npos) {
  registerWindowClass();
  HDC screen = GetDC(nullptr);
  dpiX_ = GetDeviceCaps(screen, LOGPIXELSX);
  dpiY_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);

  // The layout places the client area; the frame goes around it.
  const forms::Place& area = form.layout().clientArea;
  RECT r{pixelsX(area.left), pixelsY(area.top), pixelsX(area.left) + pixelsX(area.width),
         pixelsY(area.top) + pixelsY(area.height)};
  AdjustWindowRectEx(&r, kWindowStyle, FALSE, kWindowExStyle);
  CreateWindowEx(kWindowExStyle, kClassName, toNative(form.caption()).c_str(), kWindowStyle,
                 r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                 GetModuleHandle(nullptr), this);  // WM_NCCREATE sets hwnd_
  if (!hwnd_) return;
  SendMessage(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(form.layout().font)), FALSE);
  createControls();
  arrangeStacking();
  // Access keys are drawn underlined, and the focus is drawn, from the start; the system
  // would otherwise hide both until a key is pressed.
  SendMessage(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
  windows().push_back(this);
}

Win32Window::~Win32Window() {
  auto& live = windows();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (hwnd_) DestroyWindow(hwnd_);
  for (auto& [layout, font] : fonts_) DeleteObject(font);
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
    if (layout.tabIndex >= 0 && layout.kind != ControlKind::Label) style |= WS_TABSTOP;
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
        exStyle |= WS_EX_CLIENTEDGE;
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
      const forms::FontLayout& font = layout.font ? *layout.font : form_.layout().font;
      SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(font)), FALSE);
    }
    peers_.push_back(std::make_unique<Win32ControlPeer>(*this, control, child));
    if (layout.isDefault && layout.kind == ControlKind::PushButton) defaultIndex_ = i;
  }
}

void Win32Window::arrangeStacking() {
  // Each control goes right below the one above it, the first of the list on top.
  HWND above = HWND_TOP;
  for (const auto name : form_.layout().stacking) {
    for (std::size_t i = 0; i < peers_.size(); ++i) {
      HWND hwnd = peers_[i]->hwnd();
      if (!hwnd || form_.control(i).name() != name) continue;
      SetWindowPos(hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      above = hwnd;
    }
  }
}

void Win32Window::setOuterHeight(int twips) {
  if (!hwnd_) return;
  RECT r{};
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, std::max(0, pixelsY(twips)),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::show() {
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  const std::size_t first = nextInTabOrder(npos, false, npos);
  if (first != npos) focusControl(first);
  UpdateWindow(hwnd_);
  followFocus();
}

void Win32Window::destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

std::size_t Win32Window::indexOfWindow(HWND hwnd) const {
  for (; hwnd && hwnd != hwnd_; hwnd = GetParent(hwnd))
    for (std::size_t i = 0; i < peers_.size(); ++i)
      if (peers_[i]->hwnd() == hwnd) return i;
  return npos;
}

std::size_t Win32Window::nextInTabOrder(std::size_t index, bool backwards,
                                        std::size_t skip) const {
  const std::size_t n = peers_.size();
  if (n == 0) return npos;
  // The layout lists the controls in tab order.
  std::size_t at = index == npos ? (backwards ? 0 : n - 1) : index;
  for (std::size_t step = 0; step < n; ++step) {
    at = backwards ? (at + n - 1) % n : (at + 1) % n;
    HWND hwnd = peers_[at]->hwnd();
    if (at != skip && hwnd && hasStyle(hwnd, WS_TABSTOP) && shownAndEnabled(hwnd)) return at;
  }
  return npos;
}

void Win32Window::focusControl(std::size_t index) {
  HWND hwnd = peers_[index]->hwnd();
  if (!hwnd) return;
  SetFocus(hwnd);
  followFocus();
}

void Win32Window::leaveControl(std::size_t index) {
  HWND hwnd = peers_[index]->hwnd();
  HWND focus = GetFocus();
  if (!hwnd || !focus || (focus != hwnd && !IsChild(hwnd, focus))) return;
  const std::size_t next = nextInTabOrder(index, false, index);
  if (next != npos)
    focusControl(next);
  else
    SetFocus(hwnd_);
}

bool Win32Window::handleDialogKey(MSG& msg) {
  if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  if (msg.message == WM_KEYDOWN) {
    const WPARAM key = msg.wParam;
    const bool tab = key == VK_TAB;
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    if (tab || arrow) {
      const LRESULT code =
          SendMessage(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg));
      const bool chorded = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
      const bool moves =
          tab ? !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) && !chorded
              : (code & DLGC_BUTTON) && !(code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS));
      if (moves) {
        const bool backwards = tab ? GetKeyState(VK_SHIFT) < 0 : key == VK_LEFT || key == VK_UP;
        const std::size_t next = nextInTabOrder(indexOfWindow(GetFocus()), backwards, npos);
        if (next != npos) {
          HWND target = peers_[next]->hwnd();
          if (tab && (SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
            SendMessage(target, EM_SETSEL, 0, -1);  // as in a dialog, the text is selected
          focusControl(next);
        }
        return true;
      }
    }
  }
  if (msg.message == WM_CHAR &&
      !(SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
        (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) {
    // An access key is Alt with its letter; the letter alone is no click.
    DispatchMessage(&msg);
    return true;
  }
  // Enter, Escape, access keys and everything else for the window, as a dialog does.
  return IsDialogMessage(hwnd_, &msg) != FALSE;
}

void Win32Window::followFocus() {
  if (!hwnd_) return;
  HWND focus = GetFocus();
  if (focus == followedFocus_) return;
  followedFocus_ = focus;
  if (!focus || (focus != hwnd_ && !IsChild(hwnd_, focus))) return;
  const std::size_t focused = indexOfWindow(focus);
  const bool onButton =
      focused != npos && form_.control(focused).layout().kind == ControlKind::PushButton;
  const std::size_t marked = onButton ? focused : defaultIndex_;
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    HWND hwnd = peers_[i]->hwnd();
    if (!hwnd || form_.control(i).layout().kind != ControlKind::PushButton) continue;
    const LONG wanted = i == marked ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) != wanted)
      SendMessage(hwnd, BM_SETSTYLE, wanted, TRUE);
  }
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
        followFocus();  // an access key has just given the button the focus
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
      if (defaultIndex_ == npos) return 0;
      return MAKELRESULT(controlId(defaultIndex_), DC_HASDEFID);
    case DM_SETDEFID: {
      const auto index = static_cast<std::size_t>(static_cast<int>(wParam) - controlId(0));
      if (index < peers_.size() &&
          form_.control(index).layout().kind == ControlKind::PushButton)
        defaultIndex_ = index;
      followedFocus_ = nullptr;
      followFocus();
      return TRUE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) focusBeforeDeactivation_ = focus;
        return 0;
      }
      if (HIWORD(wParam)) return 0;  // minimised
      [[fallthrough]];
    case WM_SETFOCUS: {
      // Back to the control that had the focus, or to the first one.
      HWND back = focusBeforeDeactivation_;
      if (back && IsWindow(back) && IsChild(hwnd_, back) && shownAndEnabled(back)) {
        SetFocus(back);
      } else {
        const std::size_t first = nextInTabOrder(npos, false, npos);
        if (first != npos) SetFocus(peers_[first]->hwnd());
      }
      return 0;
    }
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
  try {
    return self->handle(message, wParam, lParam);
  } catch (...) {
    // Nothing may unwind through the window system; an error no handler trapped ends here.
    std::terminate();
  }
}

void processMessage(MSG& msg) {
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
