// What Alt with a letter does in a window. An access key reaches only a control that the
// user can see: visible, enabled and not covered by a visible control above it in the
// stacking. One such control is clicked at once; when several share the key, the focus
// moves to the next of them in tab order and none is clicked.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "forms/layout.h"

namespace rt::forms {

// A control as the window shows it now.
struct ControlState {
  bool visible = true;
  bool enabled = true;
};

struct AccessKeyAction {
  enum class Kind {
    NoSuchKey,     // no control has this key: the window system's own meaning stands
    NoneReachable, // controls have it, but the user sees none of them: nothing happens
    Click,         // focus and click the control
    Focus,         // focus the control only
  };
  Kind kind = Kind::NoSuchKey;
  std::size_t index = 0;  // the control, for Click and Focus
};

// Whether the control at `index` lies beneath a visible control above it in the stacking
// (states: one per control of the layout). The user cannot see it: neither its access key
// nor Tab reaches it, and screen readers are not told of it.
bool isCovered(const FormLayout& layout, std::span<const ControlState> states, std::size_t index);

// The access key of a control's text: the character after a single "&", in lower case
// where it is a Latin letter; 0 when the text has none ("&&" is a plain "&").
char32_t accessKeyOf(std::string_view text);

// Alt with `key` (any case) in a window of this layout, with its controls in these states
// (one per control of the layout) and the focus on the control at `focused` (kNoControl
// for none).
AccessKeyAction accessKeyAction(const FormLayout& layout, std::span<const ControlState> states,
                                std::size_t focused, char32_t key);

}  // namespace rt::forms
