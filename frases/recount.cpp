#include "recount.h"

#include <algorithm>

#include "console.h"
#include "count_line.h"
#include "entry_lines.h"
#include "errors.h"
#include "findings.h"
#include "phrase_file.h"
#include "safe_write.h"

namespace frases {
namespace {

std::string n(long value) { return std::to_string(value); }

// Whether the added end line may be the first text line of an entry opened just before it:
// one whose skipped line is the old file's last line (or one past those that are recorded).
bool endLineMayOpenText(const Review& review, const RecountPlan& plan) {
  if (plan.addedLines == 0) return false;
  if (review.openingLines > kMostDrawable) return true;
  // Those beyond the entries found have no text, so their whole records are kept.
  for (const EntryRecord& e : review.records)
    if (e.number > plan.target && e.openingLine == review.lines - 1) return true;
  return false;
}

// The new file, checked by what was written. The reading of the old file then stands for
// the new one: its count is the target, and an added end line ends the last entry. Where
// the end line would give another entry its text, the new file is read again whole.
void checkRecounted(const std::string& newFile, const RecountPlan& plan, Review& review) {
  checkPatched(newFile, review.layout.size, plan.edits, review.countLineOffset, plan.countHead,
               plan.target);
  if (endLineMayOpenText(review, plan)) {
    const long oldLines = review.lines;
    // The new file's take their place.
    std::deque<EntryRecord>().swap(review.records);
    std::vector<std::uint8_t>().swap(review.shownLines);
    Review r = reviewFile(newFile, ReviewDepth::Rules);
    if (r.readError || r.declaredError || r.declared != plan.target ||
        r.entriesFound != plan.target || r.lastLacksEndLine || r.lines != oldLines + plan.addedLines)
      throw WriteError("el archivo nuevo no quedó como debía; no se cambió nada", false);
    review = std::move(r);
    return;
  }
  review.declared = plan.target;
  review.declaredError = 0;
  review.declaredIsNumber = true;
  if (plan.addedLines > 0) {
    // The entries that ran to the end of the file (the last one, and one whose skipped
    // line opened it) now have their end line, and the window's height for their lines is
    // judged as for every other entry. Reading the end line counts the file's old last
    // line, a text line of theirs that nothing after it had counted yet. Such entries are
    // not shown, so their whole records are kept.
    for (EntryRecord& e : review.records) {
      if (e.number > plan.target) break;
      if (!e.firstTextLine || e.endLine || e.outcome != Outcome::PastEnd) continue;
      e.endLine = review.lines + plan.addedLines;
      try {
        e.textLines = rt::add(static_cast<rt::Integer>(e.textLines), 1);
        e.outcome = phrases::windowHeightFits(static_cast<rt::Integer>(e.textLines)) ? Outcome::Shown
                                                                                     : Outcome::Overflow;
      } catch (const rt::RuntimeError&) {
        e.outcome = Outcome::Overflow;
      }
      if (e.outcome == Outcome::Shown)
        review.shownLines[static_cast<std::size_t>(e.number - 1)] = static_cast<std::uint8_t>(e.textLines);
    }
    review.lastLacksEndLine = false;
    review.lines += plan.addedLines;
  }
}

}  // namespace

RecountPlan planRecount(const Review& r, const LineHead& head) {
  RecountPlan plan;
  if (!r.countLine) {
    plan.refusal = "no hay línea de la cantidad que cambiar (la línea que sigue a la primera "
                   "que empieza con \"$\")";
    return plan;
  }
  if (r.entriesFound == 0) {
    // Any count would fail: 0 and below draw entry 1, or what follows the count line.
    plan.refusal = "el archivo no tiene ninguna entrada que contar";
    return plan;
  }
  if (r.entriesFound > kMostDrawable) {
    plan.refusal = "el archivo tiene " + n(r.entriesFound) + " entradas, más de las 32767 que "
                   "puede declarar";
    return plan;
  }
  plan.target = static_cast<rt::Integer>(r.entriesFound);
  if (r.declaredError || r.declared != plan.target) {
    const rt::NumberSpan number = numberAtStart(head.bytes);
    const std::optional<std::string> changed = withCount(head.bytes, plan.target);
    if (!changed || (!head.whole && number.at + number.length >= head.bytes.size())) {
      plan.refusal = "no se puede cambiar el número de la línea " + n(r.countLine);
      return plan;
    }
    plan.edits.push_back({r.countLineOffset, head.bytes.size(), *changed});
    plan.countHead = *changed;
    const std::string old = number.length ? head.bytes.substr(number.at, number.length)
                                          : std::string("(ninguna)");
    plan.changes.push_back("línea " + n(r.countLine) + ": la cantidad declarada pasa de " + old +
                           " a " + n(plan.target));
  }
  if (r.lastLacksEndLine) {
    const std::string end(lineEndBytes(r.layout.usual()));
    plan.edits.push_back({r.layout.size, 0, (r.layout.endsWithLineEnd ? "" : end) + "*" + end});
    plan.addedLines = 1;
    plan.changes.push_back("línea " + n(r.lines + 1) + ": se agrega la línea final \"*\" después "
                           "de la última entrada");
  }
  return plan;
}

CommandResult recountFile(const PhraseFileArgument& file, bool dryRun) {
  CommandResult result{kDone, "", ""};
  const std::string& host = file.hostPath;
  FileStamp stamp;
  try {
    stamp = stampOf(host);
  } catch (const WriteError&) {
  } catch (const rt::RuntimeError&) {
  }
  // The count and the entries are all that recontar changes or looks at.
  Review review = reviewFile(host, ReviewDepth::Rules);
  if (review.readError)
    return {kCannot, "", readFailureText(file.shownPath, review.readError, review.readSystemCode)};
  LineHead countHead;
  try {
    if (review.countLine) countHead = lineHeadAt(host, review.countLineOffset);
  } catch (const rt::RuntimeError& e) {
    return {kCannot, "", readFailureText(file.shownPath, e.number(), e.systemCode())};
  }
  const RecountPlan plan = planRecount(review, countHead);
  const std::string prefix = file.shownPath + ": ";
  if (!plan.refusal.empty()) return {kProblems, "", prefix + "no se cambia nada: " + plan.refusal + "\n"};

  if (plan.edits.empty()) {
    result.out = prefix + "la cantidad declarada ya es " + n(plan.target) + "; nada que cambiar\n";
  } else {
    for (const std::string& change : plan.changes)
      result.out += prefix + (dryRun ? "cambiaría " : "") + change + "\n";
    if (dryRun) {
      result.out += prefix + "no se escribió nada (--probar)\n";
    } else {
      const std::string backup = prefix + "el original queda como " + shownBackup(file.shownPath, host) + "\n";
      try {
        replaceFile(
            host, stamp,
            [&](const Sink& sink, const OldBytes& old) {
              writePatched(review.layout.size, plan.edits, sink, old);
            },
            [&](const std::string& newFile) { checkRecounted(newFile, plan, review); });
      } catch (const WriteError& e) {
        if (e.inPlace()) return {kCannot, result.out + backup, prefix + e.what() + "\n"};
        return {e.refused() ? kProblems : kCannot, "",
                prefix + "no se cambió nada: " + e.what() + "\n"};
      } catch (const rt::RuntimeError& e) {
        return {kCannot, "", readFailureText(file.shownPath, e.number(), e.systemCode())};
      }
      result.out += backup;
    }
  }
  // What recontar cannot mend, such as entries too tall for the window.
  if (!dryRun) {
    if (hasErrors(findingsOf(review))) {
      result.out += prefix + "quedan errores que recontar no arregla: vea \"vavize-frases revisar\"\n";
      result.status = kProblems;
    }
  }
  return result;
}

int recount(const PhraseFileArgument& file, bool dryRun) {
  const CommandResult result = recountFile(file, dryRun);
  writeOut(result.out);
  writeErr(result.err);
  return result.status;
}

}  // namespace frases
