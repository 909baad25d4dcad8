/*
 * Adds one saying from standard input to a phrase file as two edits, the new entry and the raised
 * count, handed to a checked file replacement. Control runs through early returns: the input
 * first, then the state of the file, then the text in the file's encoding, with the write last.
 * The review supplies the offsets, the encoding and the line ends that the edits are built from,
 * so they hold only for the file as it was reviewed.
 */
#include "add_entry.h"

#include <algorithm>

#include "byte_layout.h"
#include "commands.h"
#include "count_line.h"
#include "errors.h"
#include "findings.h"
#include "line_encoding.h"
#include "new_text.h"
#include "patch.h"
#include "review.h"
#include "safe_write.h"
#include "saying_input.h"

namespace frases {
namespace {

std::string n(long value) { return std::to_string(value); }

}  // namespace

CommandResult addEntry(const PhraseFileArgument& file, const ByteSource& input) {
  const std::string prefix = file.shownPath + ": ";
  const auto refuse = [&](const std::string& why) {
    return CommandResult{kProblems, "", prefix + "no se agrega nada: " + why + "\n"};
  };
  // Read before the stamp is taken, so that waiting for input does not fall between the look at
  // the file and its replacement.
  const SayingInput saying = readSaying(input);
  if (!saying.readError.empty())
    return {kCannot, "", prefix + "no se agrega nada: no se puede leer la entrada estándar: " +
                             saying.readError + "\n"};
  if (!saying.refusal.empty()) return refuse(saying.refusal);
  const std::vector<std::string>& lines = saying.lines;

  const std::string& host = file.hostPath;
  FileStamp stamp;
  // Stamped before the review, so that the stamp is no newer than the offsets. A failure is passed
  // over here: the review reads the same path next and reports through readError.
  try {
    stamp = stampOf(host);
  } catch (...) {
  }
  // The file's encoding matters only to a saying with characters beyond ASCII.
  const bool ascii = std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
  });
  const Review review = reviewFile(host, ascii ? ReviewDepth::Rules : ReviewDepth::Everything);
  if (review.readError)
    return {kCannot, "", readFailureText(file.shownPath, review.readError, review.readSystemCode)};
  if (hasErrors(findingsOf(review)))
    return refuse("el archivo tiene errores (vea \"vavize-frases revisar\")");
  const long found = review.entriesFound;
  if (found == 0) return refuse("el archivo no tiene ninguna entrada tras la que agregar");
  // A declared count below the entries found is a warning, which hasErrors lets through: 3
  // declared with 5 found stops here.
  if (review.declared != found)
    return refuse("la cantidad declarada no es la de las entradas (use \"vavize-frases recontar\")");
  // Keeps found + 1 within kMostDrawable, which the cast to rt::Integer below relies on.
  if (found >= kMostDrawable) return refuse("el archivo ya tiene 32767 entradas");
  // The last entry found keeps its whole record.
  const EntryRecord& last = *review.record(found);
  const long endLine = last.endLine;
  const std::uint64_t endOffset = last.endOffset;
  LineHead countHead;
  try {
    countHead = lineHeadAt(host, review.countLineOffset);
  } catch (const rt::RuntimeError& e) {
    return {kCannot, "", readFailureText(file.shownPath, e.number(), e.systemCode())};
  }

  // In the file's own encoding and line ends: the opening line, the skipped line (the
  // entry's number), the text; the old end line ends the new entry.
  const bool windows1252 = review.cp1252Lines > review.utf8Lines;
  const std::string end(lineEndBytes(review.layout.usual()));
  std::string entry = "*" + end + n(found + 1) + end;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto converted = windows1252 ? toWindows1252(lines[i]) : std::optional<std::string>(lines[i]);
    if (!converted) return refuse("el texto tiene caracteres que Windows-1252, la codificación del archivo, no tiene");
    if (converted->size() > kMostLineBytes) return refuse(longLineRefusal(i + 1));
    // For instance, "Ã±" becomes the bytes C3 B1, which are also the UTF-8 for "ñ".
    if (windows1252 && !readsAsWindows1252(*converted))
      return refuse("la línea \"" + lines[i] + "\" del texto, en Windows-1252, la codificación del "
                    "archivo, la ventana la leería como UTF-8 y la mostraría con otros caracteres");
    entry += *converted + end;
  }
  const auto count = withCount(countHead.bytes, static_cast<rt::Integer>(found + 1));
  if (!count) return refuse("no se puede cambiar el número de la línea " + n(review.countLine));
  // Both offsets are those of the file before the change: a count going from 9 to 10 lengthens its
  // line by a byte, and endOffset is still not shifted.
  const std::vector<Edit> edits = {{review.countLineOffset, countHead.bytes.size(), *count},
                                   {endOffset, 0, entry}};
  const std::string done = prefix + "se agregó la entrada " + n(found + 1) + " en la línea " +
                           n(endLine) + "; la cantidad declarada pasa a " + n(found + 1) +
                           "; el original queda como " + shownBackup(file.shownPath, host) + "\n";
  try {
    replaceFile(
        host, stamp,
        [&](const Sink& sink, const OldBytes& old) { writePatched(review.layout.size, edits, sink, old); },
        [&](const std::string& newFile) {
          checkPatched(newFile, review.layout.size, edits, review.countLineOffset, *count, found + 1);
        });
  } catch (const WriteError& e) {
    // The change has been made in spite of the error, so the success text goes out along with it.
    if (e.inPlace()) return {kCannot, done, prefix + e.what() + "\n"};
    return {e.refused() ? kProblems : kCannot, "", prefix + "no se cambió nada: " + e.what() + "\n"};
  } catch (const rt::RuntimeError& e) {
    return {kCannot, "", readFailureText(file.shownPath, e.number(), e.systemCode())};
  }
  return {kDone, done, ""};
}

}  // namespace frases
