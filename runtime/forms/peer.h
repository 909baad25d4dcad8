// What a backend gives the forms layer: the native side of a window and of each control.
// The forms layer holds the state and tells the peer of every change.
#pragma once

#include <memory>

#include "text.h"

namespace rt::forms {

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void setVisible(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;  // for a timer: ticking or not
  virtual void setText(TextView text) = 0;
  virtual void setHeight(int twips) = 0;
  virtual void clearItems() = 0;
  // Called once the item is the list control's last; it stays there until the list is
  // cleared, so a peer may read it from the control rather than keep a copy.
  virtual void addItem(TextView item) = 0;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  // The peer of the control at this index of the layout's control list.
  virtual ControlPeer& control(std::size_t index) = 0;
  // The height of the whole window, title bar and borders included.
  virtual void setOuterHeight(int twips) = 0;
  // Shows the window with the focus on the first control of the tab order.
  virtual void show() = 0;
  virtual void destroy() = 0;
};

}  // namespace rt::forms
