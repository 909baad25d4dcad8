/*
 * Turns the facts of a Review into Spanish messages: findings with a line and a severity, a
 * summary, and the text for a file that cannot be read. The findings come from one pass that first
 * looks for a defect spoiling every start of the window and then skips the finer checks; otherwise
 * it judges the numbers a draw can give, the tally of "&Contar" and the entries. For a defective
 * entry, the declared count decides between error and warning: an error if the entry can be drawn,
 * a warning if not. The read-failure text needs no Review, just the run-time error number and the
 * system's code.
 */
#include "findings.h"

#include <algorithm>

#include "errors.h"
#include "host_system.h"
#include "line_reader.h"
#include "report_texts.h"
#include "visible_text.h"

namespace frases {
namespace {

std::string quoted(const rt::Text& text) { return "\"" + rt::displayUtf8(text) + "\""; }

// Bytes of the file in a message: as UTF-8, and with no control character that could drive
// the terminal the message goes to.
std::string fileText(std::string_view bytes) {
  return withVisibleControls(rt::displayUtf8(rt::Text(bytes)));
}

const std::string& premature() {
  static const std::string text = quoted(phrases::prematureEndText());
  return text;
}
const std::string& unknown() {
  static const std::string text = quoted(phrases::unknownErrorText());
  return text;
}


std::string n(long value) { return std::to_string(value); }

// Only 1 takes the singular, so a count of 0 reads "0 errores".
std::string plural(long count, const char* one, const char* many) {
  return n(count) + " " + (count == 1 ? one : many);
}

std::string starts(long failing, long declared) {
  if (failing == declared) return "todos los arranques terminan en ";
  return n(failing) + " de cada " + n(declared) + (failing == 1 ? " arranques termina en " : " arranques terminan en ");
}

// Gathers the findings of one review. It keeps a reference, so the Review must outlive it, and
// found_ is not cleared, so run is meant for one call per object.
class Finder {
 public:
  explicit Finder(const Review& r) : r_(r) {}

  std::vector<Finding> run() {
    // Line numbers start at 1, and 0 stands for a line that was not found. The order of the tests
    // matters: each branch relies on what the ones before it have ruled out, and the last one
    // needs a usable declared count.
    if (!r_.startLine) {
      error(1, "ninguna línea empieza con \"$\": falta la línea de comienzo; todos los arranques "
               "terminan en " + premature() + " y \"&Contar\" en " + unknown());
    } else if (!r_.countLine) {
      error(r_.startLine, "la línea de comienzo es la última del archivo: falta la línea de la "
                          "cantidad; todos los arranques terminan en " + premature() +
                          " y \"&Contar\" en " + unknown());
    } else if (r_.declaredError) {
      error(r_.countLine, "la cantidad declarada (\"" + fileText(r_.countLinePrefix) +
                              "\") no cabe en un entero de 16 bits (-32768 a 32767): todos los "
                              "arranques y \"&Contar\" terminan en " + unknown());
    } else if (r_.counterError == rt::err::kInputPastEnd) {
      error(r_.countLine, "no hay nada después de la línea de la cantidad: todos los arranques "
                          "terminan en " + premature() + " y \"&Contar\" en " + unknown());
    } else {
      draws();
      counter();
      entries();
    }
    encodings();
    // The checks add findings by kind, not by line. The sort must be stable so that findings on
    // the same line, often the count line, stay in the order in which they were added.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return found_;
  }

 private:
  void error(long line, std::string message) { found_.push_back({line, true, std::move(message)}); }
  void warning(long line, std::string message) {
    found_.push_back({line, false, std::move(message)});
  }

  // Falls back to the count line when the review has no record of the entry or no opening line for
  // it, so that a message still has a line to point to.
  long openingLine(long entry) const {
    const std::optional<EntryRecord> e = r_.entry(entry);
    return e && e->openingLine ? e->openingLine : r_.countLine;
  }

  // The tail of a message about the entries from this number on, which no draw reaches. With 5
  // entries found, 6 gives nothing, 5 names that entry alone and 3 names entries 3 to 5.
  std::string hidden(long from) const {
    if (from > r_.entriesFound) return "";
    if (from == r_.entriesFound)
      return "; la entrada " + n(from) + " (línea " + n(openingLine(from)) + ") no se muestra nunca";
    return "; las entradas " + n(from) + " a " + n(r_.entriesFound) + " (desde la línea " +
           n(openingLine(from)) + ") no se muestran nunca";
  }

  std::string declaredAndFound(long d) const {
    return (d == 1 ? "se declara 1 entrada" : "se declaran " + n(d) + " entradas") +
           " y el archivo tiene " + n(r_.entriesFound);
  }

  // What the picker does with each entry number that a draw can give.
  void draws() {
    const long d = r_.declared;
    if (d >= 1) {
      // With 10 declared and 7 found, 3 of the 10 numbers have no entry, which gives one error for
      // all three: "3 de cada 10 arranques terminan en ".
      const long beyond = std::max(0L, d - r_.entriesFound);
      if (beyond > 0)
        error(r_.countLine, declaredAndFound(d) +
                                ": " + starts(beyond, d) + premature() +
                                "; \"vavize-frases recontar\" lo arregla");
      if (d < r_.entriesFound)
        warning(r_.countLine, declaredAndFound(d) + hidden(d + 1) +
                                  "; \"vavize-frases recontar\" lo arregla");
      // The numbers past the last entry were reported together above, so the loop stays on entries
      // that the file has: with 10 declared and 7 found, k runs from 1 to 7, each with a share of
      // 1 in 10.
      const long last = std::min(d, r_.entriesFound);
      const std::string each = starts(1, d);
      for (long k = 1; k <= last; ++k) drawn(k, each);
      return;
    }
    if (d == 0) {
      const std::string why =
          r_.declaredIsNumber ? "la cantidad declarada es 0"
                              : "la línea de la cantidad no empieza con un número (\"" +
                                    fileText(r_.countLinePrefix) + "\"): la cantidad declarada es 0";
      warning(r_.countLine, why + ": siempre se muestra la entrada 1 (línea " + n(openingLine(1)) +
                                ")" + hidden(2));
      drawn(1, "todos los arranques terminan en ");
      return;
    }
    warning(r_.countLine,
            "la cantidad declarada es negativa (" + n(d) + "): casi siempre se muestran las "
            "líneas que siguen a la línea " + n(r_.countLine + 1) + " (desde la línea " +
            n(r_.entryZero.firstTextLine ? r_.entryZero.firstTextLine : r_.countLine + 2) +
            "), no una entrada; la entrada 1 solo cuando el número al azar es 0" + hidden(2));
    // Number 0 stands for all the draws that fall below 1; entry 1 is left for the rare random
    // number 0. The two are judged apart because their outcomes can differ.
    drawn(0, "casi todos los arranques terminan en ");
    drawn(1, "1 de cada 16777216 arranques termina en ");
  }

  // Adds the error for one number that a draw can give, or nothing if its entry is shown properly;
  // how is the sentence that tells the frequency, and the report's text is put after it. The
  // branches that read e need the review to have a record for k.
  void drawn(long k, const std::string& how) {
    const Outcome outcome = r_.outcomeOf(k);
    if (outcome == Outcome::Shown) return;
    const std::optional<EntryRecord> e = r_.entry(k);
    const std::string which = k < 1 ? "lo que se muestra" : "la entrada " + n(k);
    if (outcome == Outcome::Overflow) {
      // Overflow is tested first, so a last entry that is too long and also lacks its end line is
      // reported for its length.
      error(e->openingLine, which + " tiene " + n(e->textLines) + " líneas de texto (94 o más): "
                            "la altura de la ventana no cabe en 16 bits; " + how + unknown() +
                            "; divídala en entradas más cortas");
    } else if (k >= 1 && k == r_.entriesFound && r_.lastLacksEndLine) {
      // The test k >= 1 matters when no entry was found: number 0 would then equal entriesFound
      // and be taken for the last entry.
      error(e->openingLine, "a la entrada " + n(k) + ", la última, le falta la línea final (\"*\" "
                            "o vacía) después de su texto: " + how + premature() +
                            " después de mostrarla; \"vavize-frases recontar\" la agrega");
    } else if (k < 1) {
      error(r_.countLine, "lo que sigue a la línea de la cantidad llega al fin del archivo: " +
                              how + premature());
    } else {
      error(r_.countLine, "no hay entrada " + n(k) + ": " + how + premature());
    }
  }

  void entries() {
    for (const EntryRecord& e : r_.records) {
      const long k = e.number;
      // An entry of this length that can be drawn already has its error from drawn; this warning
      // is for one that the declared count keeps out of reach, as entry 5 with 3 declared.
      if (e.outcome == Outcome::Overflow && !drawable(k))
        warning(e.openingLine, "la entrada " + n(k) + " tiene " + n(e.textLines) +
                                   " líneas de texto (94 o más): no se muestra con la cantidad "
                                   "declarada, pero su altura no cabría en 16 bits");
    }
    // The same split for the missing end line: with 5 entries found, 5 declared makes it an error
    // in drawn, and 3 declared makes it this warning.
    if (r_.lastLacksEndLine && !drawable(r_.entriesFound))
      warning(openingLine(r_.entriesFound),
              "a la entrada " + n(r_.entriesFound) + ", la última, le falta la línea final (\"*\" "
              "o vacía); \"vavize-frases recontar\" la agrega");
    lines(r_.emptyFirstTextLines, "la primera línea del texto de una entrada está vacía: se "
                                  "muestra como una línea en blanco");
    lines(r_.longLines, "la línea tiene más de " +
                            n(static_cast<long>(rt::LineReader::kKeptPrefix)) +
                            " bytes y el programa muestra solo los primeros");
  }

  // Each of the first lines of a kind, then how many more there are.
  void lines(const Review::LinesOfAKind& kind, const std::string& message) {
    for (const long line : kind.first) warning(line, message);
    // first holds just the lines to be named, while count covers them all: 10 named out of 25
    // leaves "y 15 líneas más". This needs first to be non-empty whenever count is above 0. The
    // remark takes the line of the last one named, and the stable sort keeps it behind that one.
    const long more = kind.count - static_cast<long>(kind.first.size());
    if (more > 0)
      warning(kind.first.back(), "y " + n(more) + (more == 1 ? " línea más" : " líneas más") +
                                     " como la anterior, que no se nombran");
  }

  // Whether a draw can give entry k, for k of 1 or more. With 3 declared, entries 1 to 3 can come
  // up; with a count of 0 or below, entry 1 is the only one.
  bool drawable(long k) const {
    if (r_.declared >= 1) return k <= r_.declared;
    return k == 1;
  }

  void counter() {
    // run has already dealt with the error for reading past the end, so what is left here is the
    // overflow of the tally.
    if (r_.counterError) {
      error(r_.counterErrorLine, "\"&Contar\" tiene 32767 líneas o más que contar: termina en " +
                                     unknown());
      return;
    }
    const long counted = r_.counted;
    if (counted == r_.entriesFound) return;
    // A tally above the entries found is caused by lines after the last entry, so the warning
    // points there if the review recorded an opening line for the next number, and to the count
    // line otherwise.
    const long line = counted > r_.entriesFound ? openingLine(r_.entriesFound + 1) : r_.countLine;
    const std::string why =
        counted > r_.entriesFound
            ? "las líneas que empiezan con \"*\" después de la última entrada cuentan, salvo la "
              "última línea del archivo"
            : "la última línea del archivo no se cuenta";
    warning(line, "\"&Contar\" cuenta " + n(counted) + " y el archivo tiene " +
                      n(r_.entriesFound) + " entradas que se pueden mostrar: " + why +
                      "; \"vavize-frases recontar\" sigue a las que se pueden mostrar");
  }

  void encodings() {
    if (r_.utf8Lines == 0 || r_.cp1252Lines == 0) return;
    const bool cp1252Later = r_.firstCp1252Line > r_.firstUtf8Line;
    const long line = cp1252Later ? r_.firstCp1252Line : r_.firstUtf8Line;
    const long other = cp1252Later ? r_.firstUtf8Line : r_.firstCp1252Line;
    warning(line, std::string("esta línea está en ") + (cp1252Later ? "Windows-1252" : "UTF-8") +
                      " y la línea " + n(other) + " en " +
                      (cp1252Later ? "UTF-8" : "Windows-1252") + ": el archivo mezcla las dos "
                      "codificaciones (" + plural(r_.utf8Lines, "línea", "líneas") + " en UTF-8, " +
                      n(r_.cp1252Lines) + " en Windows-1252)");
  }

  const Review& r_;
  std::vector<Finding> found_;
};

}  // namespace

std::vector<Finding> findingsOf(const Review& review) { return Finder(review).run(); }

// Warnings do not count, so a caller that must refuse a file for one has to test for it
// separately, as addEntry does with the declared count.
bool hasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.error; });
}

std::string findingLines(const std::string& path, const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings)
    out += path + ":" + n(f.line) + (f.error ? ": error: " : ": aviso: ") + f.message + "\n";
  return out;
}

std::string summaryOf(const Review& r, const std::vector<Finding>& findings) {
  const ByteLayout& layout = r.layout;
  std::string out = "Entradas: " + n(r.entriesFound) + "\n";
  out += "Cantidad declarada: ";
  if (!r.countLine)
    out += "ninguna\n";
  else if (r.declaredError)
    out += "fuera de rango (línea " + n(r.countLine) + ")\n";
  else
    out += n(r.declared) + " (línea " + n(r.countLine) + ")\n";
  // The tally is printed only if there is a count line, the declared count fits and counting ended
  // without an error.
  out += "\"&Contar\" cuenta: " + (r.countLine && !r.counterError && !r.declaredError
                                       ? n(r.counted) : std::string("nada, termina en error")) +
         "\n";
  out += "Codificación: ";
  if (r.utf8Lines && r.cp1252Lines)
    out += "UTF-8 y Windows-1252 mezcladas";
  else if (r.cp1252Lines)
    out += "Windows-1252";
  else if (r.utf8Lines)
    out += "UTF-8";
  else
    out += "ASCII";
  out += layout.byteOrderMark ? ", con marca de orden de bytes (BOM)\n" : "\n";
  // Each comparison adds 0 or 1, so this is the number of different line ends in use; with exactly
  // one, the first non-zero field tells which it is.
  const long kinds = (layout.lf > 0) + (layout.crLf > 0) + (layout.cr > 0);
  out += "Fin de línea: ";
  if (kinds == 0) {
    out += "ninguno\n";
  } else if (kinds == 1) {
    out += layout.lf ? "LF\n" : layout.crLf ? "CR LF\n" : "CR\n";
  } else {
    out += "mezclados (" + n(layout.lf) + " LF, " + n(layout.crLf) + " CR LF, " + n(layout.cr) +
           " CR)\n";
  }
  out += "Líneas: " + n(r.lines) + "\n";
  long errors = 0;
  for (const Finding& f : findings) errors += f.error;
  const long warnings = static_cast<long>(findings.size()) - errors;
  out += "Resultado: " + plural(errors, "error", "errores") + ", " +
         plural(warnings, "aviso", "avisos") + "\n";
  return out;
}

std::string readFailureReason(std::int32_t errorNumber, int systemCode) {
  // The system's reason comes first when it says more than the error number. With no system code
  // (0), both tests are passed over and the program's own words below are used.
  if (systemCode && !systemCodeMeans(systemCode, errorNumber)) return systemReason(systemCode);
  if (systemCode && errorNumber == rt::err::kPathFileAccess)
    return "no es un archivo: " + systemReason(systemCode);  // a folder
  switch (errorNumber) {
    case rt::err::kFileNotFound:
      return "el archivo no existe";
    case rt::err::kPathNotFound:
      return "la carpeta no existe";
    case rt::err::kPermissionDenied:
      return "no hay permiso para leerlo";
    case rt::err::kPathFileAccess:
      return "no es un archivo (una carpeta, un dispositivo)";
    default:
      return "no se puede leer (error " + n(errorNumber) + ")";
  }
}

namespace {

// What the user can do about a file that cannot be read.
std::string whatToDo(std::int32_t errorNumber, int systemCode) {
  // The opposite of the first test in readFailureReason, so that reason and advice agree: advice
  // for a particular error is given only when the system's code adds nothing to it, and otherwise
  // the general advice at the end applies.
  if (!systemCode || systemCodeMeans(systemCode, errorNumber)) {
    switch (errorNumber) {
      case rt::err::kFileNotFound:
        return "cree el archivo o copie allí el de muestra";
      case rt::err::kPathNotFound:
        return "cree la carpeta y ponga en ella el archivo";
      case rt::err::kPermissionDenied:
        return "dé permiso de lectura al archivo y a su carpeta";
      case rt::err::kPathFileAccess:
        return "ponga en ese lugar un archivo de frases";
      default:
        break;
    }
  }
  return "compruebe el disco y el archivo";
}

}  // namespace

std::string readFailureText(const std::string& path, std::int32_t errorNumber, int systemCode) {
  return path + ": error: " + readFailureReason(errorNumber, systemCode) + "; la ventana muestra " +
         quoted(phrases::pickerReportText(errorNumber)) + " y termina; " + whatToDo(errorNumber, systemCode) + "\n";
}

}  // namespace frases
