// Sequential line input over a buffered file. A line ends at CR LF, LF or CR; a UTF-8
// byte-order mark at the very start is skipped.
#pragma once

#include <string_view>
#include <vector>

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
  bool atEnd();

 private:
  bool fill();  // reads more bytes after the ones held; false at the end of the file
  void skipPendingLineFeed();

  OsFile file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first byte not yet consumed
  std::size_t end_ = 0;    // one past the last byte held
  bool exhausted_ = false;
  bool atStart_ = true;
  bool pendingLineFeed_ = false;  // a CR ended the buffer; an LF right after it belongs to it
};

// Where the next CR or LF is in [from, end), or end when there is none.
const char* findLineEnd(const char* from, const char* end);

}  // namespace rt
