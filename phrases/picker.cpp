/*
 * Fills the list with the text lines of one drawn entry, then sizes list and window to them.
 */
#include "picker.h"

#include "errors.h"
#include "file_input.h"
#include "phrase_file.h"
#include "random.h"
#include "reports.h"

namespace phrases {

void pickPhrase(const PickerTargets& t) {
  if (t.primeraVez != rt::True) t.stopClock();
  t.primeraVez = rt::False;
  t.lstfrase.clear();
  const rt::Integer file = rt::freeFile();
  rt::withErrorTrap(
      [&] {
        rt::openForInput(kPhraseFilePath, file);
        const rt::Integer declared = readToCountLine(file);
        // Declared 10 and draw 0.55 give n = 6, the sixth opening line.
        const rt::Integer n = entryNumber(declared, rt::nextRandom());
        const rt::Integer lines =
            readEntry(file, n, [&](const rt::Line& line) { t.lstfrase.addItem(line.text()); });
        rt::closeFile(file);
        const rt::Integer height = listHeight(lines);
        t.lstfrase.setHeight(height);
        // With 94 to 96 lines the list already has its height when windowHeight raises error 6.
        t.window.setHeight(windowHeight(height));
      },
      reportPickerError);
}

}  // namespace phrases
