// How a line of the phrase file is encoded, as the window reads it: UTF-8 where its bytes
// are valid UTF-8, Windows-1252 otherwise; a line of ASCII alone is both.
#pragma once

#include <cstddef>
#include <string_view>

namespace frases {

enum class LineEncoding { Ascii, Utf8, Windows1252 };

// The widest vector test that the processor has, or the 16-byte one that every processor of
// the builds has (so that the tests can check it where a wider one is there too).
enum class Vectors { Widest, Sixteen };

LineEncoding encodingOf(std::string_view bytes, Vectors vectors = Vectors::Widest);

// Whether the window reads a whole line's bytes as they were meant in Windows-1252: not
// valid UTF-8 in the part of the line it keeps (a long line's first bytes), or ASCII. Text
// such as "Â°" in Windows-1252 is also valid UTF-8, and the window would show "°".
bool readsAsWindows1252(std::string_view line);

}  // namespace frases
