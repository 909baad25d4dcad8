#include "commands.h"
#include "recount.h"

namespace frases {

int recontar(const Arguments& args) {
  bool dryRun = false;
  Arguments rest;
  for (const std::string& a : args) {
    if (a == "--probar")
      dryRun = true;
    else if (a.starts_with('-'))
      return usageError("recontar no conoce " + a);
    else
      rest.push_back(a);
  }
  if (rest.size() > 1) return usageError("recontar toma un solo ARCHIVO");
  return recount(phraseFileArgument(rest, 0), dryRun);
}

}  // namespace frases
