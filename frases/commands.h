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
int usageError(const std::string& message);

// ARCHIVO as given, or the window's own phrase file; and the path to show for it.
struct PhraseFileArgument {
  std::string programPath;
  std::string shownPath;
};
PhraseFileArgument phraseFileArgument(const Arguments& args, std::size_t at);

}  // namespace frases
