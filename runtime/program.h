// The program as a whole: its title, message boxes and its end.
#pragma once

#include <functional>

#include "text.h"

namespace rt {

// The application title: it captions every message box.
Text applicationTitle();

namespace style {
inline constexpr int kOkOnly = 0;
inline constexpr int kCritical = 16;     // the stop icon
inline constexpr int kInformation = 64;  // the information icon
}  // namespace style

// A modal message box with one OK button, captioned with the application title; returns
// once the user has closed it.
void messageBox(TextView prompt, int style);

// Ends the program at once with the given exit status: no further handler runs.
[[noreturn]] void endProgram(int status);

// --- Seams for tests, where a modal box cannot be answered by hand and the test process
// must outlive the program's end.

struct MessageBoxRecord {
  Text prompt;
  int style;
  Text title;
};
// While set, message boxes go to this instead of the screen.
void setMessageBoxHandlerForTesting(std::function<void(const MessageBoxRecord&)> handler);

// Thrown by endProgram when tests asked for it, in place of ending the process.
struct ProgramEnded {
  int status;
};
void setEndThrowsForTesting(bool throws);
// True once the program has ended (in tests: once ProgramEnded was thrown).
bool programHasEnded();
int programEndStatus();
void resetProgramEndedForTesting();

}  // namespace rt
