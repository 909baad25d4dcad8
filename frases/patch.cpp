#include "patch.h"

#include <algorithm>

#include "byte_layout.h"
#include "errors.h"
#include "phrase_file.h"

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

void checkPatched(const std::string& newFile, std::uint64_t oldSize, const std::vector<Edit>& edits,
                  std::uint64_t countLineOffset, const std::string& countHead, long declared) {
  std::uint64_t size = oldSize;
  for (const Edit& e : edits) size = size - e.removed + e.inserted.size();
  const LineHead head = lineHeadAt(newFile, countLineOffset);
  const std::size_t compared = std::min(countHead.size(), kHeadBytes);
  if (stampOf(newFile).size != size || head.bytes.size() < compared ||
      head.bytes.compare(0, compared, countHead, 0, compared) != 0 ||
      phrases::declaredCount(rt::Line(std::string_view(head.bytes).substr(0, rt::LineReader::kKeptPrefix))) !=
          declared)
    throw WriteError("el archivo nuevo no quedó como debía; no se cambió nada", false);
}

}  // namespace frases
