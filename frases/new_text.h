// Text that agregar and importar put into a phrase file: read as UTF-8 (or Windows-1252
// where it is not valid UTF-8), and written in the file's own encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frases {

// The bytes as UTF-8: kept when they are valid UTF-8, read as Windows-1252 otherwise.
std::string asUtf8(std::string_view bytes);

// UTF-8 text in Windows-1252; nothing when a character has no place there.
std::optional<std::string> toWindows1252(std::string_view utf8);

// Tabs expanded to the next multiple of eight characters.
std::string expandTabs(std::string_view utf8);

// The lines of a text, each without its line end (CR LF, LF or CR).
std::vector<std::string> splitLines(std::string_view text);

}  // namespace frases
