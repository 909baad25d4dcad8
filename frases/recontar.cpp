#include <optional>

#include "byte_layout.h"
#include "commands.h"
#include "console.h"
#include "count_line.h"
#include "errors.h"
#include "findings.h"
#include "host_path.h"
#include "patch.h"
#include "recount.h"
#include "review.h"
#include "safe_write.h"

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
  const PhraseFileArgument file = phraseFileArgument(rest, 0);
  return recount(file, dryRun);
}

}  // namespace frases
