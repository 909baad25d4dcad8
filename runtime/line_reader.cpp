#include "line_reader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <type_traits>
#include <vector>

#include "chunk_prefetch.h"
#include "encoding.h"
#include "errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VZ_READER_AVX2 1
#include <immintrin.h>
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

#if defined(__SSE2__)
// One bit for each of the 64 bytes whose compare is true, the first byte lowest.
std::uint64_t bitsOf(__m128i e0, __m128i e1, __m128i e2, __m128i e3) {
  const auto bits = [](__m128i e) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(e)));
  };
  return bits(e0) | bits(e1) << 16 | bits(e2) << 32 | bits(e3) << 48;
}

__m128i bytesAt(const char* p, int k) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
}
#endif

// One bit for each of the 64 bytes at p that is a CR or an LF, the first byte lowest.
std::uint64_t lineEndsIn(const char* p) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const auto ends = [&](int k) {
    const __m128i v = bytesAt(p, k);
    return _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr));
  };
  const __m128i e0 = ends(0), e1 = ends(1), e2 = ends(2), e3 = ends(3);
  // Most blocks of a long line hold no line end: one test tells.
  if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e0, e1), _mm_or_si128(e2, e3))) == 0) return 0;
  return bitsOf(e0, e1, e2, e3);
#else
  std::uint64_t ends = 0;
  for (std::size_t i = 0; i < kBlock; ++i)
    if (p[i] == '\n' || p[i] == '\r') ends |= std::uint64_t{1} << i;
  return ends;
#endif
}

// One bit for each of the 64 bytes at p that is c.
std::uint64_t bytesEqualTo(const char* p, char c) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  const __m128i e0 = _mm_cmpeq_epi8(bytesAt(p, 0), wanted), e1 = _mm_cmpeq_epi8(bytesAt(p, 1), wanted),
                e2 = _mm_cmpeq_epi8(bytesAt(p, 2), wanted), e3 = _mm_cmpeq_epi8(bytesAt(p, 3), wanted);
  if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e0, e1), _mm_or_si128(e2, e3))) == 0) return 0;
  return bitsOf(e0, e1, e2, e3);
#else
  std::uint64_t found = 0;
  for (std::size_t i = 0; i < kBlock; ++i)
    if (p[i] == c) found |= std::uint64_t{1} << i;
  return found;
#endif
}

// The bits of the places in [from, to) of the block at `at`.
std::uint64_t placesBetween(std::size_t at, std::size_t from, std::size_t to) {
  const std::size_t low = from > at ? from - at : 0;
  const std::size_t high = to - at;  // to > at
  const std::uint64_t all = ~std::uint64_t{0};
  return (low >= kBlock ? 0 : all << low) & (high >= kBlock ? all : ~(all << high));
}

// Of the 64 bytes of a block: the line ends, the bytes beyond ASCII, and where a line that
// is plain by LineReader::passPlainLines cannot be: a byte beyond ASCII that is neither a
// lead byte C2..DF nor a continuation byte 80..BF, a continuation byte with no lead byte
// before it, and a byte after a lead byte that is not a continuation byte (a line end
// after a lead byte included). Line ends are ASCII, so a form never spans two lines.
struct PlainMasks {
  std::uint64_t ends, high, bad;
};

bool isLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0xC2 && b <= 0xDF;
}

PlainMasks plainMasksFrom(std::uint64_t ends, std::uint64_t high, std::uint64_t lead, std::uint64_t cont,
                          bool leadBefore, std::size_t from) {
  lead &= ~std::uint64_t{0} << from;
  const std::uint64_t before = lead << 1 | (leadBefore ? 1 : 0);
  return {ends, high, (high & ~(lead | cont)) | (cont ^ before)};
}

// `leadBefore`: the byte before the block is a lead byte; the bytes before `from` are not
// looked at as lead bytes (the line that begins at `from` follows a line end).
PlainMasks plainMasksOf(const char* p, bool leadBefore, std::size_t from) {
  std::uint64_t ends = 0, high = 0, lead = 0, cont = 0;
#if defined(__SSE2__)
  const __m128i v0 = bytesAt(p, 0), v1 = bytesAt(p, 1), v2 = bytesAt(p, 2), v3 = bytesAt(p, 3);
  const auto isEnd = [](__m128i v) {
    return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  };
  ends = bitsOf(isEnd(v0), isEnd(v1), isEnd(v2), isEnd(v3));
  high = bitsOf(v0, v1, v2, v3);
  if (high != 0) {  // C2..DF and 80..BF are -62..-33 and -128..-65 as signed bytes
    const auto isLead = [](__m128i v) {
      return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmpgt_epi8(_mm_set1_epi8(-32), v));
    };
    const auto isCont = [](__m128i v) { return _mm_cmpgt_epi8(_mm_set1_epi8(-64), v); };
    lead = bitsOf(isLead(v0), isLead(v1), isLead(v2), isLead(v3));
    cont = bitsOf(isCont(v0), isCont(v1), isCont(v2), isCont(v3));
  }
#else
  for (std::size_t i = 0; i < kBlock; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (b == '\n' || b == '\r') ends |= bit;
    if (b >= 0x80) high |= bit;
    if (isLeadByte(p[i])) lead |= bit;
    if (b >= 0x80 && b <= 0xBF) cont |= bit;
  }
#endif
  return plainMasksFrom(ends, high, lead, cont, leadBefore, from);
}

// The same for a block whose byte before it belongs to the lines looked at, with every
// place marked bad when any is: most blocks have none, and a line of a block that has one
// is then read on its own. Inlined, as it is the work of nearly every block.
[[gnu::always_inline]] inline PlainMasks plainMasksOfNext(const char* p) {
#if defined(__SSE2__)
  const auto isEnd = [](__m128i v) {
    return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  };
  const __m128i v0 = bytesAt(p, 0), v1 = bytesAt(p, 1), v2 = bytesAt(p, 2), v3 = bytesAt(p, 3);
  const std::uint64_t ends = bitsOf(isEnd(v0), isEnd(v1), isEnd(v2), isEnd(v3));
  const std::uint64_t high = bitsOf(v0, v1, v2, v3);
  if (high == 0) return {ends, 0, isLeadByte(p[-1]) ? ~std::uint64_t{0} : 0};
  // A byte that is not a continuation byte after a lead byte, or the other way round, or
  // beyond ASCII and neither: as signed bytes, 80..BF are below -64, 80..C1 below -62 and
  // 80..DF below -32, so these are C0, C1 and E0..FF.
  const auto badIn = [&](__m128i v, int k) {
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k - 1));
    const __m128i cont = _mm_cmpgt_epi8(_mm_set1_epi8(-64), v);
    const __m128i leadBefore =
        _mm_andnot_si128(_mm_cmpgt_epi8(_mm_set1_epi8(-62), before), _mm_cmpgt_epi8(_mm_set1_epi8(-32), before));
    const __m128i c0c1 = _mm_andnot_si128(cont, _mm_cmpgt_epi8(_mm_set1_epi8(-62), v));
    const __m128i e0up = _mm_andnot_si128(_mm_cmpgt_epi8(_mm_set1_epi8(-32), v), v);
    return _mm_or_si128(_mm_xor_si128(cont, leadBefore), _mm_or_si128(c0c1, e0up));
  };
  const __m128i bad = _mm_or_si128(_mm_or_si128(badIn(v0, 0), badIn(v1, 1)), _mm_or_si128(badIn(v2, 2), badIn(v3, 3)));
  return {ends, high, _mm_movemask_epi8(bad) != 0 ? ~std::uint64_t{0} : 0};
#else
  const PlainMasks masks = plainMasksOf(p, isLeadByte(p[-1]), 0);
  return {masks.ends, masks.high, masks.bad != 0 ? ~std::uint64_t{0} : 0};
#endif
}

int lowestBit(std::uint64_t bits) { return __builtin_ctzll(bits); }
int highestBit(std::uint64_t bits) { return 63 - __builtin_clzll(bits); }

// What a pass over plain lines found: the lines, where the next line begins, and the last
// line passed over.
struct PlainScan {
  PlainLines run;
  std::size_t next, lastStart;
  LineEnd lastEnd;
};

constexpr std::size_t kKept = LineReader::kKeptPrefix;

namespace sse2 {
std::uint64_t endsOf(const char* p) { return lineEndsIn(p); }
[[gnu::always_inline]] inline PlainMasks masksOfNext(const char* p) { return plainMasksOfNext(p); }
#include "plain_lines_scan.inc"
}  // namespace sse2

#if defined(VZ_READER_AVX2)
// The same pass 32 bytes at a time, built for processors that have AVX2 and chosen when the
// program runs: most of a review's work is these blocks' masks.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
std::uint64_t bitsOf(__m256i low, __m256i high) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(high))) << 32;
}
__m256i bytesAt(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
__m256i isEnd(__m256i v) {
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')));
}
// As plainMasksOfNext.
[[gnu::always_inline]] inline std::uint64_t endsOf(const char* p) {
  return bitsOf(isEnd(bytesAt(p)), isEnd(bytesAt(p + 32)));
}
[[gnu::always_inline]] inline PlainMasks masksOfNext(const char* p) {
  const __m256i v0 = bytesAt(p), v1 = bytesAt(p + 32);
  const std::uint64_t ends = bitsOf(isEnd(v0), isEnd(v1));
  const std::uint64_t high = bitsOf(v0, v1);
  if (high == 0) return {ends, 0, isLeadByte(p[-1]) ? ~std::uint64_t{0} : 0};
  // As signed bytes, 80..BF are below -64, 80..C1 below -62 and 80..DF below -32: a
  // continuation byte with no lead byte before it or the other way round, C0, C1 or E0..FF.
  const auto badIn = [&](__m256i v, const char* at) {
    const __m256i before = bytesAt(at - 1);
    const __m256i cont = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), v);
    const __m256i leadBefore = _mm256_andnot_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(-62), before),
                                                   _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), before));
    const __m256i c0c1 = _mm256_andnot_si256(cont, _mm256_cmpgt_epi8(_mm256_set1_epi8(-62), v));
    const __m256i e0up = _mm256_andnot_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(-32), v), v);
    return _mm256_or_si256(_mm256_xor_si256(cont, leadBefore), _mm256_or_si256(c0c1, e0up));
  };
  const __m256i bad = _mm256_or_si256(badIn(v0, p), badIn(v1, p + 32));
  return {ends, high, _mm256_movemask_epi8(bad) != 0 ? ~std::uint64_t{0} : 0};
}
#include "plain_lines_scan.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Where the first CR or LF at or after `from` is, a block at a time, or `end` where none is
// before it; the blocks after `end` hold no line end.
std::size_t lineEndFrom(const char* data, std::size_t from, std::size_t end) {
  std::size_t at = from & ~(kBlock - 1);
  for (std::uint64_t ends = lineEndsIn(data + at) & ~std::uint64_t{0} << (from - at); at < end;
       at += kBlock, ends = lineEndsIn(data + at))
    if (ends != 0) return std::min(end, at + static_cast<std::size_t>(lowestBit(ends)));
  return end;
}

// Where the line after the one at or after `from` begins: past its line end, the LF of a CR
// LF included; `end` where that end is not held or is a CR whose LF may come next.
std::size_t nextLineStart(const char* data, std::size_t from, std::size_t end) {
  const std::size_t at = lineEndFrom(data, from, end);
  if (at + 1 >= end) return end;
  return at + (data[at] == '\r' && data[at + 1] == '\n' ? 2 : 1);
}

// The pass over plain lines at the widest vectors there are (or at 16 bytes).
PlainScan scanLines(const char* data, std::size_t begin, std::size_t end, char mark, long most, bool anyBytes,
                    bool widest) {
#if defined(VZ_READER_AVX2)
  if (widest && hasAvx2())
    return anyBytes ? avx2::scanPlainLines<true>(data, begin, end, mark, most)
                    : avx2::scanPlainLines<false>(data, begin, end, mark, most);
#else
  static_cast<void>(widest);
#endif
  return anyBytes ? sse2::scanPlainLines<true>(data, begin, end, mark, most)
                  : sse2::scanPlainLines<false>(data, begin, end, mark, most);
}

}  // namespace

LineReader::~LineReader() = default;

void LineReader::readAhead(char mark, bool anyBytes, int threads) {
  if (threads == 0) {
    // The reading and the pass on up to three cores besides the caller's; a file of fewer
    // than four buffers is read before they would help.
    if (file_.sizeAtOpen() < 4 * kChunk) return;
    threads = ChunkPrefetch::threadsThatHelp();
  }
  aheadMark_ = mark;
  aheadAnyBytes_ = anyBytes;
  try {
    ahead_ = ChunkPrefetch::start(file_, kChunk, kFront, kBlock, threads, &LineReader::indexChunk, this);
  } catch (const std::exception&) {  // no threads to be had: read alone
    ahead_.reset();
  }
}

// On a thread of its own: the runs of plain lines of a chunk read ahead, from the first line
// that begins in it, each up to the line that stops it, that line stepped over.
void LineReader::indexChunk(Chunk& chunk, bool first, const void* context) {
  const auto& reader = *static_cast<const LineReader*>(context);
  const char* data = chunk.data;
  const std::size_t end = kFront + chunk.size;
  std::size_t start = kFront;
  if (first) {
    if (chunk.size >= 3 && std::memcmp(data + start, "\xEF\xBB\xBF", 3) == 0) start += 3;
  } else if (data[start - 1] != '\n' && (data[start - 1] != '\r' || data[start] == '\n')) {
    start = nextLineStart(data, start, end);  // the chunk begins inside a line
  }
  constexpr std::size_t kMostRuns = 4096;  // a chunk's runs, so that their memory is bounded
  while (start + 3 <= end && chunk.runs.size() < kMostRuns) {
    const PlainScan scan = scanLines(data, start, end, reader.aheadMark_, std::numeric_limits<long>::max(),
                                     reader.aheadAnyBytes_, true);
    if (scan.run.lines > 0) chunk.runs.push_back({start, scan.next, scan.lastStart, scan.run, scan.lastEnd});
    start = nextLineStart(data, scan.next, end);
  }
}

// The chunk after the one held, with the bytes held from it put right before its own; 0 at
// the file's end, the bytes held left where they are.
std::size_t LineReader::takeChunk(std::size_t held) {
  Chunk* next = lastChunk_ ? nullptr : &ahead_->take();
  if (!next || next->error != 0 || next->size == 0) {
    lastChunk_ = true;
    if (!next) return 0;
    const std::int32_t error = next->error;
    const int systemCode = next->systemCode;
    ahead_->giveBack(*next);
    if (error != 0) raise(error, systemCode);
    return 0;
  }
  Chunk& chunk = *next;
  std::memcpy(chunk.data + kFront - held, data_ + begin_, held);
  if (chunk_) ahead_->giveBack(*chunk_);
  chunk_ = &chunk;
  data_ = chunk.data;
  lastChunk_ = chunk.size < kChunk;  // a short read is the file's end
  return chunk.size;
}

// From begin_, a line that a run read ahead holds: the run's counts, less those of its lines
// before begin_ (read one by one). False where they do not tell all: the first line beyond
// ASCII among them read, and others after it.
bool LineReader::runReadAhead(char mark, long most, bool anyBytes, PlainLines& lines) {
  if (!chunk_ || mark != aheadMark_ || anyBytes != aheadAnyBytes_) return false;
  const std::vector<PlainRun>& runs = chunk_->runs;
  auto after = std::upper_bound(runs.begin(), runs.end(), begin_,
                                [](std::size_t at, const PlainRun& run) { return at < run.start; });
  if (after == runs.begin()) return false;
  const PlainRun& run = *(after - 1);
  if (begin_ >= run.stop) return false;
  PlainLines rest = run.lines;
  if (begin_ > run.start) {
    PlainLines read;
    std::size_t at = run.start;
    while (at < begin_) {  // every line of the run is whole, with its end in the buffer
      std::size_t end = at;
      bool high = false;
      for (; data_[end] != '\n' && data_[end] != '\r'; ++end) high |= (data_[end] & 0x80) != 0;
      ++read.lines;
      if (high && !anyBytes && read.beyondAscii++ == 0) read.firstBeyondAscii = read.lines;
      if (data_[end] == '\n') {
        ++read.lf;
        at = end + 1;
      } else if (data_[end + 1] == '\n') {
        ++read.crLf;
        at = end + 2;
      } else {
        ++read.cr;
        at = end + 1;
      }
    }
    if (at != begin_) return false;
    rest.lines -= read.lines;
    rest.lf -= read.lf;
    rest.crLf -= read.crLf;
    rest.cr -= read.cr;
    rest.beyondAscii -= read.beyondAscii;
    if (run.lines.firstBeyondAscii > read.lines) {
      rest.firstBeyondAscii = run.lines.firstBeyondAscii - read.lines;
    } else if (rest.beyondAscii == 0) {
      rest.firstBeyondAscii = 0;
    } else {
      // The first line beyond ASCII after those read, a line or two on as a rule: one is
      // there before the run's end.
      long line = 1;
      for (std::size_t end = at;; ++end) {
        const char c = data_[end];
        if (c == '\n' || c == '\r') {
          ++line;
          if (c == '\r' && data_[end + 1] == '\n') ++end;
        } else if ((c & 0x80) != 0) {
          break;
        }
      }
      rest.firstBeyondAscii = line;
    }
  }
  if (rest.lines <= 0 || rest.lines > most) return false;
  lines = rest;
  lineOffset_ = base_ + run.lastStart;
  lineEnd_ = run.lastEnd;
  begin_ = run.stop;
  return true;
}

LineReader::LineReader(OsFile file)
    : file_(std::move(file)),
      buffer_(std::make_unique_for_overwrite<char[]>(kFront + kChunk + kBlock + kAlign)) {
  const auto at = reinterpret_cast<std::uintptr_t>(buffer_.get()) + kFront;
  data_ = buffer_.get() + ((at + kAlign - 1) / kAlign * kAlign - at);
  begin_ = end_ = kFront;
  base_ = std::uint64_t{0} - kFront;  // data_[kFront] is the file's first byte (the sum wraps)
  std::memset(data_ + end_, 0, kBlock);
}

// Line ends are looked for a block of 64 bytes at a time, the blocks aligned in the
// buffer, and the block's line ends are kept for the lines that follow in it: each block is
// looked at once, and short lines cost no new search each. A block may reach past end_,
// into bytes that are kept zero; it is looked at anew after a fill.
std::size_t LineReader::nextLineEnd(std::size_t from) {
  if (from >= end_) return end_;
  const std::size_t at = from & ~(kBlock - 1);
  if (!blockValid_ || at != blockAt_) {
    blockAt_ = at;
    blockEnds_ = lineEndsIn(data_ + at);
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

// Where the lines that begin in the block at `at` begin: after an LF, and after a CR that
// no LF follows. Right only for the places after the first byte not yet consumed.
std::uint64_t LineReader::lineStartsIn(std::size_t at) const {
  const std::uint64_t cr = bytesEqualTo(data_ + at, '\r');
  const std::uint64_t lf = bytesEqualTo(data_ + at, '\n');
  std::uint64_t starts = lf << 1 | (cr << 1 & ~lf);
  if (at > begin_) {
    const char before = data_[at - 1];
    if (before == '\n' || (before == '\r' && data_[at] != '\n')) starts |= 1;
  }
  return starts;
}

// The first line after the one at begin_ that begins with mark and begins in the buffer;
// else the last line that begins in the buffer, which may be the file's last or go on
// past the buffer (begin_ when that is the one at begin_). The mark is looked for by
// memchr, a vector register at a time; a mark found inside a line has the rest of its
// block looked at in one go, so that marks inside lines cost at most a search a block.
std::size_t LineReader::markedLineStart(char mark) const {
  for (std::size_t from = begin_ + 1; from < end_;) {
    const void* found = std::memchr(data_ + from, mark, end_ - from);
    if (found == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - data_);
    // The mark is neither CR nor LF: after either, it begins a line.
    if (data_[at - 1] == '\n' || data_[at - 1] == '\r') return at;
    const std::size_t block = at & ~(kBlock - 1);
    const std::uint64_t marked =
        bytesEqualTo(data_ + block, mark) & lineStartsIn(block) & placesBetween(block, at + 1, end_);
    if (marked != 0) return block + static_cast<std::size_t>(lowestBit(marked));
    from = block + kBlock;
  }
  for (std::size_t at = (end_ - 1) & ~(kBlock - 1);; at -= kBlock) {
    const std::uint64_t starts = lineStartsIn(at) & placesBetween(at, begin_ + 1, end_);
    if (starts != 0) return at + static_cast<std::size_t>(highestBit(starts));
    if (at <= begin_) return begin_;
  }
}

Line LineReader::readLineStartingWith(char mark) {
  if (atEnd()) raise(err::kInputPastEnd);
  // Every line passed over ends in the buffer and has another line after it, so none of
  // them is the file's last line.
  if (data_[begin_] != mark) begin_ = markedLineStart(mark);
  return readLine();
}

// Each block is looked at once, as by readLine; a line costs a bit scan and a few tests.
PlainLines LineReader::passPlainLines(char mark, long most, bool anyBytes, bool widest) {
  if (most <= 0 || atEnd() || end_ - begin_ < 3) return {};
  // One loop for each way, so that neither tests which it is a block at a time.
  return anyBytes ? passPlainLinesOf(mark, most, std::true_type{}, widest)
                  : passPlainLinesOf(mark, most, std::false_type{}, widest);
}

template <class AnyBytes>
PlainLines LineReader::passPlainLinesOf(char mark, long most, AnyBytes, bool widest) {
  constexpr bool any = AnyBytes::value;
  if (PlainLines lines; ahead_ && runReadAhead(mark, most, any, lines)) return lines;
  const PlainScan scan = scanLines(data_, begin_, end_, mark, most, any, widest);
  if (scan.run.lines > 0) {
    lineOffset_ = base_ + scan.lastStart;
    lineEnd_ = scan.lastEnd;
    begin_ = scan.next;
  }
  return scan.run;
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
  const std::uint64_t at = base_ + begin_;
  std::size_t got = ahead_ ? takeChunk(held) : 0;
  if (got == 0) {
    std::memmove(data_ + kFront - held, data_ + begin_, held);
    if (!ahead_) got = file_.read(data_ + kFront, kChunk);
  }
  begin_ = kFront - held;
  base_ = at - begin_;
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
