#include "patch.h"

#include "errors.h"

namespace frases {

void writePatched(std::uint64_t oldSize, const std::vector<Edit>& edits, const Sink& sink,
                  const OldBytes& old) {
  std::uint64_t offset = 0;  // of the old file's next byte to be taken
  for (const Edit& edit : edits) {
    // An edit beyond the file, or before the last one's end: not the file that was read.
    if (edit.at < offset || edit.at + edit.removed > oldSize) rt::raise(rt::err::kDeviceIo);
    if (edit.at > offset) old(offset, edit.at - offset);
    sink(edit.inserted);
    offset = edit.at + edit.removed;
  }
  if (offset < oldSize) old(offset, oldSize - offset);
}

}  // namespace frases
