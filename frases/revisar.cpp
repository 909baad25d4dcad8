#include "commands.h"
#include "console.h"
#include "findings.h"
#include "review.h"

namespace frases {

int revisar(const Arguments& args) {
  if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-')))
    return usageError("revisar toma un solo ARCHIVO");
  const PhraseFileArgument file = phraseFileArgument(args, 0);
  // One reading gives the rules' findings and the line ends alike.
  const Review review = reviewFile(file.programPath);
  if (review.readError) {
    writeErr(readFailureText(file.shownPath, review.readError));
    return kCannot;
  }
  const std::vector<Finding> findings = findingsOf(review);
  writeOut(findingLines(file.shownPath, findings) + summaryOf(review, findings));
  return hasErrors(findings) ? kProblems : kDone;
}

}  // namespace frases
