// The window frmPresentación and its ten controls: kinds, texts, places and sizes in
// twips, fonts, tab order (the order of the list), default button and stacking.
#include "frm_presentacion_layout.h"

#include "text.h"

namespace app {
namespace {

using rt::forms::ControlKind;
using rt::forms::ControlLayout;
using rt::forms::FontLayout;

constexpr FontLayout kScript{"Matura MT Script Capitals", 11.25, 600, false, false, false,
                             rt::kFontCharset};
constexpr FontLayout kSans{"MS Sans Serif", 8.25, 400, false, false, false, rt::kFontCharset};

constexpr ControlLayout kControls[] = {
    // name                     kind                      text               left   top  width height font   tab
    {"cmdOtraFrase",          ControlKind::PushButton, "&Otra Frase",     {120,  120, 1215, 375}, &kSans, 0},
    {"cmdSalir",              ControlKind::PushButton, "&Salir",          {3000, 120, 1215, 375}, &kSans, 1, true},
    {"cmdAcercaDe",           ControlKind::PushButton, "&Acerca De",      {4440, 120, 1215, 375}, &kSans, 2},
    {"cmdContar",             ControlKind::PushButton, "&Contar",         {1560, 120, 1215, 375}, &kSans, 3},
    {"lstfrase",              ControlKind::ListBox,    "",                {120,  600, 8175, 360}, nullptr, 4},
    {"txtSegundosRiziSeguir", ControlKind::TextBox,    "Text1",           {7920, 240, 255,  285}, &kSans, 5},
    {"lblSegundosRiziSeguir", ControlKind::Label,      "Seguir:",         {7320, 240, 510,  255}, &kSans, 6,
     false, 0, "txtSegundosRiziSeguir"},
    {"cmdPausa",              ControlKind::PushButton, "&Parar Reloj",    {5880, 120, 1215, 375}, &kSans, 7},
    {"cmdArrancarReloj",      ControlKind::PushButton, "&Arrancar Reloj", {5880, 120, 1215, 375}, &kSans, 8},
    {"tmrAutomatico",         ControlKind::Timer,      "",                {0,    0,   0,    0},   nullptr, -1,
     false, 1000},
};

// Top first. Only the two clock buttons overlap: "Parar Reloj" covers "Arrancar Reloj".
constexpr std::string_view kStacking[] = {
    "cmdPausa",  "txtSegundosRiziSeguir", "tmrAutomatico",    "lstfrase",
    "cmdContar", "cmdAcercaDe",           "cmdSalir",         "cmdOtraFrase",
    "cmdArrancarReloj", "lblSegundosRiziSeguir"};

}  // namespace

const rt::forms::FormLayout kPresentacionLayout{
    "frmPresentación",
    "Vavize Rizi Vidivi",
    {330, 765, 8445, 1065},
    kScript,
    kControls,
    kStacking,
};

}  // namespace app
