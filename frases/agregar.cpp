/*
 * Connects the agregar command line to addEntry: it accepts at most one file operand, takes the
 * saying from standard input, and prints the returned texts.
 */
#include "add_entry.h"
#include "commands.h"
#include "console.h"

namespace frases {

int agregar(const Arguments& args) {
  const ParsedArguments parsed = parseArguments("agregar", args, {});
  if (parsed.status >= 0) return parsed.status;
  if (parsed.operands.size() > 1) return usageError("agregar toma un solo ARCHIVO", "agregar");
  const CommandResult result = addEntry(phraseFileArgument(parsed.operands, 0), standardInput());
  writeOut(result.out);
  writeErr(result.err);
  return result.status;
}

}  // namespace frases
