// The phrase file: its fixed path, its marks, and the beginning that every reader shares.
#pragma once

#include "integer.h"
#include "line_reader.h"
#include "text.h"

namespace phrases {

// The one phrase file. Every text that names it shows this path as it stands.
inline constexpr rt::TextView kPhraseFilePath = VZ_T("d:\\vavize\\vavize.txt");

// The marks, found by a line's first character alone.
inline constexpr char kStartMark = '$';
inline constexpr char kEntryMark = '*';

inline bool isStartLine(const rt::Line& line) { return line.firstCharacterIs(kStartMark); }
// After the count line, every line that begins with "*" opens an entry.
inline bool isOpeningLine(const rt::Line& line) { return line.firstCharacterIs(kEntryMark); }
// From an entry's second text line on: an empty line or one that begins with "*".
inline bool isEndLine(const rt::Line& line) { return isOpeningLine(line) || line.empty(); }

// The number at the count line's start, rounded; error 6 outside the 16-bit range.
rt::Integer declaredCount(const rt::Line& countLine);

// Reads past the start line (the first line beginning with "$") and the count line after
// it, and gives the declared count.
rt::Integer readToCountLine(rt::Integer fileNumber);

}  // namespace phrases
