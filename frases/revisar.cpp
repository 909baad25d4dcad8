#include <future>

#include "byte_layout.h"
#include "commands.h"
#include "console.h"
#include "errors.h"
#include "findings.h"
#include "host_path.h"
#include "review.h"

namespace frases {

int revisar(const Arguments& args) {
  if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-')))
    return usageError("revisar toma un solo ARCHIVO");
  const PhraseFileArgument file = phraseFileArgument(args, 0);
  // The line ends are counted from the bytes on a second thread while the rules are read;
  // the path is worked out here, once, as finding the home folder is not for two threads.
  std::string host = file.programPath;
  try {
    host = rt::hostPath(file.programPath);
  } catch (const rt::RuntimeError&) {
  }
  std::future<ByteLayout> scanned =
      std::async(std::launch::async, [host] { return scanBytes(host, {}); });
  const Review review = reviewFile(file.programPath);
  ByteLayout layout;
  std::int32_t scanError = 0;
  try {
    layout = scanned.get();
  } catch (const rt::RuntimeError& e) {
    scanError = e.number();
  }
  if (review.readError || scanError) {
    writeErr(readFailureText(file.shownPath, review.readError ? review.readError : scanError));
    return kCannot;
  }
  const std::vector<Finding> findings = findingsOf(review);
  writeOut(findingLines(file.shownPath, findings) + summaryOf(review, layout, findings));
  return hasErrors(findings) ? kProblems : kDone;
}

}  // namespace frases
