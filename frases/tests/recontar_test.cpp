// recontar: the bytes before and after, the window's counter afterwards, and the safe write
// failing at each of its steps, through a read-only folder, a symbolic link, and a file
// changed while it is worked on.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "counter.h"
#include "fixture_files.h"
#include "program.h"
#include "recount.h"
#include "run_program.h"
#include "safe_write.h"
#include "testing/test_support.h"

namespace frases::testing {
namespace {

namespace fs = std::filesystem;

struct Bytes {
  const char* what;
  std::string before, after;
  const char* said = "";  // one change as recontar tells it, after "ARCHIVO: "
};

const std::string kBom = "\xEF\xBB\xBF";

const Bytes kBytes[] = {
    {"UTF-8 LF", "Frases\n$\n5 refranes\n*\n1\nQuien mira el cielo\nno ve el charco.\n*\n2\nCada paso cuenta.\n*\n",
     "Frases\n$\n2 refranes\n*\n1\nQuien mira el cielo\nno ve el charco.\n*\n2\nCada paso cuenta.\n*\n",
     "línea 3: la cantidad declarada pasa de 5 a 2\n"},
    {"Windows-1252 CR LF", "Colecci\xF3n\r\n$\r\n  1\r\n*\r\n1\r\nA\xF1o nuevo\r\n*\r\n2\r\nVida nueva.\r\n*\r\n",
     "Colecci\xF3n\r\n$\r\n  2\r\n*\r\n1\r\nA\xF1o nuevo\r\n*\r\n2\r\nVida nueva.\r\n*\r\n"},
    {"byte-order mark", kBom + "$\n-3.5e0\n*\n1\nuno\n*\n", kBom + "$\n1\n*\n1\nuno\n*\n"},
    // The end line is added after the file's last line: line N+1 of N.
    {"missing end line", "$\n2\n*\n1\nuno\n*\n2\ndos\n", "$\n2\n*\n1\nuno\n*\n2\ndos\n*\n",
     "línea 9: se agrega la línea final \"*\" después de la última entrada\n"},
    {"missing end line and line end, CR LF", "$\r\n9\r\n*\r\n1\r\nuno",
     "$\r\n1\r\n*\r\n1\r\nuno\r\n*\r\n", "línea 6: se agrega la línea final"},
    {"no number on the count line", "$\ndoce\n*\n1\nuno\n*\n", "$\n1 doce\n*\n1\nuno\n*\n"},
    {"count out of range", "$\n40000\n*\n1\nuno\n*\n", "$\n1\n*\n1\nuno\n*\n"},
    // The window reads "2.52" and "2e5": the new digits must not run on into what follows.
    {"a point after the number", "$\n2.52.5 frases\n*\n1\nuno\n*\n", "$\n1 .5 frases\n*\n1\nuno\n*\n"},
    {"an exponent after the number", "$\n2e5e5\n*\n1\nuno\n*\n", "$\n1 e5\n*\n1\nuno\n*\n"},
    // Of the count line the window reads only its first 512 bytes: "12" of "12345".
    {"a number cut by the kept bytes", "$\n" + std::string(510, ' ') + "12345\n*\n1\nuno\n*\n",
     "$\n" + std::string(510, ' ') + "1 345\n*\n1\nuno\n*\n"},
};

void PrintTo(const Bytes& c, std::ostream* os) { *os << c.what; }

class RecontarBytes : public ::testing::TestWithParam<Bytes> {};

TEST_P(RecontarBytes, ChangesOnlyTheCountAndTheEndLine) {
  const Bytes& c = GetParam();
  ScratchFolder folder;
  const fs::path file = folder / "vavize.txt";
  writeBytes(file, c.before);

  const ProgramRun dryRun = runFrases({"recontar", "--probar", file.string()});
  EXPECT_EQ(dryRun.status, 0) << dryRun.out << dryRun.err;
  // What it would do, not told as done.
  const std::string prefix = file.string() + ": ";
  EXPECT_NE(dryRun.out.find(prefix + "cambiaría " + c.said), std::string::npos) << dryRun.out;
  EXPECT_NE(dryRun.out.find(prefix + "no se escribió nada (--probar)\n"), std::string::npos);
  EXPECT_EQ(dryRun.out.find(".bak"), std::string::npos) << dryRun.out;
  EXPECT_EQ(readBytes(file), c.before);
  EXPECT_EQ(folder.names(), "vavize.txt");

  const ProgramRun run = runFrases({"recontar", file.string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(prefix + c.said), std::string::npos) << run.out;
  EXPECT_EQ(readBytes(file), c.after);
  EXPECT_EQ(readBytes(folder / "vavize.txt.bak"), c.before);
  EXPECT_EQ(folder.names(), "vavize.txt vavize.txt.bak");

  const ProgramRun again = runFrases({"recontar", file.string()});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("nada que cambiar"), std::string::npos) << again.out;
  EXPECT_EQ(readBytes(file), c.after);
  EXPECT_EQ(runFrases({"revisar", file.string()}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, RecontarBytes, ::testing::ValuesIn(kBytes),
                         [](const auto& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.what))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// A file of many MiB goes to the disk in steps while it is copied: every step lands whole
// and in its place, the end line after the last.
TEST(RecontarLargeFile, CopiesEveryStepOfTheFile) {
  std::string body;
  long entries = 0;
  while (body.size() < (21u << 20)) {
    ++entries;
    body += "*\n" + std::to_string(entries) + "\n";
    for (int line = 0; line < 20; ++line)
      body += "Entrada " + std::to_string(entries) + ", una línea de texto como las demás.\n";
  }
  ScratchFolder folder;
  const fs::path file = folder / "vavize.txt";
  writeBytes(file, "$\n1\n" + body);
  const ProgramRun run = runFrases({"recontar", file.string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const std::string expected = "$\n" + std::to_string(entries) + "\n" + body + "*\n";
  const std::string written = readBytes(file);
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << "the new file differs from the old one with its count mended";
}

class RecontarWindow : public rt::testing::RuntimeTest {};

// After recontar, "&Contar" shows the two numbers equal, on every fixture it can mend.
TEST_F(RecontarWindow, CounterAgreesAfterwards) {
  for (const char* name : {"declared-too-many.txt", "no-end-line.txt", "declared-zero.txt",
                           "declared-too-few.txt", "crlf-no-end-line-no-final-line-end.txt",
                           "count-out-of-range.txt", "windows-1252-crlf.txt"}) {
    rt::testing::writePhraseFile(readBytes(fixture(name)));
    const ProgramRun run = runFrases({"recontar", rt::testing::phraseFilePath().string()});
    EXPECT_EQ(run.status, 0) << name << run.out << run.err;
    rt::testing::shownBoxes().clear();
    phrases::countEntries([] {});
    ASSERT_EQ(rt::testing::shownBoxes().size(), 1u);
    const std::string box = rt::testing::utf8(rt::testing::shownBoxes().front().prompt);
    const std::string numbers = box.substr(box.find("\" : ") + 4);
    const std::string declared = numbers.substr(0, numbers.find(' '));
    EXPECT_EQ(numbers, declared + " Contadas: " + declared) << name << ": " << box;
  }
}

// With no ARCHIVO, the window's own file on drive D: is replaced, its backup beside it.
TEST_F(RecontarWindow, ReplacesTheWindowsOwnFileOnDriveD) {
  rt::testing::writePhraseFile("$\r\n3\r\n*\r\n1\r\nuno\r\n*\r\n");
  const ProgramRun run = runFrases({"recontar"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(readBytes(rt::testing::phraseFilePath()), "$\r\n1\r\n*\r\n1\r\nuno\r\n*\r\n");
  fs::path backup = rt::testing::phraseFilePath();
  backup += ".bak";
  EXPECT_EQ(readBytes(backup), "$\r\n3\r\n*\r\n1\r\nuno\r\n*\r\n");
  const ProgramRun shown = runFrases({"mostrar"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, "uno\n");
}

// What recontar refuses: nothing written, and why.
TEST(RecontarRefuses, NoCountLine) {
  for (const char* name : {"no-start-line.txt", "start-line-last.txt"}) {
    ScratchFolder folder;
    writeBytes(folder / "f.txt", readBytes(fixture(name)));
    const ProgramRun run = runFrases({"recontar", (folder / "f.txt").string()});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_NE(run.err.find("no hay línea de la cantidad que cambiar"), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(folder / "f.txt"), readBytes(fixture(name)));
    EXPECT_EQ(folder.names(), "f.txt");
  }
}

// An entry of 94 text lines or more stays too tall for the window, also where it is the last
// and recontar adds its end line: reading that line counts the file's old last line.
TEST(RecontarRefuses, EntriesTooTallRemainAnError) {
  const auto lastEntryOf = [](int textLines) {
    std::string bytes = "$\n1\n*\nsalto\n";
    for (int i = 1; i <= textLines; ++i) bytes += "linea " + std::to_string(i) + "\n";
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool tooTall;
  } cases[] = {
      {"entry-of-94-lines.txt", readBytes(fixture("entry-of-94-lines.txt")), true},
      {"the last of 94 lines, no end line", lastEntryOf(94), true},
      {"the last of 93 lines, no end line", lastEntryOf(93), false},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    writeBytes(folder / "f.txt", c.bytes);
    const ProgramRun run = runFrases({"recontar", (folder / "f.txt").string()});
    EXPECT_EQ(run.status, c.tooTall ? 1 : 0) << c.name;
    EXPECT_EQ(run.out.find("quedan errores que recontar no arregla") != std::string::npos, c.tooTall)
        << c.name << "\n" << run.out;
    EXPECT_EQ(runFrases({"revisar", (folder / "f.txt").string()}).status, c.tooTall ? 1 : 0) << c.name;
  }
}

// --- The safe write, step by step, on the library that the program runs.

const std::string kBroken = "$\n5\n*\n1\nuno\n*\n2\ndos\n";

struct ForcedFailure {};

class SafeWrite : public ::testing::Test {
 protected:
  void TearDown() override { setWriteStepHookForTesting(nullptr); }
  CommandResult recount(const fs::path& file) {
    return recountFile({file.string(), file.string()}, false);
  }
};

TEST_F(SafeWrite, FailureAtEachStepLeavesTheFileWhole) {
  for (const WriteStep failing : {WriteStep::Create, WriteStep::Write, WriteStep::Flush,
                                  WriteStep::Check, WriteStep::Backup, WriteStep::Replace}) {
    ScratchFolder folder;
    writeBytes(folder / "f.txt", kBroken);
    setWriteStepHookForTesting([&](WriteStep step) {
      if (step == failing) throw WriteError("fallo forzado", false);
    });
    const CommandResult result = recount(folder / "f.txt");
    EXPECT_EQ(result.status, 2) << static_cast<int>(failing);
    EXPECT_NE(result.err.find("fallo forzado"), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(folder / "f.txt"), kBroken) << static_cast<int>(failing);
    // No temporary file; at most the old file kept as its backup, where that comes first.
    const std::string names = folder.names();
    EXPECT_TRUE(names == "f.txt" || names == "f.txt f.txt.bak") << names;
    if (names != "f.txt") {
      EXPECT_EQ(readBytes(folder / "f.txt.bak"), kBroken);
    }
  }
}

// After the rename the new file is in place; a folder that cannot be flushed leaves it not
// yet safe on the disk, which is said, with status 2, beside what was done.
TEST_F(SafeWrite, AFailedFlushOfTheFolderIsReported) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  setWriteStepHookForTesting([&](WriteStep step) {
    if (step == WriteStep::FlushFolder) throw WriteError("fallo forzado", false);
  });
  const CommandResult result = recount(folder / "f.txt");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("el original queda como"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("ya es el archivo nuevo, pero puede no estar guardado en el disco: "
                            "fallo forzado"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(readBytes(folder / "f.txt"), "$\n2\n*\n1\nuno\n*\n2\ndos\n*\n");
  EXPECT_EQ(readBytes(folder / "f.txt.bak"), kBroken);
  EXPECT_EQ(folder.names(), "f.txt f.txt.bak");
}

TEST_F(SafeWrite, RefusesAFileChangedMidway) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  const std::string edited = kBroken + "*\n";
  setWriteStepHookForTesting([&](WriteStep step) {
    if (step == WriteStep::Check) writeBytes(folder / "f.txt", edited);
  });
  const CommandResult result = recount(folder / "f.txt");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cambió mientras se trabajaba en él"), std::string::npos) << result.err;
  EXPECT_EQ(readBytes(folder / "f.txt"), edited);
  EXPECT_EQ(folder.names(), "f.txt");
}

}  // namespace
}  // namespace frases::testing
