// Chunks of a file read ahead of the line reader on threads of their own, each with an
// index of its runs of plain lines made there too, so that the reading and most of the
// looking at the bytes are shared between cores. POSIX hosts (posix/chunk_prefetch.cpp);
// elsewhere there is none, and the reader reads as it does alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "line_reader.h"
#include "os_file.h"

namespace rt {

// A run of plain lines (LineReader::passPlainLines with no limit on the lines) from a line
// start to the line that stops it, with the offsets in the chunk's buffer.
struct PlainRun {
  std::size_t start, stop, lastStart;
  PlainLines lines;
  LineEnd lastEnd;
};

struct Chunk {
  char* data = nullptr;  // the buffer, laid out as the reader's: the bytes read at data + front
  std::size_t size = 0;  // the bytes read; 0 at the file's end
  std::int32_t error = 0;  // the read's error, raised when the reader takes the chunk
  int systemCode = 0;
  std::vector<PlainRun> runs;  // in order of their starts
};

class ChunkPrefetch {
 public:
  // Makes a chunk's runs from its bytes; `first`: it is the file's first chunk.
  using Indexer = void (*)(Chunk& chunk, bool first, const void* context);

  // Threads that read the file a chunk of `chunkSize` bytes at a time into buffers with
  // `front` bytes before the chunk (its last the byte before the chunk in the file) and
  // `tail` zero bytes after it; null where the host has no such threads.
  static std::unique_ptr<ChunkPrefetch> start(const OsFile& file, std::size_t chunkSize, std::size_t front,
                                              std::size_t tail, int threads, Indexer indexer, const void* context);
  // As many threads as there are cores besides the caller's, up to three; 0 where fewer
  // than two (or where the host has none).
  static int threadsThatHelp();
  virtual ~ChunkPrefetch() = default;

  // The next chunk in the file's order, once it is read; it stays the caller's until given back.
  virtual Chunk& take() = 0;
  virtual void giveBack(Chunk& chunk) = 0;
};

}  // namespace rt
