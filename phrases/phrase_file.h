// The phrase file: its fixed path, and the beginning that both of its readers share.
#pragma once

#include "integer.h"
#include "text.h"

namespace phrases {

// The one phrase file. Every text that names it shows this path as it stands.
inline constexpr rt::TextView kPhraseFilePath = VZ_T("d:\\vavize\\vavize.txt");

// The marks, found by a line's first character alone.
inline constexpr char kStartMark = '$';
inline constexpr char kEntryMark = '*';

// Reads past the start line (the first line beginning with "$") and the count line after
// it, and gives the declared count: the number at the count line's start, rounded.
rt::Integer readToCountLine(rt::Integer fileNumber);

}  // namespace phrases
