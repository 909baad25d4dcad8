// Byte-level decoding of the phrase file's text: UTF-8 where valid, Windows-1252 otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt::encoding {

bool isValidUtf8(std::string_view bytes);

// Length of the UTF-8 sequence that starts at bytes[i] and its code point, or 0 when the
// bytes there are not a well-formed sequence (overlong forms, surrogates and values past
// U+10FFFF are rejected).
std::size_t decodeOne(std::string_view bytes, std::size_t i, char32_t& cp);

// Decodes valid UTF-8 to UTF-16; call only on bytes that isValidUtf8 accepts.
std::u16string utf8ToUtf16(std::string_view bytes);

// Every byte is a character of Windows-1252; its five unused codes map to C1 controls.
std::u16string cp1252ToUtf16(std::string_view bytes);

// The first bytes of a longer line, cut at a fixed length, given the (up to three) bytes
// that follow the cut: without the last character when the cut went through it and the
// bytes before it are valid UTF-8; otherwise as they are (they are then read as
// Windows-1252, as a line with a byte that is not UTF-8 is).
std::string_view withoutCutCharacter(std::string_view prefix, std::string_view after);

// UTF-8 if valid, else Windows-1252.
std::u16string bytesToUtf16(std::string_view bytes);

std::string utf16ToUtf8(std::u16string_view text);

}  // namespace rt::encoding
