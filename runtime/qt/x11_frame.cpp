/*
 * Learns the height of a window's frame from X properties. The constructor sends off the atom
 * names and installs an event filter; requestBeforeMap collects the atoms and, if the root
 * window's list holds the request, sends it to the window manager. Later property changes arrive
 * at nativeEventFilter, where read() fetches the extents and runs the callback if the height
 * differs. Without an X connection nothing is sent and the height stays empty.
 */
#include "qt/x11_frame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace rt::qt {
namespace {

// Null without an application object or on a platform other than X11; callers take that as nothing
// to do.
xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// xcb hands over replies allocated with malloc, so they are released with free, not delete.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The order ties three places together: cookies_ here, and the atoms array in requestBeforeMap.
constexpr const char* kAtomNames[] = {"_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS",
                                      "_NET_SUPPORTED"};

}  // namespace

bool onX11() { return x11Connection() != nullptr; }

X11Frame::X11Frame(std::function<void()> changed) : changed_(std::move(changed)) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  // The 1 is only_if_exists: a name nobody has interned comes back as XCB_ATOM_NONE instead of
  // being created.
  for (int i = 0; i < 3; ++i)
    cookies_[i] = xcb_intern_atom(connection, 1,
                                  static_cast<std::uint16_t>(std::strlen(kAtomNames[i])),
                                  kAtomNames[i])
                      .sequence;
  asked_ = true;
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Frame::~X11Frame() {
  if (!asked_) return;
  if (xcb_connection_t* connection = x11Connection(); connection && !namesTaken_)
    for (const unsigned cookie : cookies_) xcb_discard_reply(connection, cookie);  // never shown
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Frame::requestBeforeMap(const QWidget& window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection || !asked_) return false;
  // winId() creates the native window if there is none yet, so the id exists before mapping.
  window_ = static_cast<xcb_window_t>(window.winId());
  // Each cookie's reply can be taken only once, so later calls reuse the atoms; the flag also
  // keeps the destructor from discarding them.
  if (!namesTaken_) {
    namesTaken_ = true;
    unsigned* atoms[] = {&extentsAtom_, &requestAtom_, &supportedAtom_};
    for (int i = 0; i < 3; ++i) {
      const Owned<xcb_intern_atom_reply_t> reply(
          xcb_intern_atom_reply(connection, xcb_intern_atom_cookie_t{cookies_[i]}, nullptr),
          &std::free);
      *atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
  }
  // A name that no client has made is in no window manager's list of what it supports.
  if (requestAtom_ == XCB_ATOM_NONE || supportedAtom_ == XCB_ATOM_NONE) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const Owned<xcb_get_property_reply_t> supported(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, root, supportedAtom_, XCB_ATOM_ATOM, 0, 4096), nullptr),
      &std::free);
  if (!supported || supported->format != 32) return false;
  const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  // The length is in bytes and an atom takes 4, so 240 bytes are 60 atoms.
  const int count = xcb_get_property_value_length(supported.get()) / 4;
  bool answers = false;
  for (int i = 0; i < count && !answers; ++i) answers = listed[i] == requestAtom_;
  if (!answers) return false;

  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window_;
  request.type = requestAtom_;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  // xcb buffers requests; without the flush this one could sit unsent while the caller waits for
  // an answer.
  xcb_flush(connection);
  return true;
}

bool X11Frame::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (window_ == 0 || extentsAtom_ == 0 || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client, so it is masked off before comparing.
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
  if (notify->window == window_ && notify->atom == extentsAtom_) read();
  return false;  // Qt sees it too
}

void X11Frame::read() {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, window_, extentsAtom_, XCB_ATOM_CARDINAL, 0, 4),
          nullptr),
      &std::free);
  std::optional<int> height;
  // A missing or deleted property has another type, which leaves the height empty.
  if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
      xcb_get_property_value_length(reply.get()) == 4 * 4) {
    const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // Extents of 1, 1, 28, 4 give 32.
    height = static_cast<int>(extents[2] + extents[3]);  // left, right, top, bottom
  }
  // A change in only the left or right side ends here, without a callback.
  if (height == height_) return;
  height_ = height;
  if (changed_) changed_();
}

}  // namespace rt::qt
