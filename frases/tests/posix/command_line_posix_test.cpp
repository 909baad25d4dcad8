// vavize-frases on Linux as the shell runs it: the names it is given, opened byte for byte;
// its standard output checked to the last flush; the system's reasons in the user's
// language; and a terminal that a phrase file cannot drive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "fixture_files.h"
#include "run_program.h"

namespace frases::testing {
namespace {

const std::string kBroken = "$\n5\n*\n1\nuno\n*\n2\ndos\n";

// Runs the program with standard output on `out` (a file descriptor of the caller's), in a
// locale of the caller's choice; what it wrote to standard error, and to `readBack` when
// given (the other end of `out`).
ProgramRun runWithOutput(const std::vector<std::string>& args, int out, const char* locale,
                  int readBack = -1) {
  int err[2];
  if (::pipe(err)) std::abort();
  std::vector<std::string> all{frasesProgramPath()};
  all.insert(all.end(), args.begin(), args.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LC_ALL", locale, 1);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t got; (got = ::read(err[0], buffer, sizeof buffer)) > 0;)
    run.err.append(buffer, static_cast<std::size_t>(got));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (readBack >= 0)
    for (ssize_t got; (got = ::read(readBack, buffer, sizeof buffer)) > 0;)
      run.out.append(buffer, static_cast<std::size_t>(got));
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

bool haveSpanishLocale() { return std::system("locale -a | grep -qix 'es_ES\\.utf-\\?8'") == 0; }

// A full disk fails the output of every command, even one that writes in a single flush at
// its end: status 2 and the system's reason.
TEST(OutputPosix, AFailedWriteIsStatusTwo) {
  ASSERT_TRUE(haveSpanishLocale()) << "tools/install-packages generates es_ES.UTF-8";
  ScratchFolder folder;
  writeBytes(folder / "f.txt", kBroken);
  writeBytes(folder / "fortunes", "Uno\n%\nDos\n");
  const std::string file = (folder / "f.txt").string();
  const std::vector<std::vector<std::string>> commands = {
      {"revisar", file},
      {"mostrar", fixture("consistent.txt").string()},
      {"recontar", "--probar", file},
      {"importar", (folder / "fortunes").string()},
      {"--help"},
      {"--version"},
      {"recontar", "--help"},
  };
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  for (const auto& args : commands) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const ProgramRun english = runWithOutput(args, full, "C.UTF-8");
    EXPECT_EQ(english.status, 2);
    EXPECT_EQ(english.err, "vavize-frases: error de escritura: No space left on device\n");
    const ProgramRun spanish = runWithOutput(args, full, "es_ES.UTF-8");
    EXPECT_EQ(spanish.status, 2);
    EXPECT_EQ(spanish.err, "vavize-frases: error de escritura: No queda espacio en el dispositivo\n");
  }
  ::close(full);
  EXPECT_EQ(readBytes(folder / "f.txt"), kBroken);
}

// A reader that has gone is SIGPIPE, with no message, as for cat.
TEST(OutputPosix, AClosedPipeIsSigpipe) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  const ProgramRun run = runWithOutput({"revisar", fixture("consistent.txt").string()}, pipeEnds[1], "C");
  ::close(pipeEnds[1]);
  EXPECT_EQ(run.status, 128 + SIGPIPE);
  EXPECT_EQ(run.err, "");
}

// Each name names exactly the file that the shell's tools would open, though another file
// is there under the name that rewriting it would give.
TEST(NamesPosix, OpenedByteForByte) {
  struct Case {
    const char* given;
    const char* other;  // what the name would have become
  };
  const Case cases[] = {
      {"back\\slash.txt", "back/slash.txt"},
      {"lista\xF1.txt", "lista\xC3\xB1.txt"},
      {"a:b.txt", "b.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "back");
    writeBytes(folder / c.given, kBroken);
    writeBytes(folder / c.other, kBroken);
    const std::string given = (folder / c.given).string();
    const ProgramRun check = runFrases({"revisar", given});
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_NE(check.out.find(given + ":2: error: se declaran 5 entradas y el archivo tiene 2"),
              std::string::npos)
        << check.out;
    const ProgramRun run = runFrases({"recontar", given});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readBytes(folder / c.given), kBroken);
    EXPECT_EQ(readBytes(folder / (std::string(c.given) + ".bak")), kBroken);
    EXPECT_EQ(readBytes(folder / c.other), kBroken);
    EXPECT_FALSE(std::filesystem::exists(folder / (std::string(c.other) + ".bak")));
  }
}

// A source's name goes on lines that are never shown, the header and each entry's skipped
// line: no name can start an entry or a start line there.
TEST(NamesPosix, ImportarKeepsTheLayoutWhateverTheSourcesName) {
  ScratchFolder folder;
  for (const char* name : {"*citas", "dos\n$\n*\nlíneas", "lista\xF1"}) {
    SCOPED_TRACE(name);
    writeBytes(folder / name, "Uno\n%\nDos\n%\nTres\n");
    const std::string out = (folder / (std::string(name) + ".txt")).string();
    for (const bool windows1252 : {false, true}) {
      std::vector<std::string> args{"importar", "-o", out + (windows1252 ? ".1252" : "")};
      if (windows1252) args.push_back("--windows-1252");
      args.push_back((folder / name).string());
      ASSERT_EQ(runFrases(args).status, 0);
      const ProgramRun check = runFrases({"revisar", args[2]});
      EXPECT_EQ(check.status, 0) << check.out;
      EXPECT_NE(check.out.find("Entradas: 3\nCantidad declarada: 3 (línea 3)\n\"&Contar\" cuenta: 3\n"),
                std::string::npos)
          << check.out;
      EXPECT_NE(check.out.find("Resultado: 0 errores, 0 avisos"), std::string::npos) << check.out;
    }
  }
}

// What the system says is why, where the program's own words would say less or wrong; in
// the user's language.
TEST(MessagesPosix, TheSystemsReasonInTheUsersLanguage) {
  ASSERT_TRUE(haveSpanishLocale()) << "tools/install-packages generates es_ES.UTF-8";
  ScratchFolder folder;
  std::filesystem::create_symlink("loop", folder / "loop");
  writeBytes(folder / "f.txt", kBroken);
  struct Case {
    std::vector<std::string> args;
    const char* english;
    const char* spanish;
  };
  const std::string loop = (folder / "loop").string();
  const std::string underFile = (folder / "f.txt" / "x.txt").string();
  const std::string aFolder = folder.path().string();
  const Case cases[] = {
      {{"revisar", loop}, ": error: Too many levels of symbolic links; la ventana muestra",
       ": error: Demasiados niveles de enlaces simbólicos; la ventana muestra"},
      {{"mostrar", underFile}, ": error: Not a directory;", ": error: No es un directorio;"},
      {{"recontar", loop}, ": error: Too many levels of symbolic links;",
       ": error: Demasiados niveles de enlaces simbólicos;"},
      {{"importar", aFolder}, ": error: no se puede leer: no es un archivo: Is a directory; no se escribe nada",
       ": error: no se puede leer: no es un archivo: Es un directorio; no se escribe nada"},
  };
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    for (const auto& [locale, says] : {std::pair{"C.UTF-8", c.english}, {"es_ES.UTF-8", c.spanish}}) {
      const ProgramRun run = runWithOutput(c.args, out[1], locale);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err.rfind(c.args.back() + says, 0), 0u) << run.err;
    }
  }
  ::close(out[0]);
  ::close(out[1]);
}

// A phrase file's escape sequences and backspaces reach a terminal as "^[" and "^H", as
// cat -v shows them; a pipe gets the bytes as they are.
TEST(MostrarPosix, ControlCharactersShownOnATerminal) {
  ScratchFolder folder;
  const std::string saying = "\x1B[2J\x1B]0;t\x07" "a\bb\tc\xC2\x9B" "1m";
  writeBytes(folder / "f.txt", "$\n1\n*\n1\n" + saying + "\n*\n");
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  const ProgramRun run = runWithOutput({"mostrar", (folder / "f.txt").string()}, slave, "C.UTF-8");
  ::close(slave);
  std::string shown;
  char buffer[4096];
  for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<std::size_t>(got));
  ::close(master);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(shown, "^[[2J^[]0;t^Ga^Hb\tcM-^[1m\n");
  const ProgramRun piped = runFrases({"mostrar", (folder / "f.txt").string()});
  EXPECT_EQ(piped.out, saying + "\n");
}

}  // namespace
}  // namespace frases::testing
