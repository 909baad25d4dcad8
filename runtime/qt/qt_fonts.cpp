#include "qt/qt_fonts.h"

#include <QStringList>

#include "forms/font_fallbacks.h"

namespace rt::qt {

void registerFontFallbacks() {
  for (const auto& fallback : forms::kFontFallbacks) {
    QStringList faces;
    for (auto face : fallback.replacements)
      faces << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    QFont::insertSubstitutions(
        QString::fromUtf8(fallback.face.data(), static_cast<qsizetype>(fallback.face.size())),
        faces);
  }
}

QFont fontOf(const forms::FontLayout& layout) {
  QFont font(QString::fromUtf8(layout.face.data(), static_cast<qsizetype>(layout.face.size())));
  font.setPointSizeF(layout.points);
  font.setWeight(static_cast<QFont::Weight>(layout.weight));
  font.setItalic(layout.italic);
  font.setUnderline(layout.underline);
  font.setStrikeOut(layout.strikethrough);
  return font;
}

}  // namespace rt::qt
