// Vavize Rizi Vidivi: one saying at a time from the phrase file, in one window.
#include "forms/form.h"
#include "frm_presentacion.h"

int main(int argc, char** argv) { return rt::forms::runProgram<app::FrmPresentacion>(argc, argv); }
