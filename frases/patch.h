// A file copied byte for byte except at a few places: what recontar and agregar write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "safe_write.h"

namespace frases {

struct Edit {
  std::uint64_t at;       // where, in the old file's bytes
  std::uint64_t removed;  // how many of them go
  std::string inserted;   // what takes their place
};

// The old file of oldSize bytes with the edits made (in order of place; a place at the
// file's size appends): the inserted bytes through the sink, the rest as runs of old bytes.
void writePatched(std::uint64_t oldSize, const std::vector<Edit>& edits, const Sink& sink,
                  const OldBytes& old);

}  // namespace frases
