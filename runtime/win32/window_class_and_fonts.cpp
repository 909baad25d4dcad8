/*
 * Registers the window class that the program's windows share and makes fonts from layouts.
 * Registration loads the icons first, since the class carries them, and a static flag turns later
 * calls into no-ops. createFont settles the face before it creates the font, by asking the
 * system's enumeration; the callbacks here report through a variable of the caller, passed as the
 * LPARAM. Each call makes a new font, which the caller owns.
 */
#include "win32/window_class_and_fonts.h"

#include <algorithm>
#include <cmath>

#include "forms/font_fallbacks.h"

namespace rt::win32 {
namespace {

// --- The program's icon: the first icon in the program file, in both sizes the system uses.

struct IconName {
  bool found = false;
  WORD id = 0;
  NativeString name;
  LPCTSTR resource() const { return name.empty() ? MAKEINTRESOURCE(id) : name.c_str(); }
};

// A resource name is either a 16-bit id carried in the pointer itself or a real string; the string
// is copied so that it outlasts the enumeration.
BOOL CALLBACK takeFirstIcon(HMODULE, LPCTSTR, LPTSTR name, LONG_PTR out) {
  auto& icon = *reinterpret_cast<IconName*>(out);
  icon.found = true;
  if (IS_INTRESOURCE(name))
    icon.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  else
    icon.name = name;
  // Stops at the first icon. EnumResourceNames then returns FALSE even on success, so programIcon
  // goes by found instead.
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

}  // namespace

const TCHAR kWindowClassName[] = TEXT("VavizeForm");

void registerWindowClass(WNDPROC windowProc) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hIcon = programIcon(SM_CXICON, SM_CYICON);
  wc.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour stands in for a brush as its index plus one, which keeps colour 0 apart from a
  // null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClassName;
  if (!RegisterClassEx(&wc)) throwLastError("RegisterClassEx");
  registered = true;
}

// --- Fonts: the layout's face where it is installed, else the first installed replacement.

namespace {

int CALLBACK noteFace(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

void copyFace(LOGFONT& font, const NativeString& face) {
  // One place is kept for the terminator: with LF_FACESIZE at 32, a longer name is cut to 31
  // characters.
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.begin(), n, font.lfFaceName);
  font.lfFaceName[n] = 0;
}

bool faceInstalled(HDC dc, std::string_view face) {
  LOGFONT probe{};
  // Matches the face in whatever character sets it has; the layout's own charset plays no part in
  // this test.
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

}  // namespace

HFONT createFont(const forms::FontLayout& layout, double dpiY) {
  HDC dc = GetDC(nullptr);
  LOGFONT font{};
  // A negative height means the character height without internal leading, as point sizes do: 12
  // points at 96 dpi give -16.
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

}  // namespace rt::win32
