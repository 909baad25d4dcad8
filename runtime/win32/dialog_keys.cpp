// A window's keys and focus as a dialog box has them: the tab order, the focus that comes
// back when the window is active again, the default button that follows the focus, the
// keys that the message loop hands over before dispatching them, and access keys.
#include "forms/access_keys.h"
#include "forms/default_button.h"
#include "win32/win32_window.h"

namespace rt::win32 {

using forms::ControlKind;

bool hasStyle(HWND hwnd, LONG style) { return (GetWindowLong(hwnd, GWL_STYLE) & style) == style; }

bool shownAndEnabled(HWND hwnd) {
  return hwnd && hasStyle(hwnd, WS_VISIBLE) && !hasStyle(hwnd, WS_DISABLED);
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
  if (msg.message == WM_SYSCHAR &&
      pressAccessKey(characterFromNative(static_cast<TCHAR>(msg.wParam))))
    return true;
  if (msg.message == WM_CHAR &&
      !(SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
        (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) {
    // An access key is Alt with its letter; the letter alone is no click.
    DispatchMessage(&msg);
    return true;
  }
  // Enter, Escape, Alt keys that no button has and everything else for the window, as a
  // dialog does.
  return IsDialogMessage(hwnd_, &msg) != FALSE;
}

bool Win32Window::pressAccessKey(char32_t key) {
  std::vector<forms::ControlState> states(peers_.size());
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    HWND hwnd = peers_[i]->hwnd();
    states[i] = {hwnd && hasStyle(hwnd, WS_VISIBLE), hwnd && !hasStyle(hwnd, WS_DISABLED)};
  }
  const forms::AccessKeyAction action =
      forms::accessKeyAction(form_.layout(), states, indexOfWindow(GetFocus()), key);
  using Kind = forms::AccessKeyAction::Kind;
  if (action.kind == Kind::NoSuchKey) return false;
  if (action.kind == Kind::Click || action.kind == Kind::Focus) focusControl(action.index);
  if (action.kind == Kind::Click)
    onCommand(controlId(action.index), BN_CLICKED, peers_[action.index]->hwnd());
  return true;
}

void Win32Window::followFocus() {
  if (!hwnd_) return;
  HWND focus = GetFocus();
  if (focus == followedFocus_) return;
  followedFocus_ = focus;
  focusLeft(focus);
  if (!focus || (focus != hwnd_ && !IsChild(hwnd_, focus))) return;
  const std::size_t marked =
      forms::buttonThatEnterClicks(form_.layout(), indexOfWindow(focus), defaultIndex_);
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    HWND hwnd = peers_[i]->hwnd();
    if (!hwnd || form_.control(i).layout().kind != ControlKind::PushButton) continue;
    const LONG wanted = i == marked ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) != wanted)
      SendMessage(hwnd, BM_SETSTYLE, wanted, TRUE);
  }
}

LRESULT Win32Window::defaultButtonId() const {
  if (defaultIndex_ == npos) return 0;
  return MAKELRESULT(controlId(defaultIndex_), DC_HASDEFID);
}

void Win32Window::setDefaultButton(int id) {
  const auto index = static_cast<std::size_t>(id - controlId(0));
  if (index < peers_.size() && form_.control(index).layout().kind == ControlKind::PushButton)
    defaultIndex_ = index;
  followedFocus_ = nullptr;
  followFocus();
}

void Win32Window::rememberFocus() {
  HWND focus = GetFocus();
  if (focus && IsChild(hwnd_, focus)) focusBeforeDeactivation_ = focus;
}

void Win32Window::restoreFocus() {
  // Back to the control that had the focus, or to the first one.
  HWND back = focusBeforeDeactivation_;
  if (back && IsWindow(back) && IsChild(hwnd_, back) && shownAndEnabled(back)) {
    SetFocus(back);
  } else {
    const std::size_t first = nextInTabOrder(npos, false, npos);
    if (first != npos) SetFocus(peers_[first]->hwnd());
  }
}

}  // namespace rt::win32
