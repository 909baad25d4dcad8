// The services that each window toolkit's backend provides (runtime/qt, runtime/win32).
#pragma once

#include <memory>

#include "forms/peer.h"
#include "program.h"
#include "text.h"

namespace rt::forms {
class Form;
}

namespace rt::backend {

// Once, before any window exists.
void initialize(int& argc, char** argv);

// Builds the native window and its controls from the form's layout and state, hidden.
// The peer reports events back to the form (clicks, ticks, closing, typing).
std::unique_ptr<forms::FormPeer> createFormPeer(forms::Form& form);

// A modal message box with one OK button and the style's icon. Owned by the window on
// screen, if one is shown.
void showMessageBox(TextView prompt, MessageBoxStyle style, TextView title);

// Runs the message loop until the program ends.
int runMessageLoop();

[[noreturn]] void exitProcess(int status);

}  // namespace rt::backend
