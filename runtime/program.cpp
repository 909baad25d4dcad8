/*
 * Routes message boxes and the program's end: a box goes to the installed handler if there is one,
 * otherwise to the backend, and ending records its status before it throws or exits.
 */
#include "program.h"

#include <cstdio>

#include "forms/backend.h"

namespace rt {
namespace {

std::function<void(const MessageBoxRecord&)> boxHandler;
bool endThrows = false;
bool ended = false;
int endStatus = 0;

}  // namespace

Text applicationTitle() { return VZ_T("Vavize Rizi Vidivi"); }

void messageBox(TextView prompt, MessageBoxStyle style) {
  if (boxHandler) {
    boxHandler(MessageBoxRecord{Text(prompt), style, applicationTitle()});
    return;
  }
  backend::showMessageBox(prompt, style, applicationTitle());
}

void endProgram(int status) {
  ended = true;
  endStatus = status;
  if (endThrows) throw ProgramEnded{status};
  // exitProcess ends through std::_Exit, which need not write out stdio buffers, so the output
  // streams are flushed first.
  std::fflush(nullptr);
  backend::exitProcess(status);
}

void setMessageBoxHandlerForTesting(std::function<void(const MessageBoxRecord&)> handler) {
  boxHandler = std::move(handler);
}
void setEndThrowsForTesting(bool throws) { endThrows = throws; }
bool programHasEnded() { return ended; }
int programEndStatus() { return endStatus; }
void resetProgramEndedForTesting() { ended = false; }

}  // namespace rt
