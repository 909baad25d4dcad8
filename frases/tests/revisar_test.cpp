// revisar run as a user runs it, on each fixture file: its findings by line and kind, in
// order, and its exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "fixture_files.h"
#include "run_program.h"

namespace frases::testing {
namespace {

// One fixture and what revisar must say of it. The findings are the whole list in order, each
// given by how it begins, so a test fails on an extra finding as well as on a missing one.
struct Case {
  const char* file;
  // 1 as soon as one finding is an error; a file with nothing but warnings, or with no finding,
  // gives 0.
  int status;
  // Each finding's start after "ARCHIVO:".
  std::vector<std::string> findings;
  const char* summary = "";  // a line the summary must hold
};

const Case kCases[] = {
    {"consistent.txt", 0, {}, "Resultado: 0 errores, 0 avisos"},
    {"declared-too-many.txt", 1, {"4: error: se declaran 5 entradas y el archivo tiene 3: 2 de cada 5 arranques terminan en \"Se llegó al fin de Archivo antes de tiempo... probablemante haya que recontar\""}},
    {"no-end-line.txt", 1, {"14: error: a la entrada 3, la última, le falta la línea final"}},
    {"crlf-no-end-line-no-final-line-end.txt", 1,
     {"4: error: se declaran 7 entradas y el archivo tiene 3: 4 de cada 7", "14: error: a la entrada 3"},
     "Fin de línea: CR LF"},
    {"no-start-line.txt", 1, {"1: error: ninguna línea empieza con \"$\""}},
    {"start-line-last.txt", 1, {"3: error: la línea de comienzo es la última del archivo"}},
    {"nothing-after-count.txt", 1, {"4: error: no hay nada después de la línea de la cantidad"}},
    {"count-out-of-range.txt", 1, {"4: error: la cantidad declarada (\"40000\") no cabe en un entero de 16 bits"}},
    {"entry-of-94-lines.txt", 1, {"5: error: la entrada 1 tiene 94 líneas de texto"}},
    {"entry-of-93-lines.txt", 0, {}},
    {"declared-zero.txt", 0, {"4: aviso: la cantidad declarada es 0: siempre se muestra la entrada 1 (línea 5); las entradas 2 a 3 (desde la línea 8) no se muestran nunca"}},
    {"declared-as-word.txt", 0, {"4: aviso: la línea de la cantidad no empieza con un número (\"doce\")"}},
    {"declared-negative.txt", 0, {"4: aviso: la cantidad declarada es negativa (-4): casi siempre se muestran las líneas que siguen a la línea 5"}},
    {"declared-too-few.txt", 0, {"4: aviso: se declara 1 entrada y el archivo tiene 3; las entradas 2 a 3 (desde la línea 8) no se muestran nunca"}},
    {"empty-first-text-line.txt", 0, {"7: aviso: la primera línea del texto de una entrada está vacía"}},
    {"empty-line-after-end-line.txt", 0, {"17: aviso: \"&Contar\" cuenta 4 y el archivo tiene 3 entradas"}},
    {"mixed-encodings.txt", 0, {"11: aviso: esta línea está en Windows-1252 y la línea 1 en UTF-8"},
     "Codificación: UTF-8 y Windows-1252 mezcladas"},
    {"long-line.txt", 0, {"7: aviso: la línea tiene más de 512 bytes y el programa muestra solo los primeros"}},
    {"windows-1252-crlf.txt", 0, {}, "Codificación: Windows-1252"},
    {"byte-order-mark.txt", 0, {}, "Codificación: UTF-8, con marca de orden de bytes (BOM)"},
    {"cr-line-ends.txt", 0, {}, "Fin de línea: CR"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; a
// failure then names the fixture instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

class Revisar : public ::testing::TestWithParam<Case> {};

// Picks the findings out of the output by the path they start with, which leaves the summary lines
// aside, then compares them one by one with the expected beginnings.
TEST_P(Revisar, FindsEachProblemAtItsLine) {
  const Case& c = GetParam();
  // The same string goes to the program and serves below as the prefix to look for, so the program
  // has to print the path just as it was given.
  const std::string path = fixture(c.file).string();
  const ProgramRun run = runFrases({"revisar", path});
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  std::vector<std::string> found;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(path + ":")) found.push_back(line.substr(path.size() + 1));
  // Has to be an ASSERT: the loop below indexes the expected findings by the number found, and
  // would read past their end if there were more.
  ASSERT_EQ(found.size(), c.findings.size()) << run.out;
  for (std::size_t i = 0; i < found.size(); ++i)
    EXPECT_TRUE(found[i].starts_with(c.findings[i])) << found[i] << "\nexpected " << c.findings[i];
  // The summary is looked for anywhere in the output, since its lines do not start with the path.
  EXPECT_NE(run.out.find(c.summary), std::string::npos) << run.out;
  // Problems in a file that can be read are results, so they belong on standard output even when
  // the status is 1.
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Revisar, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a test's
                           // name, and no name twice: "no-end-line.txt" becomes "no_end_line". Two
                           // fixtures that differ only after the first dot would clash.
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// "&Contar" fails past 32766 lines to count: a file written here, too big for a fixture.
TEST(RevisarLarge, CounterOverflowAtItsLine) {
  ScratchFolder folder;
  std::string file = "$\n32766\n";
  for (int i = 0; i < 32767; ++i) file += "*\nx\ntexto\n";
  file += "*\n";
  writeBytes(folder / "f.txt", file);
  const ProgramRun run = runFrases({"revisar", (folder / "f.txt").string()});
  EXPECT_EQ(run.status, 1);
  // The colon in front keeps a longer number that ends in 98304 from matching.
  EXPECT_NE(run.out.find(":98304: error: \"&Contar\" tiene 32767 líneas o más que contar"),
            std::string::npos)
      << run.out.substr(0, 2000);
}

// Entries that no draw reaches, named at their opening lines: those after the declared
// count, one of them too tall for the window; past entry 32767, none is named at its line.
TEST(RevisarLarge, NamesEntriesThatNoDrawReaches) {
  // Gives entries of textLines + 2 lines without a closing line: the next entry's "*" closes each
  // one, and the caller adds the "*" that closes the last.
  const auto entries = [](int count, int textLines) {
    std::string entry = "*\nx\n";
    for (int i = 0; i < textLines; ++i) entry += "t\n";
    std::string all;
    for (int i = 0; i < count; ++i) all += entry;
    return all;
  };
  // Hides the outer Case: here the file's text is built in place, and the status is not compared.
  struct Case {
    std::string file;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"$\n3\n" + entries(4, 1) + entries(1, 94) + entries(1, 1) + "*\n",
       {"2: aviso: se declaran 3 entradas y el archivo tiene 6; las entradas 4 a 6 (desde la "
        "línea 12) no se muestran nunca",
        "15: aviso: la entrada 5 tiene 94 líneas de texto (94 o más): no se muestra con la "
        "cantidad declarada"}},
      {"$\n32767\n" + entries(32767, 1) + entries(1, 94) + "*\n",
       {"2: aviso: se declaran 32767 entradas y el archivo tiene 32768; la entrada 32768 ",
        "98304: error: \"&Contar\" tiene 32767 líneas o más que contar"}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    writeBytes(folder / "f.txt", c.file);
    const std::string path = (folder / "f.txt").string();
    const ProgramRun run = runFrases({"revisar", path});
    std::vector<std::string> found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with(path + ":")) found.push_back(line.substr(path.size() + 1));
    // Stops the whole test, later cases included, because the loop below relies on both lists
    // having the same length.
    ASSERT_EQ(found.size(), c.findings.size()) << run.out.substr(0, 2000);
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_TRUE(found[i].starts_with(c.findings[i])) << found[i] << "\nexpected " << c.findings[i];
  }
}

// Lines of one kind by the thousand: the first twenty named, then how many more.
TEST(RevisarLarge, NamesTheFirstTwentyOfAKind) {
  struct Case {
    int entries;
    const char* more;
  };
  for (const Case c : {Case{22, ":81: aviso: y 2 líneas más como la anterior"},
                       Case{21, ":81: aviso: y 1 línea más como la anterior"}}) {
    ScratchFolder folder;
    // Declares just as many entries as follow, so that the count brings no finding of its own.
    std::string file = "$\n" + std::to_string(c.entries) + "\n";
    for (int i = 0; i < c.entries; ++i) file += "*\nx\n\ntexto\n";  // each first text line empty
    file += "*\n";
    writeBytes(folder / "f.txt", file);
    const ProgramRun run = runFrases({"revisar", (folder / "f.txt").string()});
    EXPECT_EQ(run.status, 0);
    std::size_t named = 0;
    // Counts the phrase by searching again from one past the start of each match; without the step
    // the search would find the same match for ever.
    for (std::size_t at = 0; (at = run.out.find("está vacía", at)) != std::string::npos; ++at) ++named;
    EXPECT_EQ(named, 20u);
    EXPECT_NE(run.out.find(c.more), std::string::npos) << run.out;
  }
}

// One of a kind in the singular: one start in so many ending in a report, one line in an
// encoding.
TEST(RevisarLarge, OneInTheSingular) {
  {
    ScratchFolder folder;
    // The first line holds an accented letter in UTF-8 and the sixth one in Windows-1252, where
    // the byte F1 followed by "o" is no UTF-8 sequence. The other eight lines are plain ASCII and
    // count for neither encoding.
    writeBytes(folder / "f.txt", "Colecci\xC3\xB3n\n$\n1\n*\n1\nA\xF1o\n*\n2\nVida\n*\n");
    const ProgramRun run = runFrases({"revisar", (folder / "f.txt").string()});
    EXPECT_NE(run.out.find("(1 línea en UTF-8, 1 en Windows-1252)"), std::string::npos) << run.out;
  }
  ScratchFolder folder;
  // One more declared than the 49 entries written, so 50 - 49 = 1 draw in 50 ends in the report.
  std::string file = "$\n50\n";
  for (int i = 0; i < 49; ++i) file += "*\nx\ntexto\n";
  file += "*\n";
  writeBytes(folder / "f.txt", file);
  const ProgramRun run = runFrases({"revisar", (folder / "f.txt").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(":2: error: se declaran 50 entradas y el archivo tiene 49: 1 de cada 50 "
                         "arranques termina en \"Se llegó"),
            std::string::npos)
      << run.out;
}

// The file's own text quoted in a finding shows its control characters, as "^[" for ESC.
TEST(RevisarLarge, QuotesTheFilesTextVisibly) {
  ScratchFolder folder;
  writeBytes(folder / "f.txt", "$\n\x1B[2Jdoce\n*\n1\nuno\n*\n");
  const ProgramRun run = runFrases({"revisar", (folder / "f.txt").string()});
  // Of the two brackets the first belongs to the caret form of ESC and the second is the file's
  // own.
  EXPECT_NE(run.out.find(":2: aviso: la línea de la cantidad no empieza con un número "
                         "(\"^[[2Jdoce\")"),
            std::string::npos)
      << run.out;
}

// A path that cannot be read: status 2, and which report the window gives for it.
TEST(RevisarUnreadable, SaysWhatTheWindowShows) {
  ScratchFolder folder;
  struct Unreadable {
    std::string path;
    const char* says;
  };
  // A missing file and a missing folder are told apart because the window reports them
  // differently; the last path exists but is a folder.
  const Unreadable cases[] = {
      {(folder / "falta.txt").string(),
       "el archivo no existe; la ventana muestra \"No se pudo encontrar el archivo "
       "\"d:\\vavize\\vavize.txt\"\""},
      {(folder / "no-hay" / "f.txt").string(), "la carpeta no existe; la ventana muestra \"Error Desconocido\""},
      {folder.path().string(), "no es un archivo"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runFrases({"revisar", c.path});
    // Status 2 keeps a file that could not be examined apart from one examined and found wrong,
    // which is 1.
    EXPECT_EQ(run.status, 2) << c.path;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.path + ": error: " + c.says), std::string::npos) << run.err;
  }
}

// mostrar: a saying on standard output; or, naming the file it was given, the report the
// window would show (status 1) or why the file cannot be read (status 2, as revisar).
TEST(Mostrar, PrintsASayingOrWhyNot) {
  // This fixture declares one entry, so the draw can only give entry 1 and the text can be
  // compared whole.
  const ProgramRun shown = runFrases({"mostrar", fixture("declared-too-few.txt").string()});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, "Quien mira el cielo no ve el charco.\n");
  ScratchFolder folder;
  struct Case {
    std::string path;
    int status;
    const char* says;
  };
  // The first two files can be read but make the window stop with a report, hence 1; the others
  // cannot be read at all, hence 2. The suffix ".falta" makes a name that is missing from a folder
  // that exists.
  const Case cases[] = {
      {fixture("no-start-line.txt").string(), 1,
       "error: la ventana muestra \"Se llegó al fin de Archivo antes de tiempo... probablemante "
       "haya que recontar\" y termina; \"vavize-frases revisar\" dice por qué\n"},
      {fixture("count-out-of-range.txt").string(), 1,
       "error: la ventana muestra \"Error Desconocido\" y termina"},
      {fixture("entry-of-94-lines.txt").string() + ".falta", 2,
       "error: el archivo no existe; la ventana muestra \"No se pudo encontrar el archivo "
       "\"d:\\vavize\\vavize.txt\"\""},
      {folder.path().string(), 2, "error: no es un archivo"},
      {"/dev/null", 2, "error: no es un archivo (una carpeta, un dispositivo)"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runFrases({"mostrar", c.path});
    EXPECT_EQ(run.status, c.status) << c.path;
    EXPECT_EQ(run.out, "");
    // The path must open the message, with nothing before it.
    EXPECT_TRUE(run.err.starts_with(c.path + ": " + c.says)) << run.err;
  }
}

// The GNU conventions: options anywhere, "--" ends them, a command's own help, and what is
// wrong said in Spanish with status 2.
TEST(Usage, WrongUseIsStatusTwo) {
  ScratchFolder folder;
  // A sound phrase file whose name looks like an option.
  writeBytes(folder / "-x", readBytes(fixture("consistent.txt")));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // what standard output begins with
    const char* err;  // what standard error begins with
  };
  // The full path begins with the folder, not with a dash, so it is taken as a file even without
  // "--".
  const std::string dashFile = (folder / "-x").string();
  // After "--" the bare "-x" is taken as a file and looked for in the working directory, so the
  // complaint is that it does not exist, not that the option is unknown. "--help" before "--bogus"
  // still gives the help and status 0: the first one met decides.
  const Case cases[] = {
      {{}, 2, "", "vavize-frases: falta la orden\nPruebe \"vavize-frases --help\".\n"},
      {{"desconocida"}, 2, "", "vavize-frases: orden desconocida «desconocida»"},
      {{"revisar", "a", "b"}, 2, "", "vavize-frases: revisar toma un solo ARCHIVO\n"
                                     "Pruebe \"vavize-frases revisar --help\".\n"},
      {{"recontar", "--bogus"}, 2, "", "vavize-frases: opción no reconocida «--bogus»\n"},
      {{"revisar", "-x"}, 2, "", "vavize-frases: opción no reconocida «-x»\n"},
      {{"--bogus"}, 2, "", "vavize-frases: opción no reconocida «--bogus»\n"},
      {{"importar", "-o"}, 2, "", "vavize-frases: la opción «-o» necesita un argumento\n"},
      {{"recontar", "--probar=si"}, 2, "", "vavize-frases: la opción «--probar» no admite argumento\n"},
      {{"revisar", "--", "-x"}, 2, "", "-x: error: el archivo no existe"},
      {{"revisar", "--", dashFile}, 0, "Entradas: 3", ""},
      {{"recontar", dashFile, "--probar"}, 0, "", ""},
      {{"--help"}, 0, "Uso: vavize-frases ORDEN [OPCIONES] [ARCHIVO]\n", ""},
      {{"recontar", "--help"}, 0, "Uso: vavize-frases recontar [--probar] [ARCHIVO]\n", ""},
      {{"-h"}, 0, "Uso: vavize-frases ORDEN [OPCIONES] [ARCHIVO]\n", ""},
      {{"importar", "--help", "--bogus"}, 0, "Uso: vavize-frases importar [-o SALIDA]", ""},
      {{"--version"}, 0, "vavize-frases (Vavize Rizi Vidivi) 1.00\n"
                         "Copyright (C) 2026 Vavize Rizi Vidivi contributors\n"
                         "Licencia MIT: <https://opensource.org/licenses/MIT>.\n", ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += " " + a;
    // Adds the arguments to each failure message of this round, since the cases share the same
    // checks.
    SCOPED_TRACE(trace);
    const ProgramRun run = runFrases(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
  }
}

}  // namespace
}  // namespace frases::testing
