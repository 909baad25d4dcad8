// The client area's height for an outer height that the program sets: the rule that keeps
// the window's lowest control, and some room under it, inside the window whatever the
// height of the system's frame.
#pragma once

#include "forms/layout.h"

namespace rt::forms {

// The room kept under the lowest control. The classic frame of 24 pixels at 96 DPI (an
// 18-pixel title bar and two 3-pixel borders), which the program's heights were made for,
// leaves 9 pixels under its list; a little less here, so that under that frame, and any
// lower one, the outer height is the one set.
inline constexpr int kRoomUnderControlsTwips = 120;

// The client area's height, in pixels at `dpi`, for a window of `outerTwips` outer height
// whose frame (title bar and borders, top and bottom together) is `frameTopBottomPixels`
// high and whose lowest control ends `controlsBottomPixels` below the client area's top.
// It is the outer height less the frame wherever that leaves the lowest control and
// kRoomUnderControlsTwips under it inside; under a taller frame (the title bars of
// GNOME, KDE and Windows 10/11 are), it is that least height, and the window grows past
// its outer height rather than cut its lowest control.
constexpr int clientHeightPixels(int outerTwips, int frameTopBottomPixels,
                                 int controlsBottomPixels, double dpi) {
  const int fromOuter = twipsToPixels(outerTwips, dpi) - frameTopBottomPixels;
  const int least = controlsBottomPixels + twipsToPixels(kRoomUnderControlsTwips, dpi);
  return fromOuter > least ? fromOuter : least;
}

}  // namespace rt::forms
