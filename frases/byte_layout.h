// The file's bytes as lines: which line ends it uses, whether it has a byte-order mark, and
// how it ends; learnt from the line input in the one reading that the rules make.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "line_reader.h"
#include "text.h"

namespace frases {

using rt::LineEnd;

struct ByteLayout {
  std::uint64_t size = 0;
  bool byteOrderMark = false;
  long lf = 0, crLf = 0, cr = 0;
  bool endsWithLineEnd = false;  // the last line has its line end

  void add(LineEnd end);
  void add(const rt::PlainLines& lines);
  // The line end that the file uses most (LF for a file that has none).
  LineEnd usual() const;
};

std::string_view lineEndBytes(LineEnd end);

// The first bytes of the line that begins at offset (up to kHeadBytes, without its line
// end), and whether that is all of it.
struct LineHead {
  std::string bytes;
  bool whole = false;
};
inline constexpr std::size_t kHeadBytes = 4096;
LineHead lineHeadAt(const std::string& hostPath, std::uint64_t offset);

}  // namespace frases
