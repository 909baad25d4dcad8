// The program's standard streams and command line. Texts are UTF-8; a Windows console gets
// them as the characters they are. One implementation per host: posix/console.cpp,
// win32/console.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frases {

// The arguments after the program's name, naming files exactly as the system's own tools
// would: on POSIX their bytes as they are, on Windows the UTF-16 command line as UTF-8.
std::vector<std::string> commandLine(int argc, char** argv);

// The system's messages (strerror's texts) in the user's language: LC_MESSAGES alone is
// taken from the environment, so that nothing else, numbers least of all, depends on it.
void useSystemLanguage();

// Every write to standard output is checked: a failing one ends the program with status 2
// and "error de escritura: " followed by the system's reason, as cat and sort do. A closed
// pipe keeps its usual meaning (SIGPIPE on POSIX).
void writeOut(std::string_view utf8);
void writeErr(std::string_view utf8);
// Bytes to standard output as they are (a phrase file in whatever encoding).
void writeOutBytes(std::string_view bytes);
// The final flush and close of standard output, checked as every write is; gives the
// status to end with.
int finishOutput(int status);
// Whether standard output is a terminal (a Windows console), where a phrase file's control
// characters must not reach it as they are.
bool outputIsTerminal();

// What ends a line in the host's text files: LF, or CR LF on Windows.
std::string_view platformLineEnd();

}  // namespace frases
