/*
 * Composes the Spanish report texts from fixed wording, the phrase file's path and numbers, and
 * picks one for an error number. The functions only return text, so they can be called without
 * showing a box or ending the program.
 */
#include "report_texts.h"

#include "conversions.h"
#include "errors.h"
#include "phrase_file.h"

namespace phrases {

rt::Text notFoundText() {
  return rt::Text(VZ_T("No se pudo encontrar el archivo ")) + rt::Char('"') +
         rt::Text(kPhraseFilePath) + rt::Char('"');
}

rt::Text prematureEndText() {
  return VZ_T("Se llegó al fin de Archivo antes de tiempo... probablemante haya que recontar");
}

rt::Text unknownErrorText() { return VZ_T("Error Desconocido"); }

rt::Text pickerReportText(std::int32_t errorNumber) {
  if (errorNumber == rt::err::kFileNotFound) return notFoundText();
  if (errorNumber == rt::err::kInputPastEnd) return prematureEndText();
  return unknownErrorText();
}

rt::Text counterReportText(std::int32_t errorNumber) {
  if (errorNumber == rt::err::kFileNotFound) return notFoundText();
  return unknownErrorText();
}

// The spaces around the numbers come from the literals, since integerText adds none: 3 and 2 end
// the text in "3 Contadas: 2".
rt::Text countReportText(rt::Integer declared, rt::Integer counted) {
  return rt::Text(VZ_T("Cantidad de Vavize. Según ")) + rt::Char('"') +
         rt::Text(kPhraseFilePath) + rt::Char('"') + VZ_T(" : ") + rt::integerText(declared) +
         VZ_T(" Contadas: ") + rt::integerText(counted);
}

}  // namespace phrases
