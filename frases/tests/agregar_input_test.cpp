// agregar's input: a read that fails, at the first read or later, writes nothing and says so.
#include <gtest/gtest.h>

#include <cstring>

#include "add_entry.h"
#include "fixture_files.h"

namespace frases::testing {
namespace {

TEST(AgregarInput, AReadErrorWritesNothing) {
  // Failing at read 1 leaves no text at all; failing at read 3 comes after two good lines, which
  // must be dropped too.
  for (const int failingRead : {1, 3}) {
    SCOPED_TRACE(failingRead);
    ScratchFolder folder;
    const std::string before = readBytes(fixture("consistent.txt"));
    writeBytes(folder / "f.txt", before);
    int reads = 0;
    const ByteSource failing = [&](char* buffer, std::size_t) -> std::size_t {
      if (++reads == failingRead) throw InputError("Input/output error");
      // Eleven bytes, since the í takes two in UTF-8; the literal's closing null is not copied.
      std::memcpy(buffer, "una línea\n", 11);
      return 11;
    };
    const std::string path = (folder / "f.txt").string();
    const CommandResult result = addEntry({path, "f.txt"}, failing);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "f.txt: no se agrega nada: no se puede leer la entrada estándar: Input/output error\n");
    EXPECT_EQ(readBytes(folder / "f.txt"), before);
    // No backup or temporary file may be left beside the untouched original.
    EXPECT_EQ(folder.names(), "f.txt");
  }
}

}  // namespace
}  // namespace frases::testing
