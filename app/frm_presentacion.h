// frmPresentación, the program's one window: its controls, its two variables, its life
// cycle and the binding of its events to their handlers.
#pragma once

#include "countdown.h"
#include "forms/form.h"
#include "integer.h"

namespace app {

class FrmPresentacion : public rt::forms::Form {
 public:
  FrmPresentacion();

  rt::forms::PushButton& cmdOtraFrase;
  rt::forms::PushButton& cmdSalir;
  rt::forms::PushButton& cmdAcercaDe;
  rt::forms::PushButton& cmdContar;
  rt::forms::ListBox& lstfrase;
  rt::forms::TextBox& txtSegundosRiziSeguir;
  rt::forms::Label& lblSegundosRiziSeguir;
  rt::forms::PushButton& cmdPausa;
  rt::forms::PushButton& cmdArrancarReloj;
  rt::forms::Timer& tmrAutomatico;

  // The window's variables; 0 until Load sets them.
  rt::Integer primeraVez = 0;
  rt::Integer segundosRestantes = 0;

  // The handlers, called by their events and, where the program says so, directly.
  void cmdOtraFrase_Click();
  void cmdSalir_Click();
  void cmdContar_Click();
  void cmdPausa_Click();
  void cmdAcercaDe_Click();
  void cmdArrancarReloj_Click();
  void tmrAutomatico_Timer();

 protected:
  void load() override;
  void unloading(rt::Integer& cancel) override;

 private:
  countdown::Countdown reloj_;
};

}  // namespace app
