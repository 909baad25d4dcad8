#include "byte_layout.h"
#include "commands.h"
#include "console.h"
#include "errors.h"
#include "findings.h"
#include "review.h"

namespace frases {

int revisar(const Arguments& args) {
  if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-')))
    return usageError("revisar toma un solo ARCHIVO");
  const PhraseFileArgument file = phraseFileArgument(args, 0);
  const Review review = reviewFile(file.programPath);
  if (review.readError) {
    writeErr(readFailureText(file.shownPath, review.readError));
    return kCannot;
  }
  ByteLayout layout;
  try {
    layout = scanBytes(file.programPath, {});
  } catch (const rt::RuntimeError& e) {
    writeErr(readFailureText(file.shownPath, e.number()));
    return kCannot;
  }
  const std::vector<Finding> findings = findingsOf(review);
  writeOut(findingLines(file.shownPath, findings) + summaryOf(review, layout, findings));
  return hasErrors(findings) ? kProblems : kDone;
}

}  // namespace frases
