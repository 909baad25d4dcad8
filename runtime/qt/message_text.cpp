/*
 * Copies the text piece by piece, adding a joiner at each line-break opportunity with no space on
 * either side.
 */
#include "qt/message_text.h"

#include <QTextBoundaryFinder>

namespace rt::qt {

QString breakingOnlyAtSpaces(const QString& text) {
  constexpr QChar kWordJoiner(0x2060);
  QString out;
  out.reserve(text.size() + 8);
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype from = 0;
  // Stops at -1 or at the text's end, which keeps text[at] in range; the remainder is appended
  // after the loop.
  for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size();
       at = breaks.toNextBoundary()) {
    if (text[at - 1].isSpace() || text[at].isSpace()) continue;
    out += QStringView(text).sliced(from, at - from);
    out += kWordJoiner;
    from = at;
  }
  out += QStringView(text).sliced(from);
  return out;
}

}  // namespace rt::qt
