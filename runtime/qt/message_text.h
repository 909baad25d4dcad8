// The text of a message box as Qt is given it: lines break only at spaces, so that a file's
// path such as "d:\vavize\vavize.txt" is never split across two lines; the box grows or
// moves the whole word to the next line instead.
#pragma once

#include <QString>

namespace rt::qt {

// The text with a word joiner (U+2060, invisible and of no width) at every place where
// Qt would break a line inside a run of characters that are not spaces.
QString breakingOnlyAtSpaces(const QString& text);

}  // namespace rt::qt
