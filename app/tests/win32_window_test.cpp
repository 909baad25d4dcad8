// The program's window as the Win32 backend builds it, run under Wine: places at the
// screen's resolution, fonts, stacking, the keys of a dialog box, the timer, closing and
// the real message boxes.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "frm_presentacion.h"
#include "testing/test_support.h"
#include "win32/win32_window.h"
#include "window_test_fixture.h"

namespace {

using rt::testing::shownBoxes;

std::wstring wideText(HWND hwnd) {
  wchar_t buffer[512] = {};
  GetWindowTextW(hwnd, buffer, 512);
  return buffer;
}

using Edges = std::array<LONG, 4>;  // left, top, right, bottom

Edges clientRectOf(HWND child) {  // in the parent's client coordinates
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

class Win32WindowTest : public app::testing::WindowTestFixture {
 protected:
  Win32WindowTest() : WindowTestFixture("dos m\xC3\xA1s") {}
  void start() {
    makeAndShow();
    ASSERT_FALSE(rt::win32::liveWindows().empty());
    native = rt::win32::liveWindows().back();
    top = native->hwnd();
    ASSERT_TRUE(IsWindowVisible(top));
    for (std::size_t i = 0; i < window->controlCount(); ++i)
      controls[std::string(window->control(i).name())] = native->controlWindow(i);
    pump();
  }
  static void pump() { rt::win32::processPendingMessages(); }
  // A key as the keyboard gives it, to the window with the focus.
  void press(WPARAM key, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessage(GetFocus(), WM_KEYDOWN, key, 1);
    PostMessage(GetFocus(), WM_KEYUP, key, 1 | 0xC0000000);
    pump();
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  }
  void pressAlt(char letter) {
    PostMessage(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1 | 0x20000000);
    pump();
  }
  std::string focused() {
    for (const auto& [name, hwnd] : controls)
      if (hwnd && hwnd == GetFocus()) return name;
    return "(none)";
  }
  bool isDefaultLooking(const char* name) {
    return (GetWindowLong(controls[name], GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }
  int px(int twips) { return native->pixelsX(twips); }
  int py(int twips) { return native->pixelsY(twips); }

  rt::win32::Win32Window* native = nullptr;
  HWND top = nullptr;
  std::map<std::string, HWND> controls;
};

TEST_F(Win32WindowTest, PlacesAndSizesInTwipsAtTheScreensResolution) {
  start();
  HDC screen = GetDC(nullptr);
  const double dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(py(1440), rt::forms::twipsToPixels(1440, dpi));

  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  EXPECT_EQ(origin.x, px(330)) << "the client area's top-left corner is the layout's place";
  EXPECT_EQ(origin.y, py(765));
  RECT client{}, outer{};
  GetClientRect(top, &client);
  GetWindowRect(top, &outer);
  EXPECT_EQ(client.right, px(8445));
  EXPECT_EQ(outer.bottom - outer.top, py(1780)) << "outer height 1780 twips for two lines";
  EXPECT_LT(client.bottom, outer.bottom - outer.top) << "title bar and borders included";

  const struct {
    const char* name;
    int left, top, width, height;
  } cases[] = {
      {"cmdOtraFrase", 120, 120, 1215, 375},  {"cmdSalir", 3000, 120, 1215, 375},
      {"cmdAcercaDe", 4440, 120, 1215, 375},  {"cmdContar", 1560, 120, 1215, 375},
      {"lstfrase", 120, 600, 8175, 680},      {"txtSegundosRiziSeguir", 7920, 240, 255, 285},
      {"lblSegundosRiziSeguir", 7320, 240, 510, 255},
      {"cmdPausa", 5880, 120, 1215, 375},     {"cmdArrancarReloj", 5880, 120, 1215, 375},
  };
  for (const auto& c : cases) {
    const Edges expected{px(c.left), py(c.top), px(c.left) + px(c.width),
                         py(c.top) + py(c.height)};
    EXPECT_EQ(clientRectOf(controls[c.name]), expected) << c.name;
  }

  // Another saying moves nothing and changes only the heights.
  rt::testing::drawWith(0.0f);
  window->cmdOtraFrase_Click();
  RECT after{};
  GetWindowRect(top, &after);
  EXPECT_EQ(after.left, outer.left);
  EXPECT_EQ(after.top, outer.top);
  EXPECT_EQ(after.right, outer.right);
  EXPECT_EQ(after.bottom - after.top, py(1440));
  EXPECT_EQ(clientRectOf(controls["lstfrase"])[3], py(600) + py(340));
}

// The list whole, and 120 twips under it, inside the client area under any frame: the outer
// height is the one set (340 twips a line and 1100) wherever the frame leaves room for
// that, else the least that keeps the list and its margin. Run with the classic frame and
// again with the taller title bar and borders of Windows 10 and 11
// (VZ_WINE_WINDOW_METRICS), where the window must grow.
TEST_F(Win32WindowTest, TheListAndItsMarginInsideTheClientAreaUnderAnyFrame) {
  rt::testing::writePhraseFile("$\n2\n*\n1\nuno\n*\n2\ntres a\ntres b\ntres c\n*\n");
  start();  // entry 2
  char metrics[8] = {};
  const bool tallFrame = GetEnvironmentVariableA("VZ_WINE_WINDOW_METRICS", metrics, 8) > 0;
  for (const int lines : {3, 1}) {
    if (lines == 1) {
      rt::testing::drawWith(0.0f);
      window->cmdOtraFrase_Click();
    }
    RECT client{}, outer{};
    GetClientRect(top, &client);
    GetWindowRect(top, &outer);
    const int outerHeight = outer.bottom - outer.top;
    const int frame = outerHeight - client.bottom;
    const int listBottom = clientRectOf(controls["lstfrase"])[3];
    const int least = listBottom + py(120);
    const int set = py(340 * lines + 1100);
    ASSERT_EQ(listBottom, py(600) + py(340 * lines)) << lines << " lines";
    EXPECT_GE(client.bottom, least) << lines << " lines, frame " << frame << " px";
    if (set - frame >= least)
      EXPECT_EQ(outerHeight, set) << lines << " lines: the frame leaves room, frame " << frame;
    else
      EXPECT_EQ(client.bottom, least) << lines << " lines: no more than needed, frame " << frame;
    if (tallFrame) {
      EXPECT_GT(outerHeight, set) << lines << " lines, frame " << frame << " px";
    }
  }
}

TEST_F(Win32WindowTest, TextsOnScreen) {
  start();
  EXPECT_EQ(IsWindowUnicode(top) != FALSE, !rt::kNarrowText) << "W functions, or A ones";
  EXPECT_EQ(wideText(top), L"Vavize Rizi Vidivi");
  EXPECT_EQ(wideText(controls["cmdOtraFrase"]), L"&Otra Frase");
  EXPECT_EQ(wideText(controls["cmdArrancarReloj"]), L"&Arrancar Reloj");
  EXPECT_FALSE(SendMessageW(controls["cmdOtraFrase"], WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL)
      << "access keys are drawn underlined";
  EXPECT_EQ(wideText(controls["lblSegundosRiziSeguir"]), L"Seguir:");
  EXPECT_EQ(wideText(controls["txtSegundosRiziSeguir"]), L"10");
  HWND list = controls["lstfrase"];
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  wchar_t item[64] = {};
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, L"dos m\u00e1s");

  // What the user types goes to the text box; the next tick writes over it.
  HWND seconds = controls["txtSegundosRiziSeguir"];
  SetFocus(seconds);
  SendMessageW(seconds, EM_SETSEL, 0, -1);
  SendMessageW(seconds, WM_CHAR, L'7', 1);
  EXPECT_EQ(rt::testing::utf8(window->txtSegundosRiziSeguir.text()), "7");
  window->tmrAutomatico_Timer();
  EXPECT_EQ(wideText(seconds), L"9");
}

// The native list keeps of a long line only what its width shows: the line's first
// characters, as many as fill the list and a little more; a short line whole.
TEST_F(Win32WindowTest, TheListKeepsWhatItsWidthShows) {
  const std::string longLine(400, 'm');
  rt::testing::writePhraseFile("$\n1\n*\n1\n" + longLine + "\ncorta\n*\n");
  start();
  HWND list = controls["lstfrase"];
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  const auto length = SendMessageW(list, LB_GETTEXTLEN, 0, 0);
  std::wstring item(static_cast<std::size_t>(length), L'\0');
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item.data()));
  RECT r{};
  GetClientRect(list, &r);
  HDC dc = GetDC(list);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, item.c_str(), static_cast<int>(item.size()), &size);
  ReleaseDC(list, dc);
  EXPECT_LT(item.size(), longLine.size());
  EXPECT_EQ(item, std::wstring(item.size(), L'm'));
  EXPECT_GT(size.cx, r.right) << "the kept part reaches the list's edge";
  EXPECT_EQ(window->lstfrase.items().size(), 2u);
  EXPECT_EQ(window->lstfrase.items()[0].size(), longLine.size()) << "the control keeps it all";
  wchar_t second[16] = {};
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(second));
  EXPECT_STREQ(second, L"corta");
}

TEST_F(Win32WindowTest, FontsWithTheLayoutsCharacterSet) {
  start();
  auto fontOf = [](HWND hwnd) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
  };
  const LOGFONTW script = fontOf(top);
  EXPECT_EQ(script.lfHeight, -py(225)) << "11.25 pt";
  EXPECT_EQ(script.lfWeight, 600);
  EXPECT_FALSE(script.lfItalic || script.lfUnderline || script.lfStrikeOut);
  EXPECT_EQ(script.lfCharSet, rt::kFontCharset) << "0 in the wide build, 1 in the narrow one";
  EXPECT_NE(script.lfFaceName[0], 0) << "the face, or the installed replacement";
  const LOGFONTW list = fontOf(controls["lstfrase"]);
  EXPECT_EQ(std::wstring(list.lfFaceName), script.lfFaceName) << "the list has the window's";
  EXPECT_EQ(list.lfHeight, script.lfHeight);
  for (const char* name : {"cmdOtraFrase", "txtSegundosRiziSeguir", "lblSegundosRiziSeguir"}) {
    const LOGFONTW sans = fontOf(controls[name]);
    EXPECT_EQ(sans.lfHeight, -py(165)) << name << ": 8.25 pt";
    EXPECT_EQ(sans.lfWeight, 400) << name;
    EXPECT_EQ(sans.lfCharSet, rt::kFontCharset) << name;
    EXPECT_NE(std::wstring(sans.lfFaceName), script.lfFaceName) << name;
  }
}

TEST_F(Win32WindowTest, StackingTopFirstAndParaRelojCoveringArrancarReloj) {
  start();
  std::vector<std::string> topFirst;
  for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    for (const auto& [name, hwnd] : controls)
      if (hwnd == child) topFirst.push_back(name);
  EXPECT_EQ(topFirst, (std::vector<std::string>{"cmdPausa", "txtSegundosRiziSeguir", "lstfrase",
                                                "cmdContar", "cmdAcercaDe", "cmdSalir",
                                                "cmdOtraFrase", "cmdArrancarReloj",
                                                "lblSegundosRiziSeguir"}));
  const Edges place = clientRectOf(controls["cmdPausa"]);
  const POINT middle{(place[0] + place[2]) / 2, (place[1] + place[3]) / 2};
  EXPECT_EQ(ChildWindowFromPointEx(top, middle, CWP_SKIPINVISIBLE), controls["cmdPausa"]);
  window->cmdPausa_Click();
  EXPECT_FALSE(IsWindowVisible(controls["cmdPausa"]));
  EXPECT_EQ(ChildWindowFromPointEx(top, middle, CWP_SKIPINVISIBLE), controls["cmdArrancarReloj"]);
  window->cmdArrancarReloj_Click();
  EXPECT_EQ(ChildWindowFromPointEx(top, middle, CWP_SKIPINVISIBLE), controls["cmdPausa"]);
}

TEST_F(Win32WindowTest, TabAndArrowsFollowTheTabOrder) {
  start();
  EXPECT_EQ(focused(), "cmdOtraFrase") << "the first of the tab order has the focus";
  // While the clock runs, "Arrancar Reloj" lies covered: Tab passes it over.
  const char* order[] = {"cmdSalir", "cmdAcercaDe", "cmdContar", "lstfrase",
                         "txtSegundosRiziSeguir", "cmdPausa", "cmdOtraFrase"};
  for (const char* expected : order) {
    press(VK_TAB);
    EXPECT_EQ(focused(), expected);
  }
  press(VK_TAB, true);
  EXPECT_EQ(focused(), "cmdPausa") << "Shift+Tab goes back";
  press(VK_LEFT);
  EXPECT_EQ(focused(), "txtSegundosRiziSeguir") << "an arrow on a button moves as Tab does";
  press(VK_TAB);
  press(VK_RIGHT);
  EXPECT_EQ(focused(), "cmdOtraFrase");

  // Hidden, Parar Reloj is passed over; the button that had the focus gives it on to the
  // one it uncovered, which Tab now reaches.
  press(VK_LEFT);
  EXPECT_EQ(focused(), "cmdPausa");
  press(VK_SPACE);
  EXPECT_FALSE(window->tmrAutomatico.enabled());
  EXPECT_EQ(focused(), "cmdArrancarReloj");
  press(VK_TAB, true);
  EXPECT_EQ(focused(), "txtSegundosRiziSeguir");
  press(VK_TAB);
  EXPECT_EQ(focused(), "cmdArrancarReloj");
  // Covered again with the focus, it hands the focus to the button over it.
  press(VK_SPACE);
  EXPECT_TRUE(window->tmrAutomatico.enabled());
  EXPECT_EQ(focused(), "cmdPausa");
}

// What a screen reader asks through Active Accessibility: the seconds box under the name
// of its label, the saying said through the focused control, and the covered button not
// shown.
TEST_F(Win32WindowTest, ScreenReadersHearTheSecondsBoxNamedAndNotTheCoveredButton) {
  start();
  auto accessible = [](HWND hwnd) {
    IAccessible* object = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    return object;
  };
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  IAccessible* box = accessible(controls["txtSegundosRiziSeguir"]);
  ASSERT_NE(box, nullptr);
  BSTR name = nullptr;
  EXPECT_EQ(box->get_accName(self, &name), S_OK);
  EXPECT_EQ(std::wstring(name ? name : L""), L"Seguir:");
  SysFreeString(name);
  BSTR text = nullptr;
  EXPECT_EQ(box->get_accValue(self, &text), S_OK) << "the rest is the system's own";
  EXPECT_EQ(std::wstring(text ? text : L""), L"10");
  SysFreeString(text);
  box->Release();

  auto invisible = [&](const char* name) {
    IAccessible* button = accessible(controls[name]);
    VARIANT state{};
    EXPECT_EQ(button->get_accState(self, &state), S_OK);
    button->Release();
    return (state.lVal & STATE_SYSTEM_INVISIBLE) != 0;
  };
  // The saying, and at start the warning, as the description of the focused control,
  // until the focus leaves it.
  auto description = [&](const char* name) {
    IAccessible* control = accessible(controls[name]);
    BSTR text = nullptr;
    control->get_accDescription(self, &text);
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    control->Release();
    return value;
  };
  const std::wstring saying = L"dos m\u00E1s dos b";
  EXPECT_EQ(description("cmdOtraFrase"),
            saying + L" La ventana se cierra sola en diez segundos. Alt+P detiene el reloj.");
  press(VK_TAB);
  EXPECT_EQ(description("cmdOtraFrase"), L"") << "said once";
  EXPECT_EQ(description("cmdSalir"), L"");
  press(VK_TAB, true);
  press(VK_RETURN);  // Otra Frase
  EXPECT_EQ(description("cmdOtraFrase"), saying);

  window->cmdArrancarReloj_Click();  // Otra Frase stopped the clock
  EXPECT_TRUE(invisible("cmdArrancarReloj")) << "covered by Parar Reloj";
  EXPECT_FALSE(invisible("cmdPausa"));
  window->cmdPausa_Click();
  EXPECT_FALSE(invisible("cmdArrancarReloj")) << "uncovered";
}

TEST_F(Win32WindowTest, EnterClicksTheFocusedButtonOrElseSalirAndEscapeDoesNothing) {
  start();
  EXPECT_TRUE(isDefaultLooking("cmdOtraFrase")) << "the focused button is the one Enter clicks";
  EXPECT_FALSE(isDefaultLooking("cmdSalir"));
  press(VK_RETURN);
  EXPECT_FALSE(rt::programHasEnded());
  EXPECT_FALSE(window->tmrAutomatico.enabled()) << "Otra Frase ran and stopped the clock";

  press(VK_ESCAPE);
  SetFocus(controls["lstfrase"]);
  pump();
  press(VK_ESCAPE);
  EXPECT_FALSE(rt::programHasEnded()) << "Escape does nothing";
  EXPECT_TRUE(shownBoxes().empty());
  EXPECT_TRUE(isDefaultLooking("cmdSalir")) << "away from the buttons, Salir is the default";
  EXPECT_FALSE(isDefaultLooking("cmdOtraFrase"));

  for (const char* focus : {"lstfrase", "txtSegundosRiziSeguir"}) {
    rt::resetProgramEndedForTesting();
    SetFocus(controls[focus]);
    pump();
    press(VK_RETURN);
    EXPECT_TRUE(rt::programHasEnded()) << focus;
    EXPECT_EQ(rt::programEndStatus(), 0);
  }
}

// One button at a time has the default frame, which is also what accessibility tools
// report as the default: the focused push button, or "Salir" while the focus is elsewhere.
TEST_F(Win32WindowTest, OneDefaultButtonAtATimeFollowingTheFocus) {
  start();
  window->cmdPausa_Click();  // uncovers "Arrancar Reloj"
  SetFocus(controls["cmdArrancarReloj"]);
  press(VK_TAB);
  const struct {
    const char* focus;
    const char* marked;
  } cases[] = {  // in tab order, "Parar Reloj" hidden
      {"cmdOtraFrase", "cmdOtraFrase"}, {"cmdSalir", "cmdSalir"},
      {"cmdAcercaDe", "cmdAcercaDe"},   {"cmdContar", "cmdContar"},
      {"lstfrase", "cmdSalir"},         {"txtSegundosRiziSeguir", "cmdSalir"},
      {"cmdArrancarReloj", "cmdArrancarReloj"}, {"cmdOtraFrase", "cmdOtraFrase"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(focused(), c.focus);
    std::vector<std::string> marked;
    for (const auto& [name, hwnd] : controls)
      if (name.rfind("cmd", 0) == 0 && isDefaultLooking(name.c_str())) marked.push_back(name);
    EXPECT_EQ(marked, std::vector<std::string>{c.marked}) << "focus on " << c.focus;
    press(VK_TAB);
  }
}

TEST_F(Win32WindowTest, AccessKeysClickTheirButtons) {
  start();
  PostMessage(GetFocus(), WM_CHAR, 's', 1);
  pump();
  EXPECT_FALSE(rt::programHasEnded()) << "the letter without Alt";
  pressAlt('c');
  ASSERT_EQ(shownBoxes().size(), 1u) << "Alt+C: Contar";
  EXPECT_EQ(rt::testing::utf8(shownBoxes()[0].prompt),
            "Cantidad de Vavize. Seg\xC3\xBAn \"d:\\vavize\\vavize.txt\" : 2 Contadas: 2");
  EXPECT_EQ(focused(), "cmdContar");
  window->cmdArrancarReloj_Click();
  pressAlt('p');
  EXPECT_FALSE(window->tmrAutomatico.enabled()) << "Alt+P: Parar Reloj";
  EXPECT_FALSE(IsWindowVisible(controls["cmdPausa"]));
  pressAlt('p');
  EXPECT_NE(focused(), "cmdPausa") << "a hidden button has no access key";
  EXPECT_FALSE(rt::programHasEnded());
  pressAlt('s');
  EXPECT_TRUE(rt::programHasEnded()) << "Alt+S: Salir";
  EXPECT_EQ(rt::programEndStatus(), 0);
}

TEST_F(Win32WindowTest, TheTimerTicksOnlyOnceShownAndWhileEnabled) {
  window = std::make_unique<app::FrmPresentacion>();
  window->loadAndShow();
  const ULONGLONG shown = GetTickCount64();
  pump();
  // A real tick, about a second from showing; the thread's own timer only keeps a broken
  // timer from holding the test forever.
  const UINT_PTR guard = SetTimer(nullptr, 0, 30000, nullptr);
  MSG msg;
  while (window->segundosRestantes == 10 && GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && !msg.hwnd) break;
    rt::win32::processMessage(msg);
  }
  KillTimer(nullptr, guard);
  EXPECT_EQ(window->segundosRestantes, 9);
  EXPECT_GE(GetTickCount64() - shown, 900u) << "a whole interval, never a fraction of it";
  window->cmdPausa_Click();
  // Stopped, the window's timer is gone: nothing is left to deliver a tick.
  EXPECT_FALSE(KillTimer(rt::win32::liveWindows().back()->hwnd(), window->tmrAutomatico.index() + 1));
}

TEST_F(Win32WindowTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
  start();
  SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box, Alt+F4
  EXPECT_TRUE(rt::programHasEnded());
  EXPECT_EQ(rt::programEndStatus(), 0);
}

// The real message box, read and answered from inside as a user would see it.
struct SeenBox {
  std::wstring caption, text;
  int buttons = 0;
  bool okButton = false;
  bool stopIcon = false, informationIcon = false;
  HWND owner = nullptr;
  int textLines = 0;          // as the text control lays the text out in its width
  bool textInsideBox = false;
};
SeenBox seenBox;
HHOOK boxHook = nullptr;

BOOL CALLBACK noteChild(HWND child, LPARAM) {
  wchar_t cls[32] = {};
  GetClassNameW(child, cls, 32);
  const LONG style = GetWindowLong(child, GWL_STYLE);
  if (!_wcsicmp(cls, L"Button") && (style & WS_VISIBLE)) {
    ++seenBox.buttons;
    seenBox.okButton = GetDlgCtrlID(child) == IDOK;
  }
  if (!_wcsicmp(cls, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    seenBox.stopIcon = icon && icon == LoadIcon(nullptr, IDI_HAND);
    seenBox.informationIcon = icon && icon == LoadIcon(nullptr, IDI_ASTERISK);
  }
  return TRUE;
}

HWND boxOnScreen = nullptr;

// Read once the box is laid out and shown: before the program's window is shown, the box
// is activated before its text is set.
void CALLBACK readAndAnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND box = boxOnScreen;
  seenBox.caption = wideText(box);
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  seenBox.text = text;
  seenBox.owner = GetWindow(box, GW_OWNER);
  HWND shown = GetDlgItem(box, 0xFFFF);
  RECT width{}, inBox{}, boxClient{};
  GetClientRect(shown, &width);
  GetWindowRect(shown, &inBox);
  MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&inBox), 2);
  GetClientRect(box, &boxClient);
  HDC dc = GetDC(shown);
  HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(shown, WM_GETFONT, 0, 0)));
  RECT one{}, wrapped{0, 0, width.right, 0};
  DrawTextW(dc, text, -1, &one, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  DrawTextW(dc, text, -1, &wrapped, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
  SelectObject(dc, before);
  ReleaseDC(shown, dc);
  seenBox.textLines = one.bottom > 0 ? static_cast<int>(wrapped.bottom / one.bottom) : 0;
  seenBox.textInsideBox = inBox.left >= 0 && inBox.right <= boxClient.right &&
                          inBox.bottom <= boxClient.bottom;
  EnumChildWindows(box, noteChild, 0);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

LRESULT CALLBACK answerBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto box = reinterpret_cast<HWND>(wParam);
    wchar_t cls[16] = {};
    GetClassNameW(box, cls, 16);
    if (!wcscmp(cls, L"#32770")) {
      boxOnScreen = box;
      SetTimer(nullptr, 0, 10, readAndAnswerBox);  // the box's own loop calls it
    }
  }
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

TEST_F(Win32WindowTest, MessageBoxesAreModalWithTheirIconAndOneOkButton) {
  start();
  rt::testing::showRealMessageBoxes();  // the real box, answered by the hook
  boxHook = SetWindowsHookExW(WH_CBT, answerBox, nullptr, GetCurrentThreadId());
  seenBox = {};
  window->cmdContar_Click();
  const SeenBox counted = seenBox;
  seenBox = {};
  rt::messageBox(VZ_T("Error Desconocido"), rt::style::kCritical);
  UnhookWindowsHookEx(boxHook);
  rt::testing::recordMessageBoxes();

  EXPECT_EQ(counted.caption, L"Vavize Rizi Vidivi");
  EXPECT_EQ(counted.text, L"Cantidad de Vavize. Seg\u00fan \"d:\\vavize\\vavize.txt\" : 2 Contadas: 2");
  EXPECT_TRUE(counted.informationIcon);
  EXPECT_EQ(counted.buttons, 1);
  EXPECT_TRUE(counted.okButton);
  EXPECT_EQ(counted.owner, top) << "owned by the window on screen";
  EXPECT_EQ(seenBox.text, L"Error Desconocido");
  EXPECT_TRUE(seenBox.stopIcon);
  EXPECT_EQ(seenBox.buttons, 1);
}

// The file's path is never broken across lines in a message box: the box grows to keep its
// short text on one line. Run at 96 DPI and again at 120 and 144.
TEST_F(Win32WindowTest, TheBoxesKeepThePathOnOneLine) {
  start();
  rt::testing::showRealMessageBoxes();  // the real box, answered by the hook
  boxHook = SetWindowsHookExW(WH_CBT, answerBox, nullptr, GetCurrentThreadId());
  seenBox = {};
  window->cmdContar_Click();
  const SeenBox counted = seenBox;
  seenBox = {};
  std::filesystem::remove(rt::testing::phraseFilePath());
  window->cmdContar.click();  // the file-not-found report, which ends the program
  const SeenBox missing = seenBox;
  seenBox = {};
  window.reset();
  rt::resetProgramEndedForTesting();
  makeAndShow();  // the same report at start-up, before any window is shown
  const SeenBox atStart = seenBox;
  UnhookWindowsHookEx(boxHook);
  rt::testing::recordMessageBoxes();
  EXPECT_EQ(atStart.owner, nullptr);
  const wchar_t* const notFound = L"No se pudo encontrar el archivo \"d:\\vavize\\vavize.txt\"";
  const struct {
    const SeenBox& seen;
    const wchar_t* text;
  } cases[] = {
      {counted, L"Cantidad de Vavize. Seg\u00fan \"d:\\vavize\\vavize.txt\" : 2 Contadas: 2"},
      {missing, notFound},
      {atStart, notFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.seen.text, c.text);
    EXPECT_EQ(c.seen.textLines, 1) << py(1440) << " DPI";
    EXPECT_TRUE(c.seen.textInsideBox) << py(1440) << " DPI";
    EXPECT_EQ(c.seen.buttons, 1);
  }
}

// The count report, answered as a user would: the focus is back where it was.
TEST_F(Win32WindowTest, TheFocusComesBackAfterTheCountReport) {
  start();
  rt::testing::showRealMessageBoxes();  // the real box, answered by the hook
  boxHook = SetWindowsHookExW(WH_CBT, answerBox, nullptr, GetCurrentThreadId());
  pressAlt('c');
  pump();
  const std::string afterAltC = focused();
  const std::wstring firstBox = seenBox.text;
  SetFocus(controls["lstfrase"]);
  pump();
  window->cmdContar_Click();
  pump();
  const std::string afterCall = focused();
  UnhookWindowsHookEx(boxHook);
  rt::testing::recordMessageBoxes();
  EXPECT_FALSE(firstBox.empty()) << "Alt+C opened the real box";
  EXPECT_EQ(afterAltC, "cmdContar");
  EXPECT_EQ(afterCall, "lstfrase");
  EXPECT_EQ(GetActiveWindow(), top);
}

// Alt+A reaches only what the user sees: at start "Parar Reloj" covers "Arrancar Reloj",
// so "Acerca De" is clicked; with the clock stopped both are seen, and the key moves the
// focus between them without clicking either.
TEST_F(Win32WindowTest, AltAReachesOnlyTheButtonsThatCanBeSeen) {
  start();
  pressAlt('a');
  EXPECT_FALSE(window->tmrAutomatico.enabled()) << "Acerca De stopped the clock";
  EXPECT_EQ(focused(), "cmdAcercaDe");
  for (const char* next : {"cmdArrancarReloj", "cmdAcercaDe", "cmdArrancarReloj"}) {
    pressAlt('A');
    EXPECT_EQ(focused(), next);
    EXPECT_FALSE(window->tmrAutomatico.enabled()) << "nothing clicked, " << next;
  }
  EXPECT_TRUE(shownBoxes().empty());
  EXPECT_FALSE(rt::programHasEnded());
}

// Wine's own "MS Sans Serif" with the edit control's margins: "10" fits the room that the
// box gives its text, at the screen's resolution (the tests run at 96, 120 and 144 DPI).
TEST_F(Win32WindowTest, TheSecondsBoxShowsTenWhole) {
  start();
  HWND box = controls["txtSegundosRiziSeguir"];
  HDC dc = GetDC(box);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SIZE ten{};
  GetTextExtentPoint32W(dc, L"10", 2, &ten);
  SelectObject(dc, before);
  ReleaseDC(box, dc);
  RECT shown{}, client{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
  GetClientRect(box, &client);
  const int dpi = py(1440);
  EXPECT_STREQ(face, L"MS Sans Serif") << dpi << " DPI";
  EXPECT_EQ(wideText(box), L"10");
  EXPECT_LE(ten.cx, shown.right - shown.left)
      << dpi << " DPI: \"10\" is " << ten.cx << " px wide, the box shows " << shown.left
      << ".." << shown.right << " of its " << client.right << " px";
  EXPECT_LE(ten.cy, client.bottom) << dpi << " DPI: the digits' height";
  EXPECT_GE(shown.left, client.left);
  EXPECT_LE(shown.right, client.right);
}

// A character that the narrow build's code page lacks shows as the code page's "?", not
// as a look-alike that changes the saying; the wide build shows every one as it is.
TEST_F(Win32WindowTest, CharactersOutsideTheCodePageShowAsQuestionMarks) {
  rt::testing::writePhraseFile("$\n1\n*\n1\n\xC5\x82 \xCE\xA9 \xE2\x88\x9E \xC3\xA1\n*\n");  // ł Ω ∞ á
  start();
  HWND list = controls["lstfrase"];
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  if (rt::kNarrowText) {
    ASSERT_EQ(GetACP(), 1252u) << "the code page the expected text is written for";
    char item[64] = {};
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "? ? ? \xE1");
  } else {
    wchar_t item[64] = {};
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, L"\u0142 \u03a9 \u221e \u00e1");
  }
}

}  // namespace
