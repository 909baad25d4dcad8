// The window frmPresentación and its ten controls: kinds, texts, places and sizes in
// twips, fonts, tab order (the order of the rows), default button and stacking.
#include "frm_presentacion_layout.h"

#include "text.h"

namespace app {
namespace {

using rt::forms::FontLayout;
using rt::forms::button, rt::forms::defaultButton, rt::forms::listBox, rt::forms::textBox,
    rt::forms::label, rt::forms::timer, rt::forms::names, rt::forms::readAloud;

constexpr FontLayout kScript{"Matura MT Script Capitals", 11.25, 600, false, false, false,
                             rt::kFontCharset};
constexpr FontLayout kSans{"MS Sans Serif", 8.25, 400, false, false, false, rt::kFontCharset};

constexpr auto kControls = rt::forms::resolve(
    {
        //             name                     text               left   top  width height  font
        button(       "cmdOtraFrase",          "&Otra Frase",     {120,  120, 1215, 375}, &kSans),
        defaultButton("cmdSalir",              "&Salir",          {3000, 120, 1215, 375}, &kSans),
        button(       "cmdAcercaDe",           "&Acerca De",      {4440, 120, 1215, 375}, &kSans),
        button(       "cmdContar",             "&Contar",         {1560, 120, 1215, 375}, &kSans),
        readAloud(listBox("lstfrase",                             {120,  600, 8175, 360}),
                  "Frase"),
        textBox(      "txtSegundosRiziSeguir", "Text1",           {7920, 240, 255,  285}, &kSans),
        label(        "lblSegundosRiziSeguir", "Seguir:",         {7320, 240, 510,  255}, &kSans,
                      names("txtSegundosRiziSeguir")),
        button(       "cmdPausa",              "&Parar Reloj",    {5880, 120, 1215, 375}, &kSans),
        button(       "cmdArrancarReloj",      "&Arrancar Reloj", {5880, 120, 1215, 375}, &kSans),
        timer(        "tmrAutomatico",         1000),
    },
    // Top first. Only the two clock buttons overlap: "Parar Reloj" covers "Arrancar Reloj".
    {"cmdPausa", "txtSegundosRiziSeguir", "tmrAutomatico", "lstfrase", "cmdContar",
     "cmdAcercaDe", "cmdSalir", "cmdOtraFrase", "cmdArrancarReloj", "lblSegundosRiziSeguir"});

}  // namespace

const rt::forms::FormLayout kPresentacionLayout{
    "frmPresentación",
    "Vavize Rizi Vidivi",
    {330, 765, 8445, 1065},
    kScript,
    kControls.controls,
    kControls.stacking,
    "es",
    // A user who cannot see the seconds box hears once that the window goes by itself.
    "La ventana se cierra sola en diez segundos. Alt+P detiene el reloj.",
};

}  // namespace app
