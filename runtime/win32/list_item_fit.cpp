#include "win32/list_item_fit.h"

#include <algorithm>

namespace rt::win32 {
namespace {

// Characters kept past the last one that fits whole: the one that the edge cuts, and
// one more for an overhang or a kerned pair.
constexpr std::size_t kPastTheEdge = 2;

bool isHighSurrogate(TCHAR c) {
  return sizeof(TCHAR) == 2 && static_cast<unsigned>(c) >= 0xD800 &&
         static_cast<unsigned>(c) <= 0xDBFF;
}

}  // namespace

NativeString shownPartOf(HWND list, NativeString item) {
  RECT r{};
  GetWindowRect(list, &r);  // wider than the part that the items are drawn in
  HDC dc = GetDC(list);
  if (!dc) return item;
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
  INT fit = 0;
  SIZE size{};
  const BOOL measured = GetTextExtentExPoint(dc, item.c_str(), static_cast<int>(item.size()),
                                             std::max<LONG>(r.right - r.left, 0), &fit, nullptr,
                                             &size);
  SelectObject(dc, previous);
  ReleaseDC(list, dc);
  if (!measured || fit < 0) return item;
  std::size_t kept = std::min(item.size(), static_cast<std::size_t>(fit) + kPastTheEdge);
  if (kept < item.size() && isHighSurrogate(item[kept - 1])) ++kept;  // a pair stays whole
  item.resize(kept);
  return item;
}

}  // namespace rt::win32
