// The commands of vavize-frases. Each takes its arguments after the command's name and
// gives the exit status: 0 done, 1 the file has problems or the command refused, 2 the file
// cannot be read or written, or the usage is wrong.
#pragma once

#include <string>
#include <vector>

namespace frases {

using Arguments = std::vector<std::string>;

inline constexpr int kDone = 0;
inline constexpr int kProblems = 1;
inline constexpr int kCannot = 2;

// What a command printed, when a caller takes its texts rather than the streams.
struct CommandResult {
  int status;
  std::string out, err;
};

int revisar(const Arguments& args);
int recontar(const Arguments& args);
int mostrar(const Arguments& args);
int agregar(const Arguments& args);
int importar(const Arguments& args);

// The whole help.
std::string helpText();
// A command's own help ("vavize-frases ORDEN --help").
std::string commandHelpText(const std::string& command);
// Tells what is wrong with the command line (of the command, when one is named).
int usageError(const std::string& message, const std::string& command = "");

// One option of a command: its long name (none: nullptr), its one-letter name (none: 0), whether it takes
// a value; given, the key it is reported under.
struct CommandOption {
  const char* longName;
  char shortName;
  bool takesValue;
  int key;
};
struct GivenOption {
  int key;
  std::string value;
};
// A command's arguments parsed the GNU way (getopt_long): options anywhere, "--" ends them,
// "--help" prints the command's help. `status` is set when the command is to end at once
// with it: after the help, or after a usage error has been told.
struct ParsedArguments {
  int status = -1;
  std::vector<GivenOption> options;
  Arguments operands;
};
ParsedArguments parseArguments(const std::string& command, const Arguments& args,
                               const std::vector<CommandOption>& options);

// ARCHIVO as given, or the window's own phrase file; and the path to show for it.
struct PhraseFileArgument {
  std::string hostPath;  // as the system names it: opened as it is
  std::string shownPath;
};
PhraseFileArgument phraseFileArgument(const Arguments& args, std::size_t at);

}  // namespace frases
