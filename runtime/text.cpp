/*
 * Conversions into and out of the program's text, plus a shortener for display. The narrow build
 * settles a text's encoding on output, the wide build on input.
 */
#include "text.h"

#include "encoding.h"

namespace rt {

#if VZ_NARROW_TEXT
Text textFromUtf8(std::string_view utf8) { return Text(utf8); }
Text textFromFileBytes(std::string_view bytes) { return Text(bytes); }
std::u16string displayText(TextView text) { return encoding::bytesToUtf16(text); }
std::string displayUtf8(TextView text) {
  return encoding::isValidUtf8(text) ? std::string(text)
                                     : encoding::utf16ToUtf8(encoding::cp1252ToUtf16(text));
}
#else
Text textFromUtf8(std::string_view utf8) { return encoding::bytesToUtf16(utf8); }
Text textFromFileBytes(std::string_view bytes) { return encoding::bytesToUtf16(bytes); }
std::u16string displayText(TextView text) { return std::u16string(text); }
std::string displayUtf8(TextView text) { return encoding::utf16ToUtf8(text); }
#endif

Text shownPrefix(TextView text, std::size_t maxUnits) {
  if (text.size() <= maxUnits) return Text(text);
  std::size_t cut = maxUnits;
#if VZ_NARROW_TEXT
  // The whole text is tested, since a bad byte after the cut also decides how the earlier ones are
  // read.
  if (!encoding::isValidUtf8(text))  // keep showing Windows-1252 characters, now as UTF-8
    return encoding::utf16ToUtf8(encoding::cp1252ToUtf16(text.substr(0, cut))) + "\xE2\x80\xA6";
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // A three-byte character at bytes 4 to 6 with maxUnits 5 moves the cut back to 4.
  return Text(text.substr(0, cut)) + "\xE2\x80\xA6";
#else
  // Ending on a high surrogate would strand half a character before the ellipsis.
  if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;  // keep surrogate pairs whole
  return Text(text.substr(0, cut)) + u'\u2026';
#endif
}

}  // namespace rt
