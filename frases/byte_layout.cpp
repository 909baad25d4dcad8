#include "byte_layout.h"

#include <algorithm>
#include <memory>

#include "os_file.h"

namespace frases {

void ByteLayout::add(LineEnd end) {
  switch (end) {
    case LineEnd::Lf:
      ++lf;
      break;
    case LineEnd::CrLf:
      ++crLf;
      break;
    case LineEnd::Cr:
      ++cr;
      break;
    case LineEnd::None:
      break;
  }
  endsWithLineEnd = end != LineEnd::None;
}

void ByteLayout::add(const rt::PlainLines& lines) {
  lf += lines.lf;
  crLf += lines.crLf;
  cr += lines.cr;
  if (lines.lines > 0) endsWithLineEnd = true;
}

LineEnd ByteLayout::usual() const {
  if (crLf >= lf && crLf >= cr && crLf > 0) return LineEnd::CrLf;
  if (cr > lf) return LineEnd::Cr;
  return LineEnd::Lf;
}

std::string_view lineEndBytes(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf:
      return "\r\n";
    case LineEnd::Cr:
      return "\r";
    case LineEnd::Lf:
    case LineEnd::None:
      break;
  }
  return "\n";
}

// The file is read in order up to the line: the count line, which is all that is asked
// for, comes within the first few lines of any real file.
LineHead lineHeadAt(const std::string& hostPath, std::uint64_t offset) {
  rt::OsFile file = rt::OsFile::openHost(hostPath);
  constexpr std::size_t kBlock = 64 << 10;
  const auto buffer = std::make_unique<char[]>(kBlock);
  LineHead head;
  std::uint64_t at = 0;  // the file offset of the buffer's first byte
  for (std::size_t got; (got = file.read(buffer.get(), kBlock)) > 0; at += got) {
    if (at + got <= offset) continue;
    const std::string_view bytes(buffer.get() + (offset > at ? offset - at : 0),
                                 got - (offset > at ? offset - at : 0));
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::size_t room = kHeadBytes - head.bytes.size();
    head.bytes.append(bytes.substr(0, std::min(end, room)));
    if (end < bytes.size() || end > room) {
      head.whole = end <= room;
      return head;
    }
  }
  head.whole = true;  // the file ends with the line
  return head;
}

}  // namespace frases
