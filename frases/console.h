// The program's standard streams. Texts are UTF-8; a Windows console gets them as the
// characters they are. One implementation per host: posix/console.cpp, win32/console.cpp.
#pragma once

#include <string>
#include <string_view>

namespace frases {

void writeOut(std::string_view utf8);
void writeErr(std::string_view utf8);
// Bytes to standard output as they are (a phrase file in whatever encoding).
void writeOutBytes(std::string_view bytes);
// What ends a line in the host's text files: LF, or CR LF on Windows.
std::string_view platformLineEnd();
// All of standard input, as bytes (a console's input as UTF-8).
std::string readAllInput();

}  // namespace frases
