/*
 * Reads one phrase file without changing it, prints its findings and a summary, and turns them
 * into the exit status.
 */
#include "commands.h"
#include "console.h"
#include "findings.h"
#include "review.h"

namespace frases {

int revisar(const Arguments& args) {
  const ParsedArguments parsed = parseArguments("revisar", args, {});
  if (parsed.status >= 0) return parsed.status;
  if (parsed.operands.size() > 1) return usageError("revisar toma un solo ARCHIVO", "revisar");
  const PhraseFileArgument file = phraseFileArgument(parsed.operands, 0);
  // One reading gives the rules' findings and the line ends alike.
  const Review review = reviewFile(file.hostPath);
  // A failed reading leaves the review half filled, so no findings are drawn from it.
  if (review.readError) {
    writeErr(readFailureText(file.shownPath, review.readError, review.readSystemCode));
    return kCannot;
  }
  const std::vector<Finding> findings = findingsOf(review);
  writeOut(findingLines(file.shownPath, findings) + summaryOf(review, findings));
  // Findings that are not errors still end in kDone.
  return hasErrors(findings) ? kProblems : kDone;
}

}  // namespace frases
