#include "qt/qt_fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "forms/font_fallbacks.h"

namespace rt::qt {
namespace {

QString fromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Looked up in Qt's own list of families, which it has read anyway; asking fontconfig
// would cost a substitution pass for each name.
bool installed(const QString& family) { return !QFontDatabase::styles(family).isEmpty(); }

}  // namespace

// The replacement is asked for by its own name rather than registered as a substitute of the
// missing face. Given a name that no installed face has, Qt first has fontconfig sort every
// installed font as fallbacks for it, and again for the substitute it then takes; with the
// two thousand families of a desktop with many languages that is some 20 ms per face at
// start-up, more than the window's other work. Qt still falls back per glyph where the face
// lacks a character.
QString installedFace(std::string_view face) {
  const QString asked = fromView(face);
  if (installed(asked)) return asked;
  for (const auto& fallback : forms::kFontFallbacks) {
    if (fallback.face != face) continue;
    for (auto replacement : fallback.replacements)
      if (const QString name = fromView(replacement); installed(name)) return name;
  }
  return asked;
}

QFont fontOf(const forms::FontLayout& layout) {
  QFont font(installedFace(layout.face));
  font.setPointSizeF(layout.points);
  font.setWeight(static_cast<QFont::Weight>(layout.weight));
  font.setItalic(layout.italic);
  font.setUnderline(layout.underline);
  font.setStrikeOut(layout.strikethrough);
  return font;
}

std::optional<QFont> applicationFontFor(const forms::FormLayout& layout) {
  const forms::FontLayout* common = nullptr;
  std::size_t most = 0;
  for (const auto& control : layout.controls) {
    if (!control.font) continue;
    std::size_t carrying = 0;
    for (const auto& other : layout.controls) carrying += other.font == control.font;
    if (carrying > most) {
      most = carrying;
      common = control.font;
    }
  }
  if (!common) return std::nullopt;
  return fontOf(*common);
}

}  // namespace rt::qt
