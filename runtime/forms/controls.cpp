/*
 * Changes made by the program are stored in the control first and then passed to its peer, if one
 * is attached, so state can be set without a native window. User events come the other way,
 * through Form::dispatch.
 */
#include "forms/controls.h"

#include "forms/form.h"

namespace rt::forms {

Control::Control(Form& form, const ControlLayout& layout, std::size_t index)
    : form_(form), layout_(layout), index_(index) {}

void Control::setVisible(bool visible) {
  visible_ = visible;
  if (peer_) peer_->setVisible(visible);
}

void PushButton::click() {
  form_.dispatch([this] {
    if (onClick) onClick();
  });
}

void ListBox::clear() {
  items_.clear();
  if (peer()) peer()->clearItems();
}

void ListBox::addItem(Text item) {
  items_.push_back(item.size() > kLongestShownItem ? shownPrefix(item, kLongestShownItem)
                                                   : std::move(item));
  // Passes the stored item, as the parameter may have been moved from.
  if (peer()) peer()->addItem(items_.back());
}

void ListBox::setHeight(int twips) {
  height_ = twips;
  if (peer()) peer()->setHeight(twips);
}

TextBox::TextBox(Form& form, const ControlLayout& layout, std::size_t index)
    : Control(form, layout, index), text_(textFromUtf8(layout.text)) {}

void TextBox::userEdited(Text text) {
  // The peer is not told, since the text came from there.
  form_.dispatch([this, &text] { text_ = std::move(text); });
}

void TextBox::setText(Text text) {
  text_ = std::move(text);
  if (peer()) peer()->setText(text_);
}

void Timer::setEnabled(bool enabled) {
  enabled_ = enabled;
  applyToPeer();
}

void Timer::applyToPeer() {
  // Before the form is shown only enabled_ changes; Form::loadAndShow calls this again afterwards.
  if (peer() && form_.shown()) peer()->setEnabled(enabled_);
}

void Timer::tick() {
  form_.dispatch([this] {
    if (enabled_ && onTimer) onTimer();
  });
}

}  // namespace rt::forms
