// A phrase file's text as a terminal may be given it: a file must not be able to drive the
// user's terminal with escape sequences, backspaces or other control characters.
#pragma once

#include <string>
#include <string_view>

namespace frases {

// UTF-8 text with every control character but tab in caret notation, as cat -v and less
// show them: ESC as "^[", DEL as "^?", and the C1 controls (U+0080 to U+009F) as "M-^[" and
// the like. Bytes that are not UTF-8 stay as they are.
std::string withVisibleControls(std::string_view utf8);

}  // namespace frases
