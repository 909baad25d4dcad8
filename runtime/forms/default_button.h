// Which push button Enter clicks, and so which one is drawn and announced as the default:
// the focused push button while a push button has the focus, else the window's default
// button. Only one button is the default at a time.
#pragma once

#include <cstddef>

#include "forms/layout.h"

namespace rt::forms {

// `focused` and `windowDefault` are indexes of the layout's controls, or kNoControl.
constexpr std::size_t buttonThatEnterClicks(const FormLayout& layout, std::size_t focused,
                                            std::size_t windowDefault) {
  if (focused < layout.controls.size() && layout.controls[focused].kind == ControlKind::PushButton)
    return focused;
  return windowDefault;
}

}  // namespace rt::forms
