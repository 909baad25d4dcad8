// When the window system refuses to register the window class or to create a window, the
// window fails at once with the call it was refused, and leaves nothing behind. The tests
// run in this order in one process: the first needs the class not yet registered.
#include <gtest/gtest.h>

#include <string>

#include "testing/button_window.h"
#include "testing/test_support.h"
#include "win32/win32_window.h"
#include "win32/window_class_and_fonts.h"

namespace {

// What loading and showing a window failed with; empty when it did not fail.
std::string failureOfLoading() {
  rt::testing::ButtonWindow window;
  try {
    window.loadAndShow();
  } catch (const std::runtime_error& e) {
    EXPECT_FALSE(window.shown());
    return e.what();
  }
  return {};
}

bool anyWindowOfTheClassLeft() {
  return FindWindow(rt::win32::kWindowClassName, nullptr) != nullptr;
}

// Refuses the creation of windows: top-level ones, or children.
bool refuseChildren = false;
HHOOK hook = nullptr;
LRESULT CALLBACK refuseCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const bool child = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs->hwndParent != nullptr;
    if (child == refuseChildren) return 1;
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

class WindowRefused : public rt::testing::RuntimeTest {
 protected:
  void refuse(bool children) {
    refuseChildren = children;
    hook = SetWindowsHookEx(WH_CBT, refuseCreation, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
  }
  void TearDown() override {
    if (hook) UnhookWindowsHookEx(hook);
    hook = nullptr;
    RuntimeTest::TearDown();
  }
};

TEST_F(WindowRefused, TheWindowClassTakenByAnother) {
  WNDCLASSEX other{};
  other.cbSize = sizeof other;
  other.lpfnWndProc = DefWindowProc;
  other.hInstance = GetModuleHandle(nullptr);
  other.lpszClassName = rt::win32::kWindowClassName;
  ASSERT_NE(RegisterClassEx(&other), 0);
  const std::string failure = failureOfLoading();
  UnregisterClass(rt::win32::kWindowClassName, GetModuleHandle(nullptr));
  EXPECT_NE(failure.find("RegisterClassEx failed"), std::string::npos) << failure;
  EXPECT_TRUE(rt::win32::liveWindows().empty());
}

TEST_F(WindowRefused, TheWindow) {
  refuse(false);
  const std::string failure = failureOfLoading();
  EXPECT_NE(failure.find("CreateWindowEx failed"), std::string::npos) << failure;
  EXPECT_TRUE(rt::win32::liveWindows().empty());
}

TEST_F(WindowRefused, AControl) {
  refuse(true);
  const std::string failure = failureOfLoading();
  EXPECT_NE(failure.find("CreateWindowEx failed"), std::string::npos) << failure;
  EXPECT_FALSE(anyWindowOfTheClassLeft()) << "the window goes with its failed control";
  EXPECT_TRUE(rt::win32::liveWindows().empty());
}

TEST_F(WindowRefused, NothingRefusedTheWindowIsShown) {
  const std::string failure = failureOfLoading();
  EXPECT_EQ(failure, "");
}

}  // namespace
