// The frame that an X11 window manager puts round a window, in the screen's own pixels,
// learnt before the window is first mapped where the window manager can say.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>
#include <optional>

class QWidget;

namespace rt::qt {

// Whether the program shows its windows through an X server.
bool onX11();

// Follows the frame of one top-level window on X11 (_NET_FRAME_EXTENTS): it reads the
// announced frame only when the window manager changes it, never by asking ahead of it.
class X11Frame : public QAbstractNativeEventFilter {
 public:
  // `changed` runs whenever the announced frame changes. Nothing is waited for here: the
  // names that it needs are asked for now and their answers taken later.
  explicit X11Frame(std::function<void()> changed);
  ~X11Frame() override;
  X11Frame(const X11Frame&) = delete;
  X11Frame& operator=(const X11Frame&) = delete;

  // Asks the window manager, if it says that it answers (_NET_REQUEST_FRAME_EXTENTS),
  // for the frame that it will put round the window, not yet mapped; false when no one
  // will answer, and the frame is known only once the window is framed.
  bool requestBeforeMap(const QWidget& window);

  // The top and bottom of the frame together, once announced.
  std::optional<int> height() const { return height_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void read();

  std::function<void()> changed_;
  std::optional<int> height_;
  unsigned window_ = 0;
  unsigned extentsAtom_ = 0;
  unsigned requestAtom_ = 0;
  unsigned supportedAtom_ = 0;
  unsigned cookies_[3] = {};
  bool asked_ = false;
  bool namesTaken_ = false;
};

}  // namespace rt::qt
