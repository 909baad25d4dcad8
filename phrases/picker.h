// The phrase picker: draws an entry of the phrase file at random, lists its text lines and
// sizes the list and the window to them. The file is read from its first line on every run.
#pragma once

#include <functional>

#include "entry_lines.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "integer.h"

namespace phrases {

// What the picker works on in the window.
struct PickerTargets {
  rt::forms::Form& window;
  rt::forms::ListBox& lstfrase;
  rt::Integer& primeraVez;            // True only for the run made at start-up
  std::function<void()> stopClock;    // every run but that one stops the countdown
};

void pickPhrase(const PickerTargets& targets);

}  // namespace phrases
