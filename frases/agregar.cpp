#include "add_entry.h"
#include "commands.h"
#include "console.h"

namespace frases {

int agregar(const Arguments& args) {
  if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-')))
    return usageError("agregar toma un solo ARCHIVO");
  const CommandResult result = addEntry(phraseFileArgument(args, 0), standardInput());
  writeOut(result.out);
  writeErr(result.err);
  return result.status;
}

}  // namespace frases
