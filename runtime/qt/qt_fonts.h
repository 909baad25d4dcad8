// The fonts of a layout on Qt, with an installed replacement where a face is missing.
#pragma once

#include <QFont>

#include "forms/layout.h"

namespace rt::qt {

// The font of a layout, with the installed replacement where its face is missing.
QFont fontOf(const forms::FontLayout& layout);
// Registers the replacement faces with Qt's font substitution.
void registerFontFallbacks();

}  // namespace rt::qt
