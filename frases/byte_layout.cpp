#include "byte_layout.h"

#include <cstring>
#include <memory>

#include "os_file.h"

namespace frases {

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
      break;
  }
  return "\n";
}

namespace {

class Scanner {
 public:
  Scanner(ByteLayout& layout, std::initializer_list<long> wanted) : l_(layout) {
    for (const long line : wanted) l_.heads[line];
    startLine(0);
  }

  void block(const char* data, std::size_t size) {
    std::size_t i = 0;
    if (pendingCr_) {
      pendingCr_ = false;
      if (size > 0 && data[0] == '\n') {
        --l_.cr;
        ++l_.crLf;
        i = 1;
        startLine(base_ + 1);
      } else {
        startLine(base_);
      }
    }
    while (i < size) {
      const std::size_t end = nextLineEnd(data, size, i);
      if (head_) append(data + i, end - i);
      if (end == size) break;
      if (data[end] == '\n') {
        ++l_.lf;
        startLine(base_ + end + 1);
        i = end + 1;
      } else if (end + 1 < size) {
        const bool crLf = data[end + 1] == '\n';
        ++(crLf ? l_.crLf : l_.cr);
        i = end + (crLf ? 2 : 1);
        startLine(base_ + i);
      } else {
        ++l_.cr;  // until the next block shows whether an LF follows
        pendingCr_ = true;
        i = size;
      }
    }
    base_ += size;
  }

  void finish() {
    if (pendingCr_) startLine(base_);
    l_.size = base_;
    // A line begins where the last line end left off, unless the file ends there.
    l_.lines = lineStart_ < base_ ? lineNumber_ : lineNumber_ - 1;
    l_.endsWithLineEnd = lineNumber_ > 1 && lineStart_ == base_;
  }

  void skipByteOrderMark() {
    l_.byteOrderMark = true;
    base_ = 3;
    lineNumber_ = 0;
    startLine(3);
  }

 private:
  static std::size_t nextLineEnd(const char* data, std::size_t size, std::size_t from) {
    const void* lf = std::memchr(data + from, '\n', size - from);
    const std::size_t lfAt = lf ? static_cast<const char*>(lf) - data : size;
    const void* cr = std::memchr(data + from, '\r', lfAt - from);
    return cr ? static_cast<const char*>(cr) - data : lfAt;
  }

  void startLine(std::uint64_t offset) {
    ++lineNumber_;
    lineStart_ = offset;
    const auto it = l_.heads.find(lineNumber_);
    head_ = it == l_.heads.end() ? nullptr : &it->second;
    if (head_) {
      head_->offset = offset;
      head_->bytes.clear();
      head_->whole = true;
    }
  }

  void append(const char* data, std::size_t size) {
    const std::size_t room = kHeadBytes - head_->bytes.size();
    if (size > room) head_->whole = false;
    head_->bytes.append(data, std::min(size, room));
  }

  ByteLayout& l_;
  std::uint64_t base_ = 0;       // offset of the block's first byte
  std::uint64_t lineStart_ = 0;  // offset of the current line's first byte
  long lineNumber_ = 0;
  ByteLayout::Head* head_ = nullptr;
  bool pendingCr_ = false;
};

}  // namespace

ByteLayout scanBytes(rt::TextView programPath, std::initializer_list<long> wantedLines) {
  ByteLayout layout;
  Scanner scanner(layout, wantedLines);
  rt::OsFile file = rt::OsFile::open(programPath);
  // As large as the line input's own buffer: revisar holds both at once.
  constexpr std::size_t kBlock = 256 << 10;
  const auto buffer = std::make_unique<char[]>(kBlock);
  std::size_t got = file.read(buffer.get(), kBlock);
  std::size_t skip = 0;
  if (got >= 3 && std::memcmp(buffer.get(), "\xEF\xBB\xBF", 3) == 0) {
    scanner.skipByteOrderMark();
    skip = 3;
  }
  while (got > 0) {
    scanner.block(buffer.get() + skip, got - skip);
    skip = 0;
    got = file.read(buffer.get(), kBlock);
  }
  scanner.finish();
  return layout;
}

}  // namespace frases
