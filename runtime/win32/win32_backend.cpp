// The forms layer's services on the Win32 API.
#include "forms/backend.h"
#include "win32/message_box.h"
#include "win32/win32_window.h"

namespace rt::backend {
namespace {

// Pixels are the screen's own, so that twips come out at its real resolution. Looked up by
// name: older systems do not have it.
void becomeDpiAware() {
  using SetAware = BOOL(WINAPI*)();
  HMODULE user32 = GetModuleHandle(TEXT("user32.dll"));
  if (!user32) return;
  if (auto set = reinterpret_cast<SetAware>(
          reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware"))))
    set();
}

HWND shownWindow() {
  const auto& live = win32::liveWindows();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if ((*it)->hwnd() && IsWindowVisible((*it)->hwnd())) return (*it)->hwnd();
  return nullptr;
}

}  // namespace

void initialize(int& /*argc*/, char** /*argv*/) {
  static bool done = false;
  if (done) return;
  done = true;
  becomeDpiAware();
}

std::unique_ptr<forms::FormPeer> createFormPeer(forms::Form& form) {
  return std::make_unique<win32::Win32Window>(form);
}

void showMessageBox(TextView prompt, MessageBoxStyle style, TextView title) {
  UINT type = MB_OK | (style == MessageBoxStyle::Critical ? MB_ICONSTOP : MB_ICONINFORMATION);
  HWND owner = shownWindow();
  if (!owner) type |= MB_TASKMODAL;  // before the window is shown: the program's own box
  win32::messageBoxOnOneLine(owner, win32::toNative(prompt), win32::toNative(title), type);
}

int runMessageLoop() {
  MSG msg{};
  for (;;) {
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    win32::processMessage(msg);
  }
  return static_cast<int>(msg.wParam);
}

void exitProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace rt::backend
