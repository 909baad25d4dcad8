#include "counter.h"

#include "conversions.h"
#include "errors.h"
#include "file_input.h"
#include "phrase_file.h"
#include "program.h"
#include "reports.h"

namespace phrases {

rt::Text countReportText(rt::Integer declared, rt::Integer counted) {
  return rt::Text(VZ_T("Cantidad de Vavize. Según ")) + rt::Char('"') +
         rt::Text(kPhraseFilePath) + rt::Char('"') + VZ_T(" : ") + rt::integerText(declared) +
         VZ_T(" Contadas: ") + rt::integerText(counted);
}

void countEntries(const std::function<void()>& stopClock) {
  stopClock();
  const rt::Integer file = rt::freeFile();
  rt::withErrorTrap(
      [&] {
        rt::openForInput(kPhraseFilePath, file);
        const rt::Integer declared = readToCountLine(file);
        // One more than the lines after the count line that begin with "*", until the
        // last step; the file's last line is left out, whatever it holds.
        rt::Integer counter = 0;
        do {
          while (!rt::lineInput(file).firstCharacterIs(kEntryMark) && !rt::endOfFile(file)) {
          }
          counter = rt::add(counter, 1);
        } while (!rt::endOfFile(file));
        rt::closeFile(file);
        counter = rt::subtract(counter, 1);
        rt::messageBox(countReportText(declared, counter), rt::style::kInformation);
      },
      reportCounterError);
}

}  // namespace phrases
