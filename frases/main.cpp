// vavize-frases: checks, recounts, adds to, imports and shows the phrase file of Vavize
// Rizi Vidivi, by the window program's own rules.
#include <string>

#include "commands.h"
#include "console.h"
#include "host_path.h"
#include "phrase_file.h"
#include "version.h"

namespace frases {
namespace {

struct CommandHelp {
  const char* name;
  const char* synopsis;  // after the command's name
  const char* summary;   // one line, for the whole help too
  const char* options;   // the command's options, one a line, for its own help
};

// The help lists the commands in this order. A name here must also be one that runCommand compares
// with, since this table gives only the help. No field may be null, as the help joins them to
// strings; options is "" or ends in a line end, because the "-h, --help" line follows it directly.
const CommandHelp kCommands[] = {
    {"revisar", "[ARCHIVO]", "informa de cada problema, con su línea", ""},
    {"recontar", "[--probar] [ARCHIVO]", "iguala la cantidad declarada a las entradas",
     "  --probar   dice lo que cambiaría y no escribe nada\n"},
    {"agregar", "[ARCHIVO]", "agrega la frase leída de la entrada estándar", ""},
    {"importar", "[-o SALIDA] [--windows-1252] FICHERO...",
     "crea un archivo de frases desde ficheros de fortune",
     "  -o SALIDA         escribe en SALIDA, que no debe existir, y no en la salida estándar\n"
     "  --windows-1252    escribe en Windows-1252 con CR LF, y no en UTF-8\n"},
    {"mostrar", "[ARCHIVO]", "muestra una frase, elegida como en la ventana", ""},
};

// The pointer is into the static table, so it stays good for the whole run; null when no name
// matches exactly, the empty name included.
const CommandHelp* findCommand(const std::string& name) {
  for (const CommandHelp& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

std::string fileAndStatusText() {
  return "ARCHIVO es, si no se da, el de la ventana: " + rt::hostPath(phrases::kPhraseFilePath) +
         "\nEstado de salida: 0 bien; 1 el archivo tiene problemas o la orden se negó;\n"
         "2 no se puede leer o escribir el archivo, o el uso es incorrecto.\n";
}

std::string versionText() {
  return std::string("vavize-frases (Vavize Rizi Vidivi) ") + version::kText +
         "\nCopyright (C) 2026 Vavize Rizi Vidivi contributors\n"
         "Licencia MIT: <https://opensource.org/licenses/MIT>.\n"
         "Esto es software libre: puede cambiarlo y redistribuirlo.\n"
         "No hay NINGUNA GARANTÍA, en la medida en que lo permita la ley.\n";
}

int runCommand(const std::string& command, const Arguments& args) {
  if (command == "revisar") return revisar(args);
  if (command == "recontar") return recontar(args);
  if (command == "mostrar") return mostrar(args);
  if (command == "agregar") return agregar(args);
  if (command == "importar") return importar(args);
  return usageError("orden desconocida «" + command + "»");
}

// The program's own options come before the command; the command's after its name.
int run(const Arguments& args) {
  enum { kVersion = 'V' };
  std::size_t first = 0;
  // A lone "-" stops the scan and is taken as the command's name.
  while (first < args.size() && args[first].starts_with('-') && args[first] != "-") {
    // The index moves on before the test, so "--" itself is among the leading arguments and the
    // one after it is the command: "-- revisar" leaves first at 1.
    if (args[first++] == "--") break;
  }
  // Only these go to this parser; in "revisar --help" first stays 0 and the command's own parser
  // meets the option.
  const Arguments leading(args.begin(), args.begin() + static_cast<long>(first));
  const ParsedArguments parsed = parseArguments("", leading, {{"version", 0, false, kVersion}});
  // A status of 0 or more ends the run here; a negative one means go on.
  if (parsed.status >= 0) return parsed.status;
  if (!parsed.options.empty()) {
    writeOut(versionText());
    return kDone;
  }
  // Tested after the options, so that "--version" needs no command.
  if (first == args.size()) return usageError("falta la orden");
  return runCommand(args[first], Arguments(args.begin() + static_cast<long>(first) + 1, args.end()));
}

}  // namespace

// A given path is used and shown just as typed; an index past the last operand chooses the
// window's file.
PhraseFileArgument phraseFileArgument(const Arguments& args, std::size_t at) {
  if (at < args.size()) return {args[at], args[at]};
  // Only the window's own path goes through its drive D:.
  const std::string host = rt::hostPath(phrases::kPhraseFilePath);
  return {host, host};
}

std::string helpText() {
  std::string text =
      "Uso: vavize-frases ORDEN [OPCIONES] [ARCHIVO]\n"
      "Revisa, recuenta, amplía, importa y muestra el archivo de frases de Vavize Rizi "
      "Vidivi,\nsegún las mismas reglas que la ventana.\n\n";
  for (const CommandHelp& c : kCommands) {
    // Summaries start at column 36: revisar's 19 characters get 17 spaces, while importar's 50
    // send its summary to a line of its own. Exactly 36 also breaks the line, or the two texts
    // would touch.
    std::string line = std::string("  ") + c.name + " " + c.synopsis;
    // Columns are counted in characters: the synopses are ASCII.
    line += line.size() < 36 ? std::string(36 - line.size(), ' ') : "\n" + std::string(36, ' ');
    text += line + c.summary + "\n";
  }
  return text +
         "  -h, --help, --version\n\n"
         "\"vavize-frases ORDEN --help\" muestra la ayuda de cada orden.\n" +
         fileAndStatusText();
}

// An unknown or empty name gets the general help.
std::string commandHelpText(const std::string& command) {
  const CommandHelp* c = findCommand(command);
  if (!c) return helpText();
  // The summary's first letter is made a capital by ASCII arithmetic ("informa" gives "Informa"),
  // so each summary must begin with a letter from a to z, not an accented one.
  return std::string("Uso: vavize-frases ") + c->name + " " + c->synopsis + "\n" +
         std::string(1, static_cast<char>(c->summary[0] - 'a' + 'A')) + (c->summary + 1) +
         ".\n\n" + c->options + "  -h, --help        muestra esta ayuda y termina\n\n" +
         fileAndStatusText();
}

// Returns the status as well as writing the message, so that a caller can end with "return
// usageError(...)".
int usageError(const std::string& message, const std::string& command) {
  const std::string help = command.empty() ? "vavize-frases --help" : "vavize-frases " + command + " --help";
  writeErr("vavize-frases: " + message + "\nPruebe \"" + help + "\".\n");
  return kCannot;
}

}  // namespace frases

int main(int argc, char** argv) {
  using namespace frases;
  useSystemLanguage();
  // The command has returned by the time finishOutput gets its status, and what finishOutput
  // returns is the exit status.
  return finishOutput(run(commandLine(argc, argv)));
}
