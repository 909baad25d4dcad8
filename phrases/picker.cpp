#include "picker.h"

#include <cmath>

#include "errors.h"
#include "file_input.h"
#include "phrase_file.h"
#include "random.h"
#include "reports.h"

namespace phrases {

rt::Integer entryNumber(rt::Integer declaredCount, float r) {
  const float product = static_cast<float>(declaredCount) * r;  // rounded to single
  return rt::toInteger(static_cast<long long>(std::floor(product)) + 1);
}

void pickPhrase(const PickerTargets& t) {
  if (t.primeraVez != rt::True) t.stopClock();
  t.primeraVez = rt::False;
  t.lstfrase.clear();
  const rt::Integer file = rt::freeFile();
  rt::withErrorTrap(
      [&] {
        rt::openForInput(kPhraseFilePath, file);
        const rt::Integer declared = readToCountLine(file);
        const rt::Integer n = entryNumber(declared, rt::nextRandom());
        for (int pass = 1; pass <= n; ++pass) {
          while (!rt::lineInput(file).firstCharacterIs(kEntryMark)) {
          }
        }
        rt::lineInput(file);  // the skipped line
        rt::Integer lines = 0;
        rt::Line line = rt::lineInput(file);  // the first text line, shown whatever it holds
        for (;;) {
          t.lstfrase.addItem(line.text());
          line = rt::lineInput(file);
          lines = rt::add(lines, 1);
          if (line.firstCharacterIs(kEntryMark) || line.empty()) break;
        }
        rt::closeFile(file);
        const rt::Integer height = rt::multiply(lines, kLineHeight);
        t.lstfrase.setHeight(height);
        t.window.setHeight(rt::add(height, kWindowExtra));
      },
      reportPickerError);
}

}  // namespace phrases
