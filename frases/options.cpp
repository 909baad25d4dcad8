// The command line parsed by getopt_long, with its own messages off and the program's, in
// Spanish, instead.
#include <getopt.h>

#include "commands.h"
#include "console.h"

namespace frases {
namespace {

std::string quotedOption(const std::string& option) { return "«" + option + "»"; }

// getopt keeps its state in globals: each parse starts it afresh (an optind of 0 does that,
// in glibc and in mingw-w64's getopt alike).
void restartGetopt() {
  optind = 0;
  opterr = 0;
}

// What is wrong with an option getopt_long refused (c is ':' or '?'; `given`, the argument
// that held it). glibc and mingw-w64 tell a value given to an option that takes none by
// different returns, hence the look at the argument itself.
std::string optionError(int c, const std::string& given) {
  if (given.starts_with("--")) {
    const auto equals = given.find('=');
    const std::string name = quotedOption(given.substr(0, equals));
    if (equals != std::string::npos && (c == ':' || optopt))
      return "la opción " + name + " no admite argumento";
    if (c == ':') return "la opción " + name + " necesita un argumento";
    return "opción no reconocida " + quotedOption(given);
  }
  const std::string name = quotedOption("-" + std::string(1, static_cast<char>(optopt)));
  if (c == ':') return "la opción " + name + " necesita un argumento";
  return "opción no reconocida " + name;
}

}  // namespace

ParsedArguments parseArguments(const std::string& command, const Arguments& args,
                               const std::vector<CommandOption>& options) {
  enum { kHelp = 0x100 };
  std::vector<option> longOptions;
  std::string shortOptions = ":h";  // ":" first: a missing value is told apart
  for (const CommandOption& known : options) {
    if (known.longName)
      longOptions.push_back({known.longName, known.takesValue ? required_argument : no_argument,
                             nullptr, known.shortName ? known.shortName : known.key});
    if (known.shortName) {
      shortOptions += known.shortName;
      if (known.takesValue) shortOptions += ':';
    }
  }
  longOptions.push_back({"help", no_argument, nullptr, kHelp});
  longOptions.push_back({nullptr, 0, nullptr, 0});

  std::string programName = "vavize-frases " + command;
  std::vector<std::string> storage = args;
  std::vector<char*> argv{programName.data()};
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;

  ParsedArguments parsed;
  restartGetopt();
  for (int c; (c = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(),
                               nullptr)) != -1;) {
    const std::string given = argv[optind - 1] ? argv[optind - 1] : "";
    if (c == kHelp || c == 'h') {
      writeOut(commandHelpText(command));
      parsed.status = kDone;
      return parsed;
    }
    if (c == ':' || c == '?') {
      parsed.status = usageError(optionError(c, given), command);
      return parsed;
    }
    int key = c;
    for (const CommandOption& known : options)
      if (known.shortName && c == known.shortName) key = known.key;
    parsed.options.push_back({key, optarg ? std::string(optarg) : std::string()});
  }
  for (int i = optind; i < argc; ++i) parsed.operands.push_back(argv[static_cast<std::size_t>(i)]);
  return parsed;
}

}  // namespace frases
