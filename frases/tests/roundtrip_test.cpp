// agregar and importar: what they write is checked by revisar and read back by the
// window's own picker.
#include <gtest/gtest.h>

#include <set>

#include "console.h"
#include "fixture_files.h"
#include "phrases/testing/list_window.h"
#include "picker.h"
#include "random.h"
#include "run_program.h"
#include "testing/test_support.h"

namespace frases::testing {
namespace {

class RoundTrip : public rt::testing::RuntimeTest {
 protected:
  // The lines that the window lists for entry n of a file that declares `declared`.
  std::vector<std::string> shownEntry(int n, int declared) {
    // Aims at the middle of the n-th of `declared` equal slices of 0 to 1, so float rounding
    // cannot tip the draw into a neighbouring entry: entry 3 of 4 gives 2.5 / 4 = 0.625, between
    // 0.5 and 0.75. n counts from 1, and `declared` must match the file's own count, or another
    // entry comes up.
    const float r = (static_cast<float>(n) - 0.5f) / static_cast<float>(declared);
    // r is captured by value because the source outlives this call.
    rt::setRandomSourceForTesting([r] { return r; });
    phrases::testing::ListWindow window;
    rt::Integer primeraVez = rt::False;
    phrases::pickPhrase({window, window.lstfrase, primeraVez, [] {}});
    // This does not stop the helper: the lines are still returned, so a failure also shows what
    // was listed.
    EXPECT_TRUE(rt::testing::shownBoxes().empty());
    std::vector<std::string> items;
    // In UTF-8, so one expected literal serves for phrase files in either encoding.
    for (const auto& item : window.lstfrase.items()) items.push_back(rt::testing::utf8(item));
    return items;
  }
  // The path that writePhraseFile fills, so the program under test and the window work on the same
  // file.
  std::string phraseFile() const { return rt::testing::phraseFilePath().string(); }
};

TEST_F(RoundTrip, AgregarAddsAnEntryThePickerShows) {
  struct Case {
    const char* fixture;
    const char* encodedAs;  // the bytes of "línea" as the file holds them
  };
  // "í" is the two bytes C3 AD in UTF-8 and the single byte ED in Windows-1252. The second case
  // includes the line end too: the input's "\n" must become the file's "\r\n".
  for (const Case& c : {Case{"consistent.txt", "l\xC3\xADnea"},
                        Case{"windows-1252-crlf.txt", "l\xEDnea\r\n"}}) {
    SCOPED_TRACE(c.fixture);
    rt::testing::writePhraseFile(readBytes(fixture(c.fixture)));
    const ProgramRun run = runFrases({"agregar", phraseFile()}, "Primera línea\nsegunda\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(readBytes(phraseFile()).find(c.encodedAs), std::string::npos);
    EXPECT_EQ(runFrases({"revisar", phraseFile()}).status, 0);
    // The fixtures hold three entries, so the new one is the fourth. The entry before it is read
    // as well, to see that adding at the end left it whole.
    EXPECT_EQ(shownEntry(4, 4), (std::vector<std::string>{"Primera línea", "segunda"}));
    EXPECT_EQ(shownEntry(3, 4), (std::vector<std::string>{"Cada paso cuenta."}));
  }
  // The skipped line holds the entry's number, one more than the last entry's; a tab stays;
  // 300 "ñ" are 600 bytes of input and 300 in a Windows-1252 file, which keeps them all.
  struct Added {
    const char* fixture;
    std::string input, entry;
  };
  // In the first case the carriage return and the trailing blank lines must go. In the second the
  // input has no final line end, and its size lies on both sides of the 512-byte limit: 600 bytes
  // as typed, 300 as stored, so the limit has to be measured after conversion.
  for (const Added& c :
       {Added{"consistent.txt", "Uno\tdos\r\n\n\n", "*\n4\nUno\tdos\n*\n"},
        Added{"windows-1252-crlf.txt", [] { std::string s; for (int i = 0; i < 300; ++i) s += "ñ"; return s; }(),
              "*\r\n4\r\n" + std::string(300, '\xF1') + "\r\n*\r\n"}}) {
    SCOPED_TRACE(c.fixture);
    rt::testing::writePhraseFile(readBytes(fixture(c.fixture)));
    const ProgramRun run = runFrases({"agregar", phraseFile()}, c.input);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string after = readBytes(phraseFile());
    // Compares only the file's tail. The expected text starts with the "*" that closed the
    // previous entry, which shows that no second separator was put in between.
    EXPECT_EQ(after.substr(after.size() - c.entry.size()), c.entry);
  }
}

TEST_F(RoundTrip, AgregarRefusesWhatTheEntryCannotHold) {
  std::string tall;
  // One line more than the 93 an entry may have.
  for (int i = 0; i < 94; ++i) tall += "línea\n";
  struct Case {
    const char* fixture;
    std::string input;
    const char* why;
  };
  // Inputs with a NUL carry an explicit length, since a plain literal would be cut there. The
  // 512-byte limit is tried one byte over, with 513 "x", and with 257 bytes F1: these are not
  // UTF-8, so they are read as "ñ" and take 514 bytes in the UTF-8 file. The last two cases give
  // good text to a file whose declared count is wrong.
  const Case cases[] = {
      {"consistent.txt", "", "el texto está vacío"},
      {"consistent.txt", "\n\n", "el texto está vacío"},
      {"consistent.txt", tall, "el texto tiene más de 93 líneas"},
      {"consistent.txt", "uno\n\ndos\n", "la línea 2 del texto está vacía"},
      {"consistent.txt", "uno\n*dos\n", "la línea 2 del texto empieza con \"*\""},
      {"windows-1252-crlf.txt", "Ελλάδα\n", "Windows-1252, la codificación del archivo, no tiene"},
      {"windows-1252-crlf.txt", "A 20 \xC3\x82\xC2\xB0" "C\n", "la ventana la leería como UTF-8"},
      // Binary data and terminal controls are no saying; a tab is.
      {"consistent.txt", std::string("\x7F" "ELF\x02\x01\x01\0\0", 9), "la línea 1 del texto tiene un carácter de control (0x7F)"},
      {"consistent.txt", std::string("uno\tdos\ntres\0\n", 14), "la línea 2 del texto tiene un carácter de control (0x00)"},
      {"consistent.txt", "uno\n\x1B[2Jdos\n", "la línea 2 del texto tiene un carácter de control (0x1B)"},
      {"consistent.txt", "uno\xC2\x85\n", "la línea 1 del texto tiene un carácter de control (U+0080 a U+009F)"},
      // More bytes in the file's encoding than the window keeps of a line.
      {"consistent.txt", "uno\n" + std::string(513, 'x') + "\n", "la línea 2 del texto tiene más de 512 bytes"},
      {"consistent.txt", std::string(257, '\xF1') + "\n", "la línea 1 del texto tiene más de 512 bytes"},
      {"windows-1252-crlf.txt", std::string(2000, 'x'), "la línea 1 del texto tiene más de 512 bytes"},
      {"declared-too-many.txt", "uno\n", "el archivo tiene errores"},
      {"declared-too-few.txt", "uno\n", "use \"vavize-frases recontar\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Kept to compare byte for byte afterwards: a refusal must leave the file exactly as it was.
    const std::string before = readBytes(fixture(c.fixture));
    rt::testing::writePhraseFile(before);
    const ProgramRun run = runFrases({"agregar", phraseFile()}, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(phraseFile()), before);
  }
}

TEST_F(RoundTrip, ImportarMakesAFileThePickerShows) {
  ScratchFolder folder;
  // Each piece tries one conversion. The tab after the seven characters of "A quien" reaches
  // column 8 as one space; the inner blank line becomes " "; a line starting with "*" gets a space
  // in front, so it is not taken for a separator; and nothing between two "%" gives no entry.
  writeBytes(folder / "refranes", "A quien\tmadruga\n\nDios le ayuda.\n%\n*Nota*\n%\n%\n");
  // A lone E9 or F1 is not valid UTF-8, so this file is read as Windows-1252. The literal is split
  // because the "a" would otherwise be taken as another hex digit of the escape.
  writeBytes(folder / "latin1", "Caf\xE9 con le\xF1" "a\n%\n");
  std::string tall;
  for (int i = 0; i < 94; ++i) tall += "l\n";
  // Only "corta" survives from this file, which makes four entries in all: two from refranes, one
  // from latin1 and one from here.
  writeBytes(folder / "largo", "corta\n%\n" + tall + "%\n");
  for (const bool windows1252 : {false, true}) {
    SCOPED_TRACE(windows1252 ? "Windows-1252" : "UTF-8");
    std::vector<std::string> args{"importar"};
    if (windows1252) args.push_back("--windows-1252");
    for (const char* name : {"refranes", "latin1", "largo"}) args.push_back((folder / name).string());
    const ProgramRun run = runFrases(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find((folder / "largo").string() + ":3: aviso: la entrada tiene 94 líneas"),
              std::string::npos)
        << run.err;
    // Standard output is the phrase file itself, so warnings must go to standard error or they
    // would end up among the phrases.
    rt::testing::writePhraseFile(run.out);
    const ProgramRun check = runFrases({"revisar", phraseFile()});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find(windows1252 ? "Codificación: Windows-1252" : "Codificación: UTF-8"),
              std::string::npos);
    EXPECT_EQ(shownEntry(1, 4),
              (std::vector<std::string>{"A quien madruga", " ", "Dios le ayuda."}));
    EXPECT_EQ(shownEntry(2, 4), (std::vector<std::string>{" *Nota*"}));
    EXPECT_EQ(shownEntry(3, 4), (std::vector<std::string>{"Café con leña"}));
    EXPECT_EQ(shownEntry(4, 4), (std::vector<std::string>{"corta"}));
    const ProgramRun shown = runFrases({"mostrar", phraseFile()});
    EXPECT_EQ(shown.status, 0);
  }
}

// Fortune files read as strfile reads them: only a line "%" separates; the last saying needs
// no "%" after it; an entry's blank lines at its start and end go, and an entry of blank
// lines alone is left out with an aviso; tabs stop every eight columns.
TEST_F(RoundTrip, ImportarReadsFortuneFilesAsStrfileDoes) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::vector<std::string>> entries;
    const char* warning = "";  // after "FICHERO:LÍNEA: aviso: "
  };
  const Case cases[] = {
      {"the last saying without a closing %", "Uno\n%\nDos\ny tres", {{"Uno"}, {"Dos", "y tres"}}},
      {"a line that begins with %", "Tres de cada cuatro\n% de las veces\n%\n",
       {{"Tres de cada cuatro", "% de las veces"}}},
      {"tabs", "ab\tcd\n\tx\n1234567\ty\n", {{"ab      cd", "        x", "1234567 y"}}},
      {"blank lines around an entry", "\n\nUno\n\nDos\n\n\n%\n", {{"Uno", " ", "Dos"}}},
      {"an entry of blank lines", "Uno\n%\n\n\n%\nDos\n%\n", {{"Uno"}, {"Dos"}},
       ":3: aviso: la entrada solo tiene líneas vacías; se deja fuera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    writeBytes(folder / "f", c.source);
    const ProgramRun run = runFrases({"importar", (folder / "f").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole of standard error is compared, so an extra or unexpected message fails the case
    // too.
    if (*c.warning)
      EXPECT_EQ(run.err, (folder / "f").string() + c.warning + "\n");
    else
      EXPECT_EQ(run.err, "");
    rt::testing::writePhraseFile(run.out);
    const int count = static_cast<int>(c.entries.size());
    EXPECT_EQ(runFrases({"revisar", phraseFile()}).status, 0);
    for (int k = 1; k <= count; ++k)
      EXPECT_EQ(shownEntry(k, count), c.entries[static_cast<std::size_t>(k - 1)]) << "entry " << k;
  }
}

// mostrar draws as the window does: every line of a saying, and not always the same one.
TEST_F(RoundTrip, MostrarShowsAWholeSayingAndDrawsAnew) {
  ScratchFolder folder;
  // With a single entry the draw has one possible result, so the output can be compared exactly.
  writeBytes(folder / "f.txt", "$\n1\n*\n1\nuno\ndos\ntres\n*\n");
  EXPECT_EQ(runFrases({"mostrar", (folder / "f.txt").string()}).out, "uno\ndos\ntres\n");
  std::set<std::string> seen;
  // Stops at the second distinct saying. Twelve equal draws in a row are unlikely: with two
  // equally likely sayings, 1 in 2048.
  for (int i = 0; i < 12 && seen.size() < 2; ++i)
    seen.insert(runFrases({"mostrar", VZ_SAMPLE_PHRASE_FILE}).out);
  EXPECT_GE(seen.size(), 2u);
}

// The line input keeps 512 bytes of a line; an imported saying keeps its whole text.
TEST_F(RoundTrip, ImportarKeepsLongLinesWhole) {
  ScratchFolder folder;
  const std::string line(3000, 'x');
  // The byte order mark and the carriage returns belong to the source file, not to the saying, and
  // must not reach the entry.
  writeBytes(folder / "f", "\xEF\xBB\xBF" + line + "\r\nfin\r\n%\r\n");
  const ProgramRun run = runFrases({"importar", (folder / "f").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string end(platformLineEnd());
  // The entry's skipped line holds the source file's name, "f". The long line must follow it
  // directly, so a leftover byte order mark or a cut at 512 bytes would break the match.
  EXPECT_NE(run.out.find(end + "*" + end + "f" + end + line + end + "fin" + end + "*" + end),
            std::string::npos)
      << run.out.substr(0, 200);
}

TEST_F(RoundTrip, ImportarLeavesOutWhatWindows1252CannotHoldAndNeverOverwrites) {
  ScratchFolder folder;
  writeBytes(folder / "f", "Ελλάδα\n%\nEspaña\n%\nA 20 \xC3\x82\xC2\xB0" "C\n%\n");
  const ProgramRun run =
      runFrases({"importar", "--windows-1252", "-o", (folder / "out.txt").string(),
                 (folder / "f").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find(":1: aviso: la entrada tiene caracteres que Windows-1252 no tiene"),
            std::string::npos)
      << run.err;
  // "Â°" in Windows-1252 is the UTF-8 of "°", as the window would read the line.
  EXPECT_NE(run.err.find(":5: aviso: la entrada tiene una línea que en Windows-1252 la ventana "
                         "leería como UTF-8 y mostraría con otros caracteres (\"A 20 Â°C\"); se "
                         "deja fuera"),
            std::string::npos)
      << run.err;
  // The declared count is 1, for the entries written rather than those read. The line ends are
  // "\r\n" on every host here, unlike the UTF-8 output above.
  EXPECT_NE(readBytes(folder / "out.txt").find("\r\n$\r\n1\r\n*\r\nf\r\nEspa\xF1" "a\r\n*\r\n"),
            std::string::npos);
  const ProgramRun again = runFrases({"importar", "-o", (folder / "out.txt").string(),
                                      (folder / "f").string()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("ya existe"), std::string::npos);
  // Neither the finished run nor the refused one may leave a temporary file or a backup behind.
  EXPECT_EQ(folder.names(), "f out.txt");
}

TEST_F(RoundTrip, ImportarStopsPast32767Entries) {
  ScratchFolder folder;
  std::string many;
  for (int i = 0; i < 32768; ++i) many += "x\n%\n";
  writeBytes(folder / "f", many);
  const ProgramRun run = runFrases({"importar", "-o", (folder / "out.txt").string(), (folder / "f").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(":65535: error: más de 32767 entradas"), std::string::npos) << run.err.substr(0, 500);
  // The error comes with no partial out.txt left in the folder.
  EXPECT_EQ(folder.names(), "f");
}

}  // namespace
}  // namespace frases::testing
