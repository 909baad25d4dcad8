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

// The new file that writePatched wrote, checked by what was written rather than read again
// whole: its size, and its count line, at countLineOffset, read back as countHead and by the
// rule that reads every count line as declaring `declared`; the rest is the old file's
// bytes as they were and the edits' own. Throws WriteError.
void checkPatched(const std::string& newFile, std::uint64_t oldSize, const std::vector<Edit>& edits,
                  std::uint64_t countLineOffset, const std::string& countHead, long declared);

}  // namespace frases
