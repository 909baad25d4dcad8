// A window with one button and one label, for tests of the forms layer and its backends
// that need a window but not the program's.
#pragma once

#include "forms/form.h"

namespace rt::testing {

inline constexpr auto kButtonWindowControls = rt::forms::resolve(
    {
        rt::forms::button("cmdBoton", "&Botón", {120, 120, 1215, 375}),
        rt::forms::label("lblEtiqueta", "Etiqueta:", {1560, 120, 1215, 375}),
    },
    {"cmdBoton", "lblEtiqueta"});
inline constexpr rt::forms::FormLayout kButtonWindowLayout{
    "frmPrueba", "Prueba", {0, 0, 3000, 600}, {"MS Sans Serif", 8.25, 400, false, false, false, 0},
    kButtonWindowControls.controls, kButtonWindowControls.stacking};

class ButtonWindow : public rt::forms::Form {
 public:
  ButtonWindow() : Form(kButtonWindowLayout) {}
  rt::forms::PushButton& cmdBoton = find<rt::forms::PushButton>("cmdBoton");
};

}  // namespace rt::testing
