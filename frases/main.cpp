// vavize-frases: checks, recounts, adds to, imports and shows the phrase file of Vavize
// Rizi Vidivi, by the window program's own rules.
#include <string>

#include "commands.h"
#include "console.h"
#include "host_path.h"
#include "phrase_file.h"
#include "version.h"

namespace frases {

PhraseFileArgument phraseFileArgument(const Arguments& args, std::size_t at) {
  PhraseFileArgument file;
  file.programPath = at < args.size() ? args[at] : std::string(phrases::kPhraseFilePath);
  // A bare name is a file in the current folder, so that a missing one is "not found"
  // rather than a missing folder.
  if (file.programPath.find_first_of("/\\:") == std::string::npos)
    file.programPath = "./" + file.programPath;
  try {
    file.shownPath = at < args.size() ? args[at] : rt::hostPath(file.programPath);
  } catch (...) {
    file.shownPath = file.programPath;
  }
  return file;
}

std::string helpText() {
  return "Uso: vavize-frases ORDEN [OPCIONES] [ARCHIVO]\n"
         "Revisa, recuenta, amplía, importa y muestra el archivo de frases de Vavize Rizi "
         "Vidivi,\nsegún las mismas reglas que la ventana.\n\n"
         "  revisar [ARCHIVO]                 informa de cada problema, con su línea\n"
         "  recontar [--probar] [ARCHIVO]     iguala la cantidad declarada a las entradas\n"
         "  agregar [ARCHIVO]                 agrega la frase leída de la entrada estándar\n"
         "  importar [-o SALIDA] [--windows-1252] FICHERO...\n"
         "                                    crea un archivo de frases desde ficheros de "
         "fortune\n"
         "  mostrar [ARCHIVO]                 muestra una frase, elegida como en la ventana\n"
         "  --help, --version\n\n"
         "ARCHIVO es, si no se da, el de la ventana: " +
         rt::hostPath(phrases::kPhraseFilePath) +
         "\nEstado de salida: 0 bien; 1 el archivo tiene problemas o la orden se negó;\n"
         "2 no se puede leer o escribir el archivo, o el uso es incorrecto.\n";
}

int usageError(const std::string& message) {
  writeErr("vavize-frases: " + message + "\nPruebe \"vavize-frases --help\".\n");
  return kCannot;
}

}  // namespace frases

int main(int argc, char** argv) {
  using namespace frases;
  Arguments args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return usageError("falta la orden");
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h") {
    writeOut(helpText());
    return kDone;
  }
  if (command == "--version") {
    writeOut(std::string("vavize-frases ") + version::kText + "\n");
    return kDone;
  }
  if (command == "revisar") return revisar(args);
  if (command == "recontar") return recontar(args);
  if (command == "mostrar") return mostrar(args);
  if (command == "agregar") return agregar(args);
  if (command == "importar") return importar(args);
  return usageError("orden desconocida: " + command);
}
