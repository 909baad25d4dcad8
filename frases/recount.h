// recontar: the declared count made equal to the entries that the picker can show, and
// the end line added where the last entry lacks it; nothing else in the file changes.
#pragma once

#include <string>
#include <vector>

#include "byte_layout.h"
#include "commands.h"
#include "patch.h"
#include "review.h"

namespace frases {

struct RecountPlan {
  std::string refusal;  // why nothing can be written; empty when the plan stands
  rt::Integer target = 0;
  std::vector<Edit> edits;  // none: the file is right as it is
  std::string countHead;    // the count line's first bytes as they will be, when it changes
  std::vector<std::string> changes;
  long addedLines = 0;
};

// countHead: the first bytes of the count line, as the file holds them.
RecountPlan planRecount(const Review& review, const LineHead& countHead);

// The whole command on one file, its texts returned rather than printed.
CommandResult recountFile(const PhraseFileArgument& file, bool dryRun);

int recount(const PhraseFileArgument& file, bool dryRun);

}  // namespace frases
