// Sequential line input over a buffered file. A line ends at CR LF, LF or CR; a UTF-8
// byte-order mark at the very start is skipped. The reader's memory is fixed: of a line
// longer than kKeptPrefix bytes only its first bytes are kept, and the rest is passed over
// up to its line end.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "os_file.h"
#include "text.h"

namespace rt {

// One line as read, without its line end, or of a long line its kept prefix. Its bytes
// stay valid until the next read.
class Line {
 public:
  explicit Line(std::string_view bytes, bool cut = false)
      : data_(bytes.data()), size_(bytes.size() | (cut ? kCutBit : 0)) {}
  std::string_view bytes() const { return {data_, size_ & ~kCutBit}; }
  bool empty() const { return bytes().empty(); }
  // True when the line went on past the bytes kept of it.
  bool cut() const { return (size_ & kCutBit) != 0; }
  // The first-character test, made on the raw bytes: the marks are ASCII, so this is
  // the same test on UTF-8, Windows-1252 and the decoded text alike.
  bool firstCharacterIs(char mark) const { return !empty() && data_[0] == mark; }
  // The line as text, decoded only when a caller needs it.
  Text text() const { return textFromFileBytes(bytes()); }

 private:
  // Sixteen bytes, so that a line comes back from a read in registers: the flag is the top
  // bit of the size, which a size (below PTRDIFF_MAX) never has.
  static constexpr std::size_t kCutBit = ~(~std::size_t{0} >> 1);
  const char* data_;
  std::size_t size_;
};

// What ended a line: the file's end, or one of the line ends.
enum class LineEnd : unsigned char { None, Lf, CrLf, Cr };

// What LineReader::passPlainLines passed over: how many lines, how they ended, and how many
// of them hold bytes beyond ASCII (all of them valid UTF-8).
struct PlainLines {
  long lines = 0;
  long lf = 0, crLf = 0, cr = 0;
  long beyondAscii = 0;
  long firstBeyondAscii = 0;  // the first such line, 1 for the first line passed; 0: none
};

class ChunkPrefetch;
struct Chunk;

class LineReader {
 public:
  // The bytes read from the file at a time, and the most bytes kept of one line. The list
  // shows about 36 ems of a line (8175 twips in an 11.25 pt face) and cuts it there: 512
  // bytes fill that width with the narrowest one- and two-byte characters of the script
  // face, and 32,767 list items of that many characters stay well inside the 64 MiB that
  // a run may take beyond the sample's (docs/performance.md, "Memory").
  static constexpr std::size_t kBufferSize = 256 * 1024;
  static constexpr std::size_t kKeptPrefix = 512;
  // The most bytes of a UTF-8 character that a cut can leave after the kept prefix.
  static constexpr std::size_t kLongestCut = 3;

  explicit LineReader(OsFile file);
  ~LineReader();

  // The file read ahead, a buffer at a time, on threads of their own where the host has
  // them, each buffer's runs of plain lines for passPlainLines(mark, ..., anyBytes) found
  // there as well: the same lines, counts and errors as reading alone, in less time on more
  // cores. `threads`: 0 for as many as the host's cores help with, and only for a file of
  // a few buffers or more. Before the first read.
  void readAhead(char mark, bool anyBytes, int threads = 0);

  // The next line; error 62 when no line is left.
  Line readLine();
  // The next line that begins with the byte `mark`, the lines before it passed over unread;
  // but it may give a line that does not begin with it (one a buffer at most) and never
  // passes over the file's last line, so that a caller that reads on until the mark or the
  // file's end, testing each line it is given, sees what it would see line by line.
  // Error 62 when no line is left.
  Line readLineStartingWith(char mark);
  // Passes over at most `most` lines from the next one on, while each is plain: whole (no
  // longer than kKeptPrefix), not empty, not beginning with `mark`, made of ASCII and UTF-8
  // two-byte forms alone (the letters with accents of Latin scripts) unless `anyBytes`,
  // and followed by another
  // line in the buffer, so that the file's last line is never passed over. The lines stop at
  // the first that is not plain, which the caller reads by readLine; none may be passed.
  // A caller that needs of such lines only their number and line ends looks at a buffer a
  // time instead of a line a time. lineOffset() and lineEnd() are then of the last one.
  // `anyBytes`: the lines' bytes do not matter, only their first byte (and beyondAscii
  // stays 0). `widest`: with the widest vectors the processor has, else 16 bytes at a time
  // (so that the tests can check both).
  PlainLines passPlainLines(char mark, long most, bool anyBytes = false, bool widest = true);
  // True once the last line has been read.
  bool atEnd() { return (begin_ == end_ || pendingLineFeed_) && atEndAfterFill(); }

  // Where in the file the last line read begins, and what ended it; found as the lines are,
  // so that a caller that needs the file's layout reads it once.
  std::uint64_t lineOffset() const { return lineOffset_; }
  LineEnd lineEnd() {
    skipPendingLineFeed();  // a CR that ended the buffer may be the start of a CR LF
    return lineEnd_;
  }
  // The file offset of the first byte not yet read: after the last line, the file's size.
  std::uint64_t position() {
    skipPendingLineFeed();
    return base_ + begin_;
  }
  bool skippedByteOrderMark() const { return byteOrderMark_; }

 private:
  bool atEndAfterFill();
  template <class AnyBytes>
  PlainLines passPlainLinesOf(char mark, long most, AnyBytes, bool widest);
  bool fill();      // reads more bytes after the ones held; false at the end of the file
  bool readMore();  // fill() without the bookkeeping of the line-end mask
  std::size_t takeChunk(std::size_t held);  // readMore()'s read from the chunks read ahead
  static void indexChunk(Chunk& chunk, bool first, const void* reader);
  // The run read ahead that passPlainLines gives from begin_, where there is one.
  bool runReadAhead(char mark, long most, bool anyBytes, PlainLines& lines);
  // The line at begin_ when the buffer holds kKeptPrefix bytes of it or more.
  Line readLongLine();
  // Consumes the line end at lineEnd (a CR or LF held), the LF of a CR LF included.
  void passLineEnd(std::size_t lineEnd);
  void skipPendingLineFeed();
  std::uint64_t lineStartsIn(std::size_t at) const;
  std::size_t markedLineStart(char mark) const;
  // Where the next CR or LF at or after `from` is, or end_ when none is held.
  std::size_t nextLineEnd(std::size_t from);

  OsFile file_;
  // Room for the start of a line, kBufferSize bytes for each read, and after them room for
  // a block scanned past end_ (kept zero there).
  std::unique_ptr<char[]> buffer_;
  char* data_;  // within buffer_, placed so that reads go to an aligned address
  // The first bytes of a line that went on past the buffer, and the few after them that
  // tell whether the cut broke a character.
  char longLine_[kKeptPrefix + kLongestCut];
  std::size_t begin_ = 0;  // first byte not yet consumed
  std::size_t end_ = 0;    // one past the last byte held
  std::uint64_t base_ = 0;  // the file offset of data_[0]
  std::uint64_t lineOffset_ = 0;
  LineEnd lineEnd_ = LineEnd::None;
  bool byteOrderMark_ = false;
  // The line ends of the 64 bytes from blockAt_, one bit a byte, while blockValid_.
  std::size_t blockAt_ = 0;
  std::uint64_t blockEnds_ = 0;
  bool blockValid_ = false;
  bool exhausted_ = false;
  bool atStart_ = true;
  bool pendingLineFeed_ = false;  // a CR ended the buffer; an LF right after it belongs to it
  // Reading ahead: the chunk whose bytes data_ holds, and the runs' mark and kind of bytes.
  std::unique_ptr<ChunkPrefetch> ahead_;
  Chunk* chunk_ = nullptr;
  bool lastChunk_ = false;
  char aheadMark_ = 0;
  bool aheadAnyBytes_ = false;
};

}  // namespace rt
