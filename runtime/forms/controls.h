// The controls of a window: their state, which handlers change, and the events they raise.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "forms/peer.h"
#include "text.h"

namespace rt::forms {

class Form;

class Control {
 public:
  Control(Form& form, const ControlLayout& layout, std::size_t index);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const ControlLayout& layout() const { return layout_; }
  std::string_view name() const { return layout_.name; }
  std::size_t index() const { return index_; }
  bool visible() const { return visible_; }
  void setVisible(bool visible);

  void attach(ControlPeer* peer) { peer_ = peer; }

 protected:
  ControlPeer* peer() const { return peer_; }
  Form& form_;

 private:
  const ControlLayout& layout_;
  std::size_t index_;
  bool visible_ = true;
  ControlPeer* peer_ = nullptr;
};

class PushButton : public Control {
 public:
  using Control::Control;
  std::function<void()> onClick;
  // A click from the user, delivered by the backend.
  void click();
};

class ListBox : public Control {
 public:
  // The most of an item that the list keeps and shows. Line input keeps less of a line
  // than this; the window shows what its width allows.
  static constexpr std::size_t kLongestShownItem = 10000;

  using Control::Control;
  const std::vector<Text>& items() const { return items_; }
  void clear();
  void addItem(Text item);
  int height() const { return height_; }
  void setHeight(int twips);

 private:
  std::vector<Text> items_;  // the one copy: a window's view reads them from here
  int height_ = layout().place.height;
};

class TextBox : public Control {
 public:
  TextBox(Form& form, const ControlLayout& layout, std::size_t index);
  const Text& text() const { return text_; }
  void setText(Text text);
  // What the user typed, reported by the backend.
  void userEdited(Text text);

 private:
  Text text_;
};

class Label : public Control {
 public:
  using Control::Control;
};

class Timer : public Control {
 public:
  using Control::Control;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  std::function<void()> onTimer;
  // One tick, delivered by the backend while the timer is enabled.
  void tick();
  // The native timer runs only while the window is live; the form tells it when.
  void applyToPeer();

 private:
  bool enabled_ = true;  // timers tick from the window's creation
};

}  // namespace rt::forms
