// The file's bytes as lines: where the asked lines begin, which line ends it uses, and
// whether it has a byte-order mark. Lines end as the run time's line input ends them (CR LF,
// LF or CR); the line texts themselves are read through that line input, not here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "text.h"

namespace frases {

enum class LineEnd { Lf, CrLf, Cr };

struct ByteLayout {
  std::uint64_t size = 0;
  bool byteOrderMark = false;
  long lines = 0;
  long lf = 0, crLf = 0, cr = 0;
  bool endsWithLineEnd = false;  // the last line has its line end
  // For each line asked for: the offset of its first byte, and its first bytes (up to
  // kHeadBytes, without the line end).
  struct Head {
    std::uint64_t offset = 0;
    std::string bytes;
    bool whole = false;  // the line is no longer than bytes
  };
  std::map<long, Head> heads;

  // The line end that the file uses most (LF for a file that has none).
  LineEnd usual() const;
};

inline constexpr std::size_t kHeadBytes = 4096;

ByteLayout scanBytes(rt::TextView programPath, std::initializer_list<long> wantedLines);

std::string_view lineEndBytes(LineEnd end);

}  // namespace frases
