/*
 * Shows the window without a frame and then clears the hint, on Wayland alone; elsewhere it is a
 * plain show().
 */
#include "qt/wayland_title_bar.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace rt::qt {

void showWithOwnTitleBar(QWidget& window) {
  const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (wayland) window.setWindowFlag(Qt::FramelessWindowHint, true);
  window.show();
  // show() creates this QWindow, so it comes first.
  if (QWindow* native = window.windowHandle(); wayland && native)
    native->setFlags(native->flags() & ~Qt::FramelessWindowHint);
}

}  // namespace rt::qt
