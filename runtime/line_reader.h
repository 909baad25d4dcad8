// Sequential line input over a buffered file. A line ends at CR LF, LF or CR; a UTF-8
// byte-order mark at the very start is skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "os_file.h"
#include "text.h"

namespace rt {

// One line as read, without its line end. Its bytes stay valid until the next read.
class Line {
 public:
  explicit Line(std::string_view bytes) : bytes_(bytes) {}
  std::string_view bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  // The first-character test, made on the raw bytes: the marks are ASCII, so this is
  // the same test on UTF-8, Windows-1252 and the decoded text alike.
  bool firstCharacterIs(char mark) const { return !bytes_.empty() && bytes_.front() == mark; }
  // The line as text, decoded only when a caller needs it.
  Text text() const { return textFromFileBytes(bytes_); }

 private:
  std::string_view bytes_;
};

class LineReader {
 public:
  explicit LineReader(OsFile file);

  // The next line; error 62 when no line is left.
  Line readLine();
  // True once the last line has been read.
  bool atEnd() { return (begin_ == end_ || pendingLineFeed_) && atEndAfterFill(); }

 private:
  bool atEndAfterFill();
  bool fill();      // reads more bytes after the ones held; false at the end of the file
  bool readMore();  // fill() without the bookkeeping of the line-end mask
  void skipPendingLineFeed();
  // Where the next CR or LF at or after `from` is, or end_ when none is held.
  std::size_t nextLineEnd(std::size_t from);

  OsFile file_;
  // capacity_ bytes, and after them room for a block read past end_ (kept zero there).
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // first byte not yet consumed
  std::size_t end_ = 0;    // one past the last byte held
  // The line ends of the 64 bytes from blockAt_, one bit a byte, while blockValid_.
  std::size_t blockAt_ = 0;
  std::uint64_t blockEnds_ = 0;
  bool blockValid_ = false;
  bool exhausted_ = false;
  bool atStart_ = true;
  bool pendingLineFeed_ = false;  // a CR ended the buffer; an LF right after it belongs to it
};

}  // namespace rt
