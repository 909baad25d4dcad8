// importar: a new phrase file from fortune files, whose entries are separated by lines
// holding only "%" (as strfile reads them).
#include "commands.h"
#include "console.h"
#include "errors.h"
#include "findings.h"
#include "host_system.h"
#include "line_encoding.h"
#include "new_text.h"
#include "os_file.h"
#include "review.h"
#include "safe_write.h"
#include "visible_text.h"

namespace frases {
namespace {

std::string n(long value) { return std::to_string(value); }

struct Options {
  std::string output;  // empty: standard output
  bool windows1252 = false;
  std::vector<std::string> sources;
};

struct Imported {
  std::string entries;  // the entries' lines, ready to write
  long count = 0;
  std::string warnings;
  std::string error;
};

// All of a file's bytes; the run time's errors when it cannot be read.
std::string wholeFile(const std::string& hostPath) {
  rt::OsFile file = rt::OsFile::openHost(hostPath);
  std::string all;
  char buffer[1 << 16];
  for (std::size_t got; (got = file.read(buffer, sizeof buffer)) > 0;) all.append(buffer, got);
  return all;
}

// The output's line ends: Windows-1252 files are Windows files.
std::string lineEndOf(const Options& options) {
  return options.windows1252 ? std::string("\r\n") : std::string(platformLineEnd());
}

// A source's file name, after its last folder.
std::string baseName(const std::string& source) {
  std::size_t at = source.size();
  while (at > 0 && !isPathSeparator(source[at - 1])) --at;
  return source.substr(at);
}

// A name as the lines that are never shown hold it (the header, an entry's skipped line):
// in the output's encoding, read there as it is written, and with no control character, a
// line end least of all, that could start a line of the layout. What the encoding cannot
// hold becomes "?".
std::string nameAsWritten(const std::string& name, bool windows1252) {
  std::string text = asUtf8(name);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  if (!windows1252) return text;
  if (const auto converted = toWindows1252(text); converted && readsAsWindows1252(*converted))
    return *converted;
  std::string ascii;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) ascii += text[i];
    else if ((c & 0xC0) == 0xC0) ascii += '?';  // one for each character, at its first byte
  }
  return ascii;
}

class Importer {
 public:
  Importer(const Options& options, Imported& into)
      : end_(lineEndOf(options)),
        windows1252_(options.windows1252),
        into_(into) {}

  // Reads one fortune file whole: the line input keeps only the first bytes of a long line,
  // and an imported saying keeps all of its text.
  void read(const std::string& source) {
    const std::string bytes = wholeFile(source);
    // The skipped line: a "*" at its start would open another entry.
    name_ = nameAsWritten(baseName(source), windows1252_);
    if (name_.starts_with('*')) name_.insert(name_.begin(), ' ');
    shown_ = source;
    long lineNumber = 0;
    start_ = 1;
    const std::string_view text =
        std::string_view(bytes).starts_with("\xEF\xBB\xBF") ? std::string_view(bytes).substr(3) : bytes;
    for (const std::string& line : splitLines(text)) {
      ++lineNumber;
      if (line == "%") {
        finish();
        start_ = lineNumber + 1;
      } else {
        lines_.push_back(expandTabs(asUtf8(line)));
      }
      if (!into_.error.empty()) return;
    }
    finish();
  }

 private:
  void warn(const std::string& why) {
    into_.warnings += shown_ + ":" + n(start_) + ": aviso: " + why + "; se deja fuera\n";
  }

  // The entry gathered so far, as the phrase file's next entry.
  void finish() {
    const bool hadLines = !lines_.empty();
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    std::size_t first = 0;
    while (first < lines_.size() && lines_[first].empty()) ++first;
    std::vector<std::string> lines(lines_.begin() + static_cast<long>(first), lines_.end());
    lines_.clear();
    // Two "%" in a row, or one at the end of the file, separate nothing.
    if (lines.empty()) {
      if (hadLines) warn("la entrada solo tiene líneas vacías");
      return;
    }
    if (lines.size() >= 94) {
      warn("la entrada tiene " + n(static_cast<long>(lines.size())) +
           " líneas; la ventana no muestra 94 o más");
      return;
    }
    std::string entry = "*" + end_ + name_ + end_;
    for (std::string& line : lines) {
      // An empty line would end the entry, a "*" would open another one.
      if (line.empty() || line.front() == '*') line.insert(line.begin(), ' ');
      if (windows1252_) {
        const auto converted = toWindows1252(line);
        if (!converted) {
          warn("la entrada tiene caracteres que Windows-1252 no tiene");
          return;
        }
        if (!readsAsWindows1252(*converted)) {
          warn("la entrada tiene una línea que en Windows-1252 la ventana leería como UTF-8 y "
               "mostraría con otros caracteres (\"" + withVisibleControls(line) + "\")");
          return;
        }
        line = *converted;
      }
      entry += line + end_;
    }
    if (into_.count == kMostDrawable) {
      into_.error = shown_ + ":" + n(start_) + ": error: más de 32767 entradas; no se escribe nada\n";
      return;
    }
    ++into_.count;
    into_.entries += entry;
  }

  const std::string end_;
  const bool windows1252_;
  Imported& into_;
  std::string name_, shown_;
  long start_ = 1;
  std::vector<std::string> lines_;
};

}  // namespace

int importar(const Arguments& args) {
  enum { kOutput = 'o', kWindows1252 = 'w' };
  const ParsedArguments parsed = parseArguments(
      "importar", args, {{nullptr, 'o', true, kOutput}, {"windows-1252", 0, false, kWindows1252}});
  if (parsed.status >= 0) return parsed.status;
  Options options;
  for (const GivenOption& option : parsed.options) {
    if (option.key == kOutput) options.output = option.value;
    if (option.key == kWindows1252) options.windows1252 = true;
  }
  options.sources = parsed.operands;
  if (options.sources.empty())
    return usageError("importar necesita al menos un FICHERO", "importar");
  if (!options.output.empty() && pathExists(options.output)) {
    writeErr(options.output + ": error: ya existe; importar no lo sobrescribe\n");
    return kProblems;
  }

  Imported imported;
  Importer importer(options, imported);
  for (const std::string& source : options.sources) {
    try {
      importer.read(source);
    } catch (const rt::RuntimeError& e) {
      writeErr(imported.warnings + source + ": error: no se puede leer: " +
               readFailureReason(e.number(), e.systemCode()) + "; no se escribe nada\n");
      return kCannot;
    }
    if (!imported.error.empty()) break;
  }
  writeErr(imported.warnings);
  if (!imported.error.empty()) {
    writeErr(imported.error);
    return kProblems;
  }

  const std::string end = lineEndOf(options);
  std::string header = "Frases importadas por vavize-frases de:";
  for (const std::string& source : options.sources)
    header += " " + nameAsWritten(baseName(source), options.windows1252);
  const std::string file = header + end + "$" + end + n(imported.count) + end + imported.entries +
                           "*" + end;
  if (options.output.empty()) {
    writeOutBytes(file);
    return kDone;
  }
  try {
    createFile(options.output, [&](const Sink& sink) { sink(file); });
  } catch (const WriteError& e) {
    writeErr(options.output + ": error: " + e.what() + "\n");
    return e.refused() ? kProblems : kCannot;
  }
  return kDone;
}

}  // namespace frases
