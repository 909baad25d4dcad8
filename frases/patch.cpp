#include "patch.h"

#include <algorithm>
#include <memory>

#include "errors.h"
#include "os_file.h"

namespace frases {

void writePatched(rt::TextView programPath, const std::vector<Edit>& edits, const Sink& sink) {
  rt::OsFile file = rt::OsFile::open(programPath);
  constexpr std::size_t kBlock = 1 << 20;
  const auto buffer = std::make_unique<char[]>(kBlock);
  std::uint64_t offset = 0;  // of the old file's next byte to be read
  std::uint64_t skip = 0;    // old bytes still to leave out
  auto edit = edits.begin();
  for (;;) {
    const std::size_t got = file.read(buffer.get(), kBlock);
    std::size_t i = 0;
    while (i < got) {
      if (skip > 0) {
        const std::size_t dropped = static_cast<std::size_t>(std::min<std::uint64_t>(skip, got - i));
        skip -= dropped;
        i += dropped;
        continue;
      }
      const std::uint64_t here = offset + i;
      if (edit != edits.end() && edit->at == here) {
        sink(edit->inserted);
        skip = edit->removed;
        ++edit;
        continue;
      }
      const std::uint64_t until = edit != edits.end() ? edit->at : offset + got;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(until, offset + got) - here);
      sink(std::string_view(buffer.get() + i, take));
      i += take;
    }
    offset += got;
    if (got == 0) break;
  }
  // Edits at the end of the file append; one beyond it means the file is not what was read.
  for (; edit != edits.end(); ++edit) {
    if (edit->at != offset || skip > 0) rt::raise(rt::err::kDeviceIo);
    sink(edit->inserted);
  }
}

}  // namespace frases
