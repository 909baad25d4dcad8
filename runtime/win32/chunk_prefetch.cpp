// Windows: no chunks read ahead; the line reader reads on its own.
#include "chunk_prefetch.h"

namespace rt {

int ChunkPrefetch::threadsThatHelp() { return 0; }

std::unique_ptr<ChunkPrefetch> ChunkPrefetch::start(const OsFile&, std::size_t, std::size_t, std::size_t, int,
                                                    Indexer, const void*) {
  return nullptr;
}

}  // namespace rt
