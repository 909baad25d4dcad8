/*
 * Connects the window's controls to the phrase picker, the entry counter and the countdown. Each
 * button or timer event enters a one-line handler that delegates. The picker and counter receive a
 * callback that stops the countdown, so neither needs to know the clock.
 */
#include "frm_presentacion.h"

#include "conversions.h"
#include "counter.h"
#include "frm_presentacion_layout.h"
#include "picker.h"
#include "program.h"
#include "random.h"

namespace app {

using namespace rt::forms;

// The countdown works on the form's own segundosRestantes, so reloj_ must stay declared after that
// field and the controls.
FrmPresentacion::FrmPresentacion()
    : Form(kPresentacionLayout),
      cmdOtraFrase(find<PushButton>("cmdOtraFrase")),
      cmdSalir(find<PushButton>("cmdSalir")),
      cmdAcercaDe(find<PushButton>("cmdAcercaDe")),
      cmdContar(find<PushButton>("cmdContar")),
      lstfrase(find<ListBox>("lstfrase")),
      txtSegundosRiziSeguir(find<TextBox>("txtSegundosRiziSeguir")),
      lblSegundosRiziSeguir(find<Label>("lblSegundosRiziSeguir")),
      cmdPausa(find<PushButton>("cmdPausa")),
      cmdArrancarReloj(find<PushButton>("cmdArrancarReloj")),
      tmrAutomatico(find<Timer>("tmrAutomatico")),
      reloj_(tmrAutomatico, cmdPausa, txtSegundosRiziSeguir, segundosRestantes,
             [this] { cmdSalir_Click(); }) {
  // These lambdas capture this, so the form must keep its address while events can fire.
  cmdOtraFrase.onClick = [this] { cmdOtraFrase_Click(); };
  cmdSalir.onClick = [this] { cmdSalir_Click(); };
  cmdAcercaDe.onClick = [this] { cmdAcercaDe_Click(); };
  cmdContar.onClick = [this] { cmdContar_Click(); };
  cmdPausa.onClick = [this] { cmdPausa_Click(); };
  cmdArrancarReloj.onClick = [this] { cmdArrancarReloj_Click(); };
  tmrAutomatico.onTimer = [this] { tmrAutomatico_Timer(); };
}

void FrmPresentacion::load() {
  rt::randomize();
  // Must precede the first draw, which leaves the clock running; later draws stop it.
  primeraVez = rt::True;
  // With the timer's 1000 ms interval, the first tick leaves 9.
  segundosRestantes = 10;
  txtSegundosRiziSeguir.setText(rt::integerText(segundosRestantes));
  cmdOtraFrase_Click();
}

// Leaves cancel untouched and ends the program with status 0.
void FrmPresentacion::unloading(rt::Integer& /*cancel*/) { rt::endProgram(0); }

void FrmPresentacion::cmdOtraFrase_Click() {
  phrases::pickPhrase({*this, lstfrase, primeraVez, [this] { reloj_.stop(); }});
}

void FrmPresentacion::cmdSalir_Click() { unload(); }

void FrmPresentacion::cmdContar_Click() {
  phrases::countEntries([this] { reloj_.stop(); });
}

void FrmPresentacion::cmdPausa_Click() { reloj_.stop(); }
void FrmPresentacion::cmdAcercaDe_Click() { reloj_.stop(); }
void FrmPresentacion::cmdArrancarReloj_Click() { reloj_.start(); }
void FrmPresentacion::tmrAutomatico_Timer() { reloj_.tick(); }

}  // namespace app
