// agregar: a saying added as the file's last entry, in the file's own encoding and line
// ends, with the declared count one up.
#pragma once

#include <string>

#include "commands.h"
#include "saying_input.h"

namespace frases {

CommandResult addEntry(const PhraseFileArgument& file, const ByteSource& input);

}  // namespace frases
