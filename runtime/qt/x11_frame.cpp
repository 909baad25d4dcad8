#include "qt/x11_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace rt::qt {
namespace {

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

bool onX11() { return x11Connection() != nullptr; }

std::optional<int> x11FrameHeight(const QWidget& window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection || !window.windowHandle()) return std::nullopt;

  static const char kName[] = "_NET_FRAME_EXTENTS";
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (atom == XCB_ATOM_NONE) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, std::strlen(kName), kName),
                              nullptr),
        &std::free);
    if (!reply || reply->atom == XCB_ATOM_NONE) return std::nullopt;
    atom = reply->atom;
  }

  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4),
          nullptr),
      &std::free);
  if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) != 4 * 4)
    return std::nullopt;
  const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return static_cast<int>(extents[2] + extents[3]);  // left, right, top, bottom
}

}  // namespace rt::qt
