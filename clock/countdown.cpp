/*
 * Steps a count of seconds down on each timer tick and calls salir_ when it reaches 0; the
 * controls and the count are references, so the caller must keep them alive as long as the
 * Countdown.
 */
#include "countdown.h"

#include "conversions.h"

namespace countdown {

Countdown::Countdown(rt::forms::Timer& tmrAutomatico, rt::forms::PushButton& cmdPausa,
                     rt::forms::TextBox& txtSegundosRiziSeguir, rt::Integer& segundosRestantes,
                     std::function<void()> salir)
    : tmrAutomatico_(tmrAutomatico),
      cmdPausa_(cmdPausa),
      txtSegundosRiziSeguir_(txtSegundosRiziSeguir),
      segundosRestantes_(segundosRestantes),
      salir_(std::move(salir)) {}

void Countdown::stop() {
  tmrAutomatico_.setEnabled(false);
  cmdPausa_.setVisible(false);
}

void Countdown::start() {
  cmdPausa_.setVisible(true);
  tmrAutomatico_.setEnabled(true);
}

void Countdown::tick() {
  segundosRestantes_ = rt::subtract(segundosRestantes_, 1);
  // The box shows the new value before the test, so the last tick sets "0".
  txtSegundosRiziSeguir_.setText(rt::integerText(segundosRestantes_));
  // Only the step from 1 to 0 passes this test; a further tick would go below 0 without calling
  // salir_ again.
  if (segundosRestantes_ == 0) salir_();
}

}  // namespace countdown
