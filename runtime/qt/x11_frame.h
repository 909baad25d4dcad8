// The frame that an X11 window manager puts round a window, in the screen's own pixels.
#pragma once

#include <optional>

class QWidget;

namespace rt::qt {

// The top and bottom of the frame together, as the window manager announces them
// (_NET_FRAME_EXTENTS); nothing when the window is not on X11 or nothing announces a frame.
// Qt's own figure is in its scaled pixels, each side rounded, and may be out by two pixels
// at 200 % scale.
std::optional<int> x11FrameHeight(const QWidget& window);

// Whether the program shows its windows through an X server.
bool onX11();

}  // namespace rt::qt
