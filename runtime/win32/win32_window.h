// The Win32 side of a window of the forms layer: one top-level window of our own class,
// standard controls (BUTTON, LISTBOX, EDIT, STATIC) for its controls, and SetTimer for its
// timers. Keys are handled as in a dialog box (dialog_keys.cpp): the message loop hands
// them to handleDialogKey before they are dispatched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/peer.h"
#include "win32/windows_api.h"

namespace rt::win32 {

class Win32Window;

// A peer over one child window (or, for a timer, a SetTimer timer of the window); what a
// kind does not have, it ignores.
class Win32ControlPeer : public forms::ControlPeer {
 public:
  Win32ControlPeer(Win32Window& window, forms::Control& control, HWND hwnd);
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void setText(TextView text) override;
  void setHeight(int twips) override;
  void clearItems() override;
  void addItem(TextView item) override;

  HWND hwnd() const { return hwnd_; }
  forms::Control& control() const { return control_; }
  bool timerRunning() const { return timerRunning_; }
  // The text box's own change notification, which setText must not pass on as typing.
  bool settingText() const { return settingText_; }

 private:
  Win32Window& window_;
  forms::Control& control_;
  HWND hwnd_;  // null for a timer
  bool timerRunning_ = false;
  bool settingText_ = false;
};

class Win32Window : public forms::FormPeer {
 public:
  static constexpr std::size_t npos = forms::kNoControl;

  // Throws std::runtime_error, naming the call, when the window system refuses to register
  // the window class or to create the window or one of its controls.
  explicit Win32Window(forms::Form& form);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  forms::ControlPeer& control(std::size_t index) override { return *peers_[index]; }
  void setOuterHeight(int twips) override;
  void show() override;
  void destroy() override;

  HWND hwnd() const { return hwnd_; }
  HWND controlWindow(std::size_t index) const { return peers_[index]->hwnd(); }
  forms::Form& form() const { return form_; }
  int pixelsX(int twips) const { return forms::twipsToPixels(twips, dpiX_); }
  int pixelsY(int twips) const { return forms::twipsToPixels(twips, dpiY_); }

  // Keys that a dialog box handles itself: Tab and the arrow keys move the focus in tab
  // order, Enter clicks the focused push button or else the default one, Escape does
  // nothing, Alt with a letter does what pressAccessKey says. True when the
  // message was for this window and has been handled.
  bool handleDialogKey(MSG& msg);
  // Alt with this character, as the forms layer's rule for access keys decides; false when
  // no control has the key, which then keeps the system's meaning (Alt+Space).
  bool pressAccessKey(char32_t key);
  // The push button with the focus shows itself as the one Enter clicks; with the focus
  // elsewhere the default button does. Called after each message.
  void followFocus();

  // The next control in tab order after the one at index (or the first for npos) that can
  // take the focus, going backwards when asked; npos when there is none.
  std::size_t nextInTabOrder(std::size_t index, bool backwards, std::size_t skip) const;
  void focusControl(std::size_t index);
  // Before a control is hidden: the focus moves on to the next control.
  void leaveControl(std::size_t index);

  // What screen readers are told (win32_accessibility.cpp): a control covered by another
  // is hidden; a control named by a label answers to the label's text.
  void applyCoverage();
  void nameControlsAfterTheirLabels();
  void listChanged(std::size_t index);

  void startTimer(std::size_t index, int intervalMs);
  void stopTimer(std::size_t index);

  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  // DM_GETDEFID and DM_SETDEFID, as a dialog box answers them.
  LRESULT defaultButtonId() const;
  void setDefaultButton(int id);
  // The focus kept while the window is inactive, and given back when it is active again.
  void rememberFocus();
  void restoreFocus();
  void onCommand(int id, int code, HWND from);
  // Builds the controls' windows and peers; throws when the window system refuses one.
  void createControls();
  void release();
  void arrangeStacking();
  // The bottom edge of the lowest control that is shown, in client pixels.
  int lowestControlBottom() const;
  HFONT fontFor(const forms::FontLayout& layout);
  std::size_t indexOfWindow(HWND hwnd) const;
  // The lines of the list read aloud, said through the focused control's description.
  static constexpr UINT kSayLines = WM_APP + 0x11;
  std::wstring spokenLines() const;
  void describeFocusedControl(std::wstring text, bool tell);
  void announceOnShow();
  void sayLines();
  void focusLeft(HWND focus);

  forms::Form& form_;
  HWND hwnd_ = nullptr;
  double dpiX_ = 96.0;
  double dpiY_ = 96.0;
  std::vector<std::unique_ptr<Win32ControlPeer>> peers_;
  std::vector<std::pair<const forms::FontLayout*, HFONT>> fonts_;
  std::size_t defaultIndex_;
  HWND focusBeforeDeactivation_ = nullptr;
  HWND followedFocus_ = nullptr;
  HFONT windowFont_ = nullptr;
  std::size_t readAloudList_ = npos;
  HWND described_ = nullptr;  // the control whose description holds the lines said
  bool linesToSay_ = false;
  bool focusMovedWithLines_ = false;
};

// Before each message is handled: where the focus was, so that the lines said after it
// know whether the focus moved with it.
void noteFocusBeforeMessage();

// Whether a window has every bit of a style; whether it is shown and enabled.
bool hasStyle(HWND hwnd, LONG style);
bool shownAndEnabled(HWND hwnd);

// The control id of the control at an index of the layout.
constexpr int controlId(std::size_t index) { return 100 + static_cast<int>(index); }

// The windows of this program that are alive, newest last.
const std::vector<Win32Window*>& liveWindows();

// Handles one message as the message loop does.
void processMessage(MSG& msg);
// Handles every message already waiting, as the message loop would; for tests, which do
// not run the loop itself.
void processPendingMessages();

}  // namespace rt::win32
