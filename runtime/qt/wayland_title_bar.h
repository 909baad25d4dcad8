// The window's title bar on Wayland: Qt's own, whose height the program knows.
#pragma once

class QWidget;

namespace rt::qt {

// Shows a top-level window. On Wayland, Qt 6.4 leaves the choice of title bar to a
// compositor that offers to draw one (xdg-decoration), and kwin then draws its own, of a
// height that no Wayland message tells the program: the window would come out that much
// taller than its outer height. So the window is shown without asking (a window without
// a frame asks for none) and then given Qt's own title bar back at once; with no request
// made, the compositor leaves the title bar to the program, as weston and mutter always do.
void showWithOwnTitleBar(QWidget& window);

}  // namespace rt::qt
