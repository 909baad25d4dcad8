// A layout with one fault, picked by LAYOUT_FAULT, that must not compile; with none it
// must. The test names the check that the compiler is to report.
#include "forms/layout.h"

namespace {

using namespace rt::forms;

#ifndef LAYOUT_FAULT
#define LAYOUT_FAULT 0
#endif

constexpr std::string_view kBuddy = LAYOUT_FAULT == 1 ? "txtSegundo" : "txtSegundos";
constexpr std::string_view kTop = LAYOUT_FAULT == 2 ? "cmdSalr" : "cmdSalir";
constexpr std::string_view kLast = LAYOUT_FAULT == 3 ? "cmdSalir" : "lblSegundos";
constexpr std::string_view kSecondName = LAYOUT_FAULT == 4 ? "cmdSalir" : "txtSegundos";
#if LAYOUT_FAULT == 6
#define LAST_IN_STACKING
#else
#define LAST_IN_STACKING , kLast
#endif

constexpr auto kControls = resolve(
    {
        defaultButton("cmdSalir", "&Salir", {0, 0, 100, 100}),
        LAYOUT_FAULT == 5 ? defaultButton("cmdOtro", "&Otro", {200, 0, 100, 100})
                          : button("cmdOtro", "&Otro", {200, 0, 100, 100}),
        textBox(kSecondName, "", {0, 200, 100, 100}),
        label("lblSegundos", "Seguir:", {0, 300, 100, 100}, nullptr, names(kBuddy)),
    },
    {kTop, "cmdOtro", "txtSegundos" LAST_IN_STACKING});

}  // namespace

int main() { return static_cast<int>(kControls.stacking[0]); }
