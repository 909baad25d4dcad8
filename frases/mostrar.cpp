#include <vector>

#include "commands.h"
#include "console.h"
#include "entry_lines.h"
#include "errors.h"
#include "file_input.h"
#include "findings.h"
#include "phrase_file.h"
#include "random.h"
#include "report_texts.h"
#include "visible_text.h"

namespace frases {

int mostrar(const Arguments& args) {
  const ParsedArguments parsed = parseArguments("mostrar", args, {});
  if (parsed.status >= 0) return parsed.status;
  if (parsed.operands.size() > 1) return usageError("mostrar toma un solo ARCHIVO", "mostrar");
  const PhraseFileArgument path = phraseFileArgument(parsed.operands, 0);
  rt::randomize();
  // The picker's own steps; the lines are printed only once the whole entry has been read,
  // as a report would come before anything is shown.
  std::vector<std::string> shown;
  const rt::Integer file = rt::freeFile();
  bool opened = false;
  std::int32_t failure = 0;
  int systemCode = 0;
  try {
    rt::openHostForInput(path.hostPath, file);
    opened = true;
    const rt::Integer declared = phrases::readToCountLine(file);
    const rt::Integer n = phrases::entryNumber(declared, rt::nextRandom());
    const rt::Integer lines = phrases::readEntry(file, n, [&](const rt::Line& line) {
      if (shown.size() < 100) shown.push_back(rt::displayUtf8(line.text()));
    });
    rt::closeFile(file);
    phrases::windowHeight(phrases::listHeight(lines));
  } catch (const rt::RuntimeError& e) {
    failure = e.number();
    systemCode = e.systemCode();
  } catch (const std::bad_alloc&) {
    failure = rt::err::kOutOfMemory;
  }
  rt::closeFile(file);
  // A file that cannot be opened or read is told as revisar tells it; a file whose layout
  // fails the picker, by the report the window would show.
  if (failure && (!opened || failure == rt::err::kDeviceIo)) {
    writeErr(readFailureText(path.shownPath, failure, systemCode));
    return kCannot;
  }
  if (failure) {
    writeErr(path.shownPath + ": error: la ventana muestra \"" +
             rt::displayUtf8(phrases::pickerReportText(failure)) +
             "\" y termina; \"vavize-frases revisar\" dice por qué\n");
    return kProblems;
  }
  const bool terminal = outputIsTerminal();
  std::string out;
  for (const std::string& line : shown) out += (terminal ? withVisibleControls(line) : line) + "\n";
  writeOut(out);
  return kDone;
}

}  // namespace frases
