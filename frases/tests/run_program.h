// Runs vavize-frases as a user would, with the given arguments and standard input, and
// gives what it printed and its exit status. One implementation per host.
#pragma once

#include <string>
#include <vector>

namespace frases::testing {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// `as` is a command that runs the program (as another user, say); none by default.
ProgramRun runFrases(const std::vector<std::string>& args, const std::string& input = "",
                     const std::vector<std::string>& as = {});

// The program's path as the host names it (on Windows under Wine, the Linux root as Z:).
std::string frasesProgramPath();

}  // namespace frases::testing
