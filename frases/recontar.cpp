/*
 * Checks the command line, then leaves the work and the exit status to recount.
 */
#include "commands.h"
#include "recount.h"

namespace frases {

int recontar(const Arguments& args) {
  const ParsedArguments parsed = parseArguments("recontar", args, {{"probar", 0, false, 'p'}});
  if (parsed.status >= 0) return parsed.status;
  if (parsed.operands.size() > 1) return usageError("recontar toma un solo ARCHIVO", "recontar");
  // "probar" is the one option declared, so any option means a dry run.
  return recount(phraseFileArgument(parsed.operands, 0), !parsed.options.empty());
}

}  // namespace frases
