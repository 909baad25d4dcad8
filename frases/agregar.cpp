#include "add_entry.h"
#include "byte_layout.h"
#include "commands.h"
#include "console.h"
#include "count_line.h"
#include "errors.h"
#include "findings.h"
#include "line_encoding.h"
#include "new_text.h"
#include "patch.h"
#include "review.h"
#include "safe_write.h"

namespace frases {
namespace {

std::string n(long value) { return std::to_string(value); }

// The saying's lines as the entry will hold them, or why they cannot be added.
std::string checkText(const std::vector<std::string>& lines) {
  if (lines.empty()) return "el texto está vacío";
  if (lines.size() > 93)
    return "el texto tiene " + n(static_cast<long>(lines.size())) +
           " líneas; la ventana muestra 93 a lo sumo";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty())
      return "la línea " + n(static_cast<long>(i + 1)) +
             " del texto está vacía y terminaría la entrada (ponga en ella un espacio)";
    if (lines[i].front() == '*')
      return "la línea " + n(static_cast<long>(i + 1)) +
             " del texto empieza con \"*\" y abriría otra entrada (ponga un espacio delante)";
  }
  return "";
}

}  // namespace

CommandResult addEntry(const PhraseFileArgument& file, const std::string& input) {
  const std::string prefix = file.shownPath + ": ";
  const auto refuse = [&](const std::string& why) {
    return CommandResult{kProblems, "", prefix + "no se agrega nada: " + why + "\n"};
  };
  std::vector<std::string> lines = splitLines(asUtf8(input));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (const std::string why = checkText(lines); !why.empty()) return refuse(why);

  const std::string& host = file.hostPath;
  FileStamp stamp;
  try {
    stamp = stampOf(host);
  } catch (...) {
  }
  const Review review = reviewFile(host);
  if (review.readError)
    return {kCannot, "", readFailureText(file.shownPath, review.readError, review.readSystemCode)};
  if (hasErrors(findingsOf(review)))
    return refuse("el archivo tiene errores (vea \"vavize-frases revisar\")");
  const long found = review.entriesFound;
  if (found == 0) return refuse("el archivo no tiene ninguna entrada tras la que agregar");
  if (review.declared != found)
    return refuse("la cantidad declarada no es la de las entradas (use \"vavize-frases recontar\")");
  if (found >= kMostDrawable) return refuse("el archivo ya tiene 32767 entradas");
  const long endLine = review.entries[static_cast<std::size_t>(found - 1)].endLine;

  const std::uint64_t endOffset = review.entries[static_cast<std::size_t>(found - 1)].endOffset;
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
  for (const std::string& line : lines) {
    if (!windows1252) {
      entry += line + end;
      continue;
    }
    const auto converted = toWindows1252(line);
    if (!converted) return refuse("el texto tiene caracteres que Windows-1252, la codificación del archivo, no tiene");
    if (!readsAsWindows1252(*converted))
      return refuse("la línea \"" + line + "\" del texto, en Windows-1252, la codificación del "
                    "archivo, la ventana la leería como UTF-8 y la mostraría con otros caracteres");
    entry += *converted + end;
  }
  const auto count = withCount(countHead.bytes, static_cast<rt::Integer>(found + 1));
  if (!count) return refuse("no se puede cambiar el número de la línea " + n(review.countLine));
  const std::vector<Edit> edits = {{review.countLineOffset, countHead.bytes.size(), *count},
                                   {endOffset, 0, entry}};
  try {
    replaceFile(
        host, stamp,
        [&](const Sink& sink, const OldBytes& old) { writePatched(review.layout.size, edits, sink, old); },
        [&](const std::string& newFile) {
          const Review r = reviewFile(newFile, ReviewDepth::Rules);
          if (r.readError || r.declared != found + 1 || r.entriesFound != found + 1 ||
              hasErrors(findingsOf(r)) ||
              r.entries[static_cast<std::size_t>(found)].textLines != static_cast<long>(lines.size()))
            throw WriteError("el archivo nuevo no quedó como debía; no se cambió nada", false);
        });
  } catch (const WriteError& e) {
    return {e.refused() ? kProblems : kCannot, "", prefix + "no se cambió nada: " + e.what() + "\n"};
  } catch (const rt::RuntimeError& e) {
    return {kCannot, "", readFailureText(file.shownPath, e.number(), e.systemCode())};
  }
  return {kDone,
          prefix + "se agregó la entrada " + n(found + 1) + " en la línea " + n(endLine) +
              "; la cantidad declarada pasa a " + n(found + 1) + "; el original queda como " +
              file.shownPath + ".bak\n",
          ""};
}

int agregar(const Arguments& args) {
  const ParsedArguments parsed = parseArguments("agregar", args, {});
  if (parsed.status >= 0) return parsed.status;
  if (parsed.operands.size() > 1) return usageError("agregar toma un solo ARCHIVO", "agregar");
  const CommandResult result = addEntry(phraseFileArgument(parsed.operands, 0), readAllInput());
  writeOut(result.out);
  writeErr(result.err);
  return result.status;
}

}  // namespace frases
