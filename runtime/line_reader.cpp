#include "line_reader.h"

#include <algorithm>
#include <cstring>

#include "encoding.h"
#include "errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {
namespace {

constexpr std::size_t kChunk = LineReader::kBufferSize;
constexpr std::size_t kBlock = 64;
// Reads go to an address aligned to this, after room for the unconsumed start of a line:
// the kernel copies into a misaligned buffer at a fraction of the speed.
constexpr std::size_t kAlign = 64;
constexpr std::size_t kFront = LineReader::kKeptPrefix;

// A line as kept: whole, or its first bytes without a character that the cut broke.
Line keptLine(const char* bytes, std::size_t length) {
  constexpr std::size_t kept = LineReader::kKeptPrefix;
  if (length <= kept) return Line(std::string_view(bytes, length));
  const std::string_view line(bytes, length);
  return Line(encoding::withoutCutCharacter(line.substr(0, kept), line.substr(kept, LineReader::kLongestCut)),
              true);
}

// One bit for each of the 64 bytes at p that is a CR or an LF, the first byte lowest.
std::uint64_t lineEndsIn(const char* p) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const auto ends = [&](int k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr));
  };
  const __m128i e0 = ends(0), e1 = ends(1), e2 = ends(2), e3 = ends(3);
  // Most blocks of a long line hold no line end: one test tells.
  if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e0, e1), _mm_or_si128(e2, e3))) == 0) return 0;
  const auto bits = [](__m128i e) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e)));
  };
  return bits(e0) | bits(e1) << 16 | bits(e2) << 32 | bits(e3) << 48;
#else
  std::uint64_t ends = 0;
  for (std::size_t i = 0; i < kBlock; ++i)
    if (p[i] == '\n' || p[i] == '\r') ends |= std::uint64_t{1} << i;
  return ends;
#endif
}

int lowestBit(std::uint64_t bits) { return __builtin_ctzll(bits); }

}  // namespace

LineReader::LineReader(OsFile file)
    : file_(std::move(file)),
      buffer_(std::make_unique_for_overwrite<char[]>(kFront + kChunk + kBlock + kAlign)) {
  const auto at = reinterpret_cast<std::uintptr_t>(buffer_.get()) + kFront;
  data_ = buffer_.get() + ((at + kAlign - 1) / kAlign * kAlign - at);
  begin_ = end_ = kFront;
  base_ = std::uint64_t{0} - kFront;  // data_[kFront] is the file's first byte (the sum wraps)
  std::memset(data_ + end_, 0, kBlock);
}

// Line ends are looked for a block of 64 bytes at a time, and the block's line ends are
// kept for the lines that follow in it: short lines then cost no new search each. A block
// may reach past end_, into bytes that are kept zero; it is looked at anew after a fill.
std::size_t LineReader::nextLineEnd(std::size_t from) {
  if (from >= end_) return end_;
  if (!blockValid_ || from < blockAt_ || from - blockAt_ >= kBlock) {
    blockAt_ = from;
    blockEnds_ = lineEndsIn(data_ + from);
    blockValid_ = true;
  }
  std::uint64_t ends = blockEnds_ & (~std::uint64_t{0} << (from - blockAt_));
  while (ends == 0) {
    blockAt_ += kBlock;
    if (blockAt_ >= end_) {
      blockValid_ = false;
      return end_;
    }
    ends = blockEnds_ = lineEndsIn(data_ + blockAt_);
  }
  return blockAt_ + static_cast<std::size_t>(lowestBit(ends));
}

bool LineReader::fill() {
  const bool more = readMore();
  // The bytes moved or read change what a block sees; past end_ it must see no line end.
  blockValid_ = false;
  std::memset(data_ + end_, 0, kBlock);
  return more;
}

bool LineReader::readMore() {
  if (exhausted_) return false;
  // The unconsumed bytes, fewer than kFront (the start of a line shorter than kKeptPrefix),
  // go right before where the read goes.
  const std::size_t held = end_ - begin_;
  std::memmove(data_ + kFront - held, data_ + begin_, held);
  const std::uint64_t at = base_ + begin_;
  begin_ = kFront - held;
  base_ = at - begin_;
  const std::size_t got = file_.read(data_ + kFront, kChunk);
  end_ = kFront + got;
  if (got == 0) {
    exhausted_ = true;
    return false;
  }
  if (atStart_) {
    if (end_ - begin_ < 3 && readMore()) return true;  // decide on the mark with three bytes
    atStart_ = false;
    if (end_ - begin_ >= 3 && std::memcmp(data_ + begin_, "\xEF\xBB\xBF", 3) == 0) {
      begin_ += 3;
      byteOrderMark_ = true;
    }
  }
  return true;
}

void LineReader::skipPendingLineFeed() {
  if (!pendingLineFeed_) return;
  if (begin_ == end_ && !fill()) return;
  pendingLineFeed_ = false;
  if (data_[begin_] == '\n') {
    ++begin_;
    lineEnd_ = LineEnd::CrLf;
  }
}

bool LineReader::atEndAfterFill() {
  skipPendingLineFeed();
  while (begin_ == end_)  // a fill can bring no line: a byte-order mark alone
    if (!fill()) return true;
  return false;
}

void LineReader::passLineEnd(std::size_t lineEnd) {
  std::size_t next = lineEnd + 1;
  lineEnd_ = LineEnd::Lf;
  if (data_[lineEnd] == '\r') {
    lineEnd_ = LineEnd::Cr;
    if (next < end_) {
      if (data_[next] == '\n') {
        ++next;
        lineEnd_ = LineEnd::CrLf;
      }
    } else {
      pendingLineFeed_ = true;
    }
  }
  begin_ = next;
}

Line LineReader::readLine() {
  if (atEnd()) raise(err::kInputPastEnd);
  std::size_t scanned = begin_;  // no line end in [begin_, scanned)
  for (;;) {
    const std::size_t lineEnd = nextLineEnd(scanned);
    if (lineEnd != end_) {
      const std::size_t lineStart = begin_;
      lineOffset_ = base_ + lineStart;
      passLineEnd(lineEnd);
      return keptLine(data_ + lineStart, lineEnd - lineStart);
    }
    const std::size_t held = end_ - begin_;
    if (held >= kKeptPrefix) return readLongLine();
    if (!fill()) {  // the file's last line has no line end
      const std::size_t lineStart = begin_;
      lineOffset_ = base_ + lineStart;
      lineEnd_ = LineEnd::None;
      begin_ = end_;
      return keptLine(data_ + lineStart, end_ - lineStart);
    }
    scanned = begin_ + held;  // fill() moved the unconsumed bytes
  }
}

// The buffer holds the line's first kKeptPrefix bytes or more and no line end after them:
// they are kept aside, with the few bytes after them that tell whether the cut broke a
// character, and the rest of the line goes through the buffer a fill at a time.
Line LineReader::readLongLine() {
  std::size_t kept = std::min(end_ - begin_, sizeof longLine_);
  std::memcpy(longLine_, data_ + begin_, kept);
  lineOffset_ = base_ + begin_;
  lineEnd_ = LineEnd::None;  // unless a line end comes before the file's end
  for (;;) {
    begin_ = end_;  // every byte held belongs to the line
    if (!fill()) break;  // the file ends inside the line
    const std::size_t lineEnd = nextLineEnd(begin_);
    if (kept < sizeof longLine_) {
      const std::size_t more = std::min(lineEnd - begin_, sizeof longLine_ - kept);
      std::memcpy(longLine_ + kept, data_ + begin_, more);
      kept += more;
    }
    if (lineEnd != end_) {
      passLineEnd(lineEnd);
      break;
    }
  }
  return keptLine(longLine_, kept);
}

}  // namespace rt
