// The run time's text type. One compile-time setting chooses it for the whole program:
// the wide build holds text in 16-bit characters, the narrow build (VAVIZE16) in 8-bit ones.
#pragma once

#include <string>
#include <string_view>

#ifndef VZ_NARROW_TEXT
#error "VZ_NARROW_TEXT must be set to 0 (wide build) or 1 (narrow build)"
#endif

namespace rt {

#if VZ_NARROW_TEXT
using Char = char;
inline constexpr bool kNarrowText = true;
// Windows' "default" character set, recorded with every font of the narrow build.
inline constexpr int kFontCharset = 1;
#define VZ_T(literal) literal
#else
using Char = char16_t;
inline constexpr bool kNarrowText = false;
// The ANSI character set, recorded with every font of the wide build.
inline constexpr int kFontCharset = 0;
#define VZ_T(literal) u##literal
#endif

using Text = std::basic_string<Char>;
using TextView = std::basic_string_view<Char>;

// Text from UTF-8 (program literals and layout data are UTF-8). The narrow build keeps
// the bytes as they are; the wide build decodes them.
Text textFromUtf8(std::string_view utf8);

// Text from bytes read from a file: UTF-8 where the bytes are valid UTF-8, Windows-1252
// otherwise. The narrow build keeps the bytes as they are and decodes them only for display.
Text textFromFileBytes(std::string_view bytes);

// What a person sees: the text as UTF-16 for the window system.
std::u16string displayText(TextView text);

// The same, as UTF-8 (for toolkits and diagnostics that take UTF-8).
std::string displayUtf8(TextView text);

// The text cut to at most about maxUnits characters, with "…" after a cut, showing the same
// characters as the whole text would. A window cannot show a line of millions of characters
// anyway, and laying one out would stall it.
Text shownPrefix(TextView text, std::size_t maxUnits);

}  // namespace rt
