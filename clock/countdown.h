// The countdown: ten handled ticks after start-up it ends the program through "Salir",
// unless the user stops it. Its state is the timer's enabled flag; "Parar Reloj" lies over
// "Arrancar Reloj", so hiding it shows the other.
#pragma once

#include <functional>

#include "forms/controls.h"
#include "integer.h"

namespace countdown {

class Countdown {
 public:
  Countdown(rt::forms::Timer& tmrAutomatico, rt::forms::PushButton& cmdPausa,
            rt::forms::TextBox& txtSegundosRiziSeguir, rt::Integer& segundosRestantes,
            std::function<void()> salir);

  // Stop the clock: the timer first, then the button that covers "Arrancar Reloj".
  void stop();
  // Start the clock: the button first, then the timer; the count goes on where it was.
  void start();
  // One tick: one second less, shown, and at 0 the program leaves through "Salir".
  void tick();

 private:
  rt::forms::Timer& tmrAutomatico_;
  rt::forms::PushButton& cmdPausa_;
  rt::forms::TextBox& txtSegundosRiziSeguir_;
  rt::Integer& segundosRestantes_;
  std::function<void()> salir_;
};

}  // namespace countdown
