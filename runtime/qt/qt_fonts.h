// The fonts of a layout on Qt, with an installed replacement where a face is missing.
#pragma once

#include <QFont>
#include <QString>
#include <optional>
#include <string_view>

#include "forms/layout.h"

namespace rt::qt {

// The font of a layout, with the installed replacement where its face is missing.
QFont fontOf(const forms::FontLayout& layout);
// The face that Qt is asked for in place of a layout's face: the face itself where it is
// installed, else the first of its replacements that is, else the face (Qt then picks one).
QString installedFace(std::string_view face);
// The font that most of a window's controls carry as their own, which is to be the
// application's before the window is made; none when no control has a font of its own.
std::optional<QFont> applicationFontFor(const forms::FormLayout& layout);

}  // namespace rt::qt
