/*
 * One pass gives both numbers: the declared count, then a tally that goes on from where that read
 * stopped.
 */
#include "counter.h"

#include "entry_tally.h"
#include "errors.h"
#include "file_input.h"
#include "phrase_file.h"
#include "program.h"
#include "reports.h"

namespace phrases {

void countEntries(const std::function<void()>& stopClock) {
  stopClock();
  const rt::Integer file = rt::freeFile();
  rt::withErrorTrap(
      [&] {
        rt::openForInput(kPhraseFilePath, file);
        const rt::Integer declared = readToCountLine(file);
        // The file's last line counts nothing: with three "*" lines, the third ending the file,
        // this gives 2.
        const rt::Integer counted = countOpeningLines(file);
        rt::closeFile(file);
        rt::messageBox(countReportText(declared, counted), rt::style::kInformation);
      },
      reportCounterError);
}

}  // namespace phrases
