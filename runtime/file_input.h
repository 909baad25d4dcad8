// File numbers and sequential input, as the program's handlers use them.
#pragma once

#include <string>

#include "integer.h"
#include "line_reader.h"
#include "text.h"

namespace rt {

// The lowest file number (1..255) not in use; error 67 when all are.
Integer freeFile();

// Opens a file for sequential input under a number; reading starts at its first line.
// Error 53 when the file does not exist, 55 when the number is in use, 52 for a bad number.
void openForInput(TextView path, Integer fileNumber);
// The same for a path as the host names it (OsFile::openHost).
void openHostForInput(const std::string& hostPath, Integer fileNumber);

// The next line without its line end; error 62 when no line is left, 52 when the number
// is not open. The line's bytes stay valid until the next read under that number.
Line lineInput(Integer fileNumber);

// The next line that begins with the byte `mark`, as a loop of lineInput that reads on until
// such a line or the file's end would see it (LineReader::readLineStartingWith); the lines
// passed over are not read, only the mark is looked for.
Line lineInputStartingWith(Integer fileNumber, char mark);

// True once the last line has been read.
bool endOfFile(Integer fileNumber);

// Releases the file; closing a number that is not open does nothing.
void closeFile(Integer fileNumber);

// Closes every open file.
void closeAllFiles();

}  // namespace rt
