// A file copied byte for byte except at a few places: what recontar and agregar write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "safe_write.h"
#include "text.h"

namespace frases {

struct Edit {
  std::uint64_t at;       // where, in the old file's bytes
  std::uint64_t removed;  // how many of them go
  std::string inserted;   // what takes their place
};

// Streams the file at programPath through the sink with the edits made (in order of place;
// a place at the file's size appends).
void writePatched(rt::TextView programPath, const std::vector<Edit>& edits, const Sink& sink);

}  // namespace frases
