#include "commands.h"

namespace frases {

int agregar(const Arguments&) { return usageError("agregar: todavía no"); }

}  // namespace frases
