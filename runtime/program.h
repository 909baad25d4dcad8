// The program as a whole: its title, message boxes and its end.
#pragma once

#include <functional>

#include "text.h"

namespace rt {

// The application title: it captions every message box.
Text applicationTitle();

// The icon of a message box, by the program's own numbers for its styles.
enum class MessageBoxStyle { Critical = 16, Information = 64 };

namespace style {
inline constexpr MessageBoxStyle kCritical = MessageBoxStyle::Critical;        // the stop icon
inline constexpr MessageBoxStyle kInformation = MessageBoxStyle::Information;  // the information icon
}  // namespace style

// A modal message box with one OK button, captioned with the application title; returns
// once the user has closed it.
void messageBox(TextView prompt, MessageBoxStyle style);

// Ends the program at once with the given exit status: no further handler runs.
[[noreturn]] void endProgram(int status);

// --- Seams for tests, where a modal box cannot be answered by hand and the test process
// must outlive the program's end.

struct MessageBoxRecord {
  Text prompt;
  MessageBoxStyle style;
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
