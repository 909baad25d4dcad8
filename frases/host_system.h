// What vavize-frases asks of the host system beyond its streams: its paths and its own
// texts for its errors. One implementation per host: posix/host_system.cpp,
// win32/host_system.cpp.
#pragma once

#include <string>

namespace frases {

// The host's paths: whether a character ends a folder's name in one ('/', and '\\' on
// Windows), and whether anything, a dangling link even, is at a path.
bool isPathSeparator(char c);
bool pathExists(const std::string& hostPath);

// The system's own text for one of its error codes (errno, or GetLastError on Windows).
std::string systemReason(int code);
// Whether a system code says no more than the run-time error it was raised with: the file
// or folder is not there, no permission, a folder where a file was wanted.
bool systemCodeMeans(int code, int errorNumber);

}  // namespace frases
