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

}  // namespace rt
