#include "line_reader.h"

#include <cstring>

#include "errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {
namespace {

constexpr std::size_t kChunk = 256 * 1024;

}  // namespace

const char* findLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r') return p;
  return end;
}

LineReader::LineReader(OsFile file) : file_(std::move(file)), buffer_(kChunk) {}

bool LineReader::fill() {
  if (exhausted_) return false;
  if (begin_ > 0) {  // keep only the unconsumed bytes, at the front
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < kChunk / 2) buffer_.resize(buffer_.size() * 2);  // a long line
  const std::size_t got = file_.read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    exhausted_ = true;
    return false;
  }
  end_ += got;
  if (atStart_) {
    if (end_ < 3 && fill()) return true;  // decide on the mark with three bytes in hand
    atStart_ = false;
    if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
  }
  return true;
}

void LineReader::skipPendingLineFeed() {
  if (!pendingLineFeed_) return;
  if (begin_ == end_ && !fill()) return;
  pendingLineFeed_ = false;
  if (buffer_[begin_] == '\n') ++begin_;
}

bool LineReader::atEnd() {
  skipPendingLineFeed();
  while (begin_ == end_)  // a fill can bring no line: a byte-order mark alone
    if (!fill()) return true;
  return false;
}

Line LineReader::readLine() {
  if (atEnd()) raise(err::kInputPastEnd);
  std::size_t scanned = begin_;  // no line end in [begin_, scanned)
  for (;;) {
    const char* base = buffer_.data();
    const char* eol = findLineEnd(base + scanned, base + end_);
    if (eol != base + end_) {
      const std::size_t lineStart = begin_;
      const std::size_t lineEnd = static_cast<std::size_t>(eol - base);
      std::size_t next = lineEnd + 1;
      if (*eol == '\r') {
        if (next < end_) {
          if (base[next] == '\n') ++next;
        } else {
          pendingLineFeed_ = true;
        }
      }
      begin_ = next;
      return Line(std::string_view(base + lineStart, lineEnd - lineStart));
    }
    const std::size_t scannedLength = end_ - begin_;
    if (!fill()) {  // the file's last line has no line end
      const std::size_t lineStart = begin_;
      begin_ = end_;
      return Line(std::string_view(buffer_.data() + lineStart, end_ - lineStart));
    }
    scanned = begin_ + scannedLength;  // fill() moved the unconsumed bytes to the front
  }
}

}  // namespace rt
