// What the window tells screen readers (Microsoft Active Accessibility): a control that a
// label names gets the label's text as its accessible name; the lines of a list read aloud
// become, when it is filled, the accessible description of the control with the focus,
// which readers speak (as on Qt: qt_accessibility.h); and a control covered by another is
// hidden, which the user cannot tell, so that neither Tab nor a reader reaches it.
//
// Windows names an edit control after the label just before it in the z-order; the
// stacking puts "Seguir:" at the bottom, far from its box, so the box answers WM_GETOBJECT
// itself with the system's own accessible object under the label's name. (Dynamic
// annotation, IAccPropServices::SetHwndPropStr, would do the same on Windows, but Wine
// does not carry it out.) oleacc.dll is loaded when a reader first asks: without it the
// program runs as before.
#include <oleacc.h>

#include <string>

#include "forms/access_keys.h"
#include "win32/win32_window.h"

namespace rt::win32 {
namespace {

using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);
using NotifyWinEventFn = void(WINAPI*)(DWORD, HWND, LONG, LONG);

struct Oleacc {
  CreateStdAccessibleObjectFn createStdAccessibleObject = nullptr;
  LresultFromObjectFn lresultFromObject = nullptr;
  SysAllocStringFn sysAllocString = nullptr;
  NotifyWinEventFn notifyWinEvent = nullptr;  // user32's, where the system has it
};

template <class Fn>
Fn procedure(const char* dll, const char* name) {
  HMODULE module = LoadLibraryA(dll);
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

const Oleacc& oleacc() {
  static const Oleacc loaded{
      procedure<CreateStdAccessibleObjectFn>("oleacc.dll", "CreateStdAccessibleObject"),
      procedure<LresultFromObjectFn>("oleacc.dll", "LresultFromObject"),
      procedure<SysAllocStringFn>("oleaut32.dll", "SysAllocString"),
      procedure<NotifyWinEventFn>("user32.dll", "NotifyWinEvent")};
  return loaded;
}

// The window procedure of a control that answers screen readers itself: the class's own,
// but for WM_GETOBJECT. The class's procedure, the name and the description are kept as
// properties of the control's window.
const TCHAR kClassProcedure[] = TEXT("vavize.classProcedure");
const TCHAR kSpokenName[] = TEXT("vavize.spokenName");
const TCHAR kSpokenDescription[] = TEXT("vavize.spokenDescription");

const std::wstring* textProperty(HWND hwnd, const TCHAR* name) {
  return reinterpret_cast<const std::wstring*>(GetProp(hwnd, name));
}

void setTextProperty(HWND hwnd, const TCHAR* name, std::wstring text) {
  delete textProperty(hwnd, name);
  if (text.empty())
    RemoveProp(hwnd, name);
  else
    SetProp(hwnd, name, reinterpret_cast<HANDLE>(new std::wstring(std::move(text))));
}

// The system's accessible object of a control, with the name and the description that the
// control's properties hold now, where it holds them.
class SpokenAccessible : public IAccessible {
 public:
  SpokenAccessible(IAccessible* standard, HWND hwnd) : standard_(standard), hwnd_(hwnd) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return standard_->QueryInterface(riid, out);  // IOleWindow, IEnumVARIANT ...
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      standard_->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument) override {
    return standard_->Invoke(id, riid, lcid, flags, params, result, exception, argument);
  }

  // IAccessible: the name and the description are ours where we have them, the rest the
  // system's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (const HRESULT ours = own(child, kSpokenName, name); ours != S_FALSE) return ours;
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    if (const HRESULT ours = own(child, kSpokenDescription, text); ours != S_FALSE) return ours;
    return standard_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return standard_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  virtual ~SpokenAccessible() = default;

  // S_FALSE where the control holds no such text of its own.
  HRESULT own(VARIANT child, const TCHAR* property, BSTR* out) {
    if (!out) return E_POINTER;
    const std::wstring* text = IsWindow(hwnd_) ? textProperty(hwnd_, property) : nullptr;
    if (!text || child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    *out = oleacc().sysAllocString(text->c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  IAccessible* standard_;
  HWND hwnd_;
  LONG references_ = 1;
};

LRESULT CALLBACK spokenControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto classProcedure = reinterpret_cast<WNDPROC>(GetProp(hwnd, kClassProcedure));
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    const Oleacc& api = oleacc();
    IAccessible* standard = nullptr;
    if (api.createStdAccessibleObject && api.lresultFromObject && api.sysAllocString &&
        SUCCEEDED(api.createStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible,
                                                reinterpret_cast<void**>(&standard)))) {
      auto* named = new SpokenAccessible(standard, hwnd);
      const LRESULT result = api.lresultFromObject(IID_IAccessible, wParam, named);
      named->Release();
      return result;
    }
  }
  if (message == WM_NCDESTROY) {
    RemoveProp(hwnd, kClassProcedure);
    setTextProperty(hwnd, kSpokenName, {});
    setTextProperty(hwnd, kSpokenDescription, {});
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure));
  }
  return CallWindowProc(classProcedure, hwnd, message, wParam, lParam);
}

// The control answers WM_GETOBJECT itself from now on.
void answerScreenReaders(HWND hwnd) {
  if (GetProp(hwnd, kClassProcedure)) return;
  SetProp(hwnd, kClassProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtr(hwnd, GWLP_WNDPROC)));
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spokenControlProc));
}

std::wstring wide(TextView text) {
  const std::u16string shown = displayText(text);
  return std::wstring(shown.begin(), shown.end());
}

// The focus when the message being handled was taken from the queue.
HWND focusBeforeMessage = nullptr;

}  // namespace

void noteFocusBeforeMessage() { focusBeforeMessage = GetFocus(); }

void Win32Window::nameControlsAfterTheirLabels() {
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    const forms::LabelFor& named = form_.control(i).layout().names;
    if (named.index == forms::kNoControl || named.index >= peers_.size()) continue;
    HWND hwnd = peers_[named.index]->hwnd();
    if (!hwnd) continue;
    const std::wstring shown = wide(textFromUtf8(form_.control(i).layout().text));
    std::wstring name;
    for (std::size_t at = 0; at < shown.size(); ++at) {  // the access key's "&" is not said
      if (shown[at] == L'&' && at + 1 < shown.size()) ++at;
      name.push_back(shown[at]);
    }
    setTextProperty(hwnd, kSpokenName, std::move(name));
    answerScreenReaders(hwnd);
  }
  for (std::size_t i = 0; i < peers_.size(); ++i)
    if (form_.control(i).layout().readAloud) readAloudList_ = i;
}

std::wstring Win32Window::spokenLines() const {
  std::wstring text;
  if (readAloudList_ == npos) return text;
  const auto& list = static_cast<const forms::ListBox&>(form_.control(readAloudList_));
  for (const Text& item : list.items()) {
    const std::wstring line = wide(item);
    if (line.empty()) continue;
    if (!text.empty()) text += L' ';
    text += line;
  }
  return text;
}

void Win32Window::describeFocusedControl(std::wstring text, bool tell) {
  HWND target = GetFocus();
  if (described_ && described_ != target && IsWindow(described_))
    setTextProperty(described_, kSpokenDescription, {});
  described_ = nullptr;
  if (!target || !IsChild(hwnd_, target)) return;  // no control of ours has the focus
  described_ = target;
  answerScreenReaders(target);
  setTextProperty(target, kSpokenDescription, std::move(text));
  if (tell && oleacc().notifyWinEvent)
    oleacc().notifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, target, OBJID_CLIENT, CHILDID_SELF);
}

void Win32Window::announceOnShow() {
  linesToSay_ = false;  // said here with the rest
  std::wstring text = spokenLines();
  const std::wstring onShow = wide(textFromUtf8(form_.layout().spokenOnShow));
  if (!onShow.empty()) text += (text.empty() ? L"" : L" ") + onShow;
  // The focus comes with the window, and the reader reads the description with it.
  if (!text.empty()) describeFocusedControl(std::move(text), false);
}

void Win32Window::listChanged(std::size_t index) {
  if (index != readAloudList_ || linesToSay_ || !hwnd_ || !IsWindowVisible(hwnd_)) return;
  // Said once the handler that fills the list has returned, whole; where the focus moved
  // with the same key or click, the reader reads the description with the focus.
  linesToSay_ = true;
  focusMovedWithLines_ = GetFocus() != focusBeforeMessage;
  PostMessage(hwnd_, kSayLines, 0, 0);
}

void Win32Window::sayLines() {
  if (!linesToSay_) return;
  linesToSay_ = false;
  describeFocusedControl(spokenLines(), !focusMovedWithLines_);
}

void Win32Window::focusLeft(HWND focus) {
  // Said once: the description goes with the focus.
  if (described_ && described_ != focus && IsWindow(described_)) {
    setTextProperty(described_, kSpokenDescription, {});
    described_ = nullptr;
  }
}

void Win32Window::applyCoverage() {
  std::vector<forms::ControlState> states(peers_.size());
  for (std::size_t i = 0; i < peers_.size(); ++i) states[i].visible = form_.control(i).visible();
  std::vector<std::size_t> uncovered, covered, hidden;
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    HWND hwnd = peers_[i]->hwnd();
    if (!hwnd) continue;
    const bool isCovered = states[i].visible && forms::isCovered(form_.layout(), states, i);
    const bool wanted = states[i].visible && !isCovered;
    const bool shown = hasStyle(hwnd, WS_VISIBLE);
    if (wanted && !shown) uncovered.push_back(i);
    if (!wanted && shown) (isCovered ? covered : hidden).push_back(i);
  }
  // Shown first, so that a control hidden with the focus gives it to the next one seen.
  for (const std::size_t i : uncovered) ShowWindow(peers_[i]->hwnd(), SW_SHOWNA);
  for (const std::size_t i : covered) {
    // The focus goes to the control that now lies over the covered one.
    if (GetFocus() == peers_[i]->hwnd())
      for (const std::size_t above : uncovered)
        if (hasStyle(peers_[above]->hwnd(), WS_TABSTOP)) {
          focusControl(above);
          break;
        }
    ShowWindow(peers_[i]->hwnd(), SW_HIDE);
  }
  for (const std::size_t i : hidden) {
    leaveControl(i);
    ShowWindow(peers_[i]->hwnd(), SW_HIDE);
  }
}

}  // namespace rt::win32
