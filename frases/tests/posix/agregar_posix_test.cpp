// agregar on a POSIX host, its input from a shell: a folder as standard input, and input
// that never ends.
#include <gtest/gtest.h>

#include "fixture_files.h"
#include "run_program.h"

namespace frases::testing {
namespace {

struct ShellInput {
  const char* what;
  const char* command;  // runs the program, "$0" "$@", with its input
  int status;
  const char* said;
};

// Reading stops at the first line that no saying can hold, so input without end ends the
// run too (were it read whole, the run would never end).
const ShellInput kInputs[] = {
    {"a folder (EISDIR at the first read)", "exec \"$0\" \"$@\" < /", 2,
     "no se agrega nada: no se puede leer la entrada estándar: Is a directory"},
    {"lines without end", "yes 'Una línea de cien caracteres, más o menos, como las que se leen de un archivo sin fin.' | \"$0\" \"$@\"",
     1, "no se agrega nada: el texto tiene más de 93 líneas"},
    {"one line without end", "tr '\\0' x < /dev/zero | \"$0\" \"$@\"", 1,
     "no se agrega nada: la línea 1 del texto tiene más de 512 bytes"},
    {"empty lines without end", "yes '' | \"$0\" \"$@\"", 1,
     "no se agrega nada: la entrada pasa de 1 MiB"},
};

TEST(AgregarPosix, InputFromTheShell) {
  for (const ShellInput& c : kInputs) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string before = readBytes(fixture("consistent.txt"));
    writeBytes(folder / "f.txt", before);
    const ProgramRun run =
        runFrases({"agregar", (folder / "f.txt").string()}, "", {"/bin/sh", "-c", c.command});
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("el texto está vacío"), std::string::npos);
    EXPECT_EQ(readBytes(folder / "f.txt"), before);
    EXPECT_EQ(folder.names(), "f.txt");
  }
}

}  // namespace
}  // namespace frases::testing
