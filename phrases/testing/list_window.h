// A window with only the list that the picker fills: what the tests, the benchmarks and the
// fuzzer run the phrase file's readers on, without the program's whole window.
#pragma once

#include <string_view>

#include "forms/form.h"

namespace phrases::testing {

inline constexpr rt::forms::FontLayout kListFont{"MS Sans Serif", 8.25, 400, false, false,
                                                 false, 0};
inline constexpr auto kListControls =
    rt::forms::resolve({rt::forms::listBox("lstfrase", {120, 600, 8175, 360})}, {"lstfrase"});
inline constexpr rt::forms::FormLayout kListWindowLayout{
    "frmPrueba", "Prueba", {0, 0, 8445, 1065}, kListFont, kListControls.controls,
    kListControls.stacking};

class ListWindow : public rt::forms::Form {
 public:
  ListWindow() : Form(kListWindowLayout) {}
  rt::forms::ListBox& lstfrase = find<rt::forms::ListBox>("lstfrase");
};

}  // namespace phrases::testing
