// Heights of a framed control where Qt's pixels are not whole pixels of the screen
// (scale factors 1.25, 1.5, 1.75; 120 or 144 DPI).
#pragma once

namespace rt::qt {

// A height, near `height`, at which a framed control at `top` (both in Qt's pixels) shows
// its bottom border. The border is drawn on its last row of Qt's pixels, and the view
// inside it, a widget of its own, ends where that row begins: where that edge falls in the
// second half of a screen pixel, the view takes the whole of that pixel, and with it the
// only screen row that the border was drawn on.
int heightShowingBottomBorder(int top, int height, double ratio);

}  // namespace rt::qt
