#include "reports.h"

#include "errors.h"
#include "phrase_file.h"
#include "program.h"

namespace phrases {
namespace {

[[noreturn]] void report(const rt::Text& text) {
  rt::messageBox(text, rt::style::kCritical);
  rt::endProgram(kReportedFailureStatus);
}

}  // namespace

rt::Text notFoundText() {
  return rt::Text(VZ_T("No se pudo encontrar el archivo ")) + rt::Char('"') +
         rt::Text(kPhraseFilePath) + rt::Char('"');
}

rt::Text prematureEndText() {
  return VZ_T("Se llegó al fin de Archivo antes de tiempo... probablemante haya que recontar");
}

rt::Text unknownErrorText() { return VZ_T("Error Desconocido"); }

void reportPickerError(std::int32_t errorNumber) {
  if (errorNumber == rt::err::kFileNotFound) report(notFoundText());
  if (errorNumber == rt::err::kInputPastEnd) report(prematureEndText());
  report(unknownErrorText());
}

void reportCounterError(std::int32_t errorNumber) {
  if (errorNumber == rt::err::kFileNotFound) report(notFoundText());
  report(unknownErrorText());
}

}  // namespace phrases
