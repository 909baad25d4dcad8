#include "commands.h"

namespace frases {

int importar(const Arguments&) { return usageError("importar: todavía no"); }

}  // namespace frases
