#include <vector>

#include "commands.h"
#include "console.h"
#include "entry_lines.h"
#include "errors.h"
#include "file_input.h"
#include "phrase_file.h"
#include "random.h"
#include "report_texts.h"

namespace frases {

int mostrar(const Arguments& args) {
  if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-')))
    return usageError("mostrar toma un solo ARCHIVO");
  const PhraseFileArgument path = phraseFileArgument(args, 0);
  rt::randomize();
  // The picker's own steps; the lines are printed only once the whole entry has been read,
  // as a report would come before anything is shown.
  std::vector<std::string> shown;
  std::int32_t failure = 0;
  const rt::Integer file = rt::freeFile();
  rt::withErrorTrap(
      [&] {
        rt::openForInput(path.programPath, file);
        const rt::Integer declared = phrases::readToCountLine(file);
        const rt::Integer n = phrases::entryNumber(declared, rt::nextRandom());
        const rt::Integer lines = phrases::readEntry(file, n, [&](const rt::Line& line) {
          if (shown.size() < 100) shown.push_back(rt::displayUtf8(line.text()));
        });
        rt::closeFile(file);
        phrases::windowHeight(phrases::listHeight(lines));
      },
      [&](std::int32_t number) { failure = number; });
  rt::closeFile(file);
  if (failure) {
    writeErr(rt::displayUtf8(phrases::pickerReportText(failure)) + "\n");
    return kProblems;
  }
  std::string out;
  for (const std::string& line : shown) out += line + "\n";
  writeOut(out);
  return kDone;
}

}  // namespace frases
