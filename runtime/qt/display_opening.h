// Making the QApplication, which opens the display.
#pragma once

namespace rt::qt {

// Opens the display on the platform that suits the program, or ends the program with
// status 1 and one line on standard error when no display can be opened (where Qt itself
// would abort). Qt's messages from the opening are passed on only when it succeeds.
void openDisplayOrExit(int& argc, char** argv);

}  // namespace rt::qt
