// The phrase picker: draws an entry of the phrase file at random, lists its text lines and
// sizes the list and the window to them. The file is read from its first line on every run.
#pragma once

#include <functional>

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

// n = floor(D * r) + 1, in single precision.
rt::Integer entryNumber(rt::Integer declaredCount, float r);

// Twips a line of the list, and what the window adds to the list's height.
inline constexpr rt::Integer kLineHeight = 340;
inline constexpr rt::Integer kWindowExtra = 1100;

}  // namespace phrases
