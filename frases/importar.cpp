// importar: a new phrase file from fortune files, whose entries are separated by lines
// holding only "%" (as strfile reads them).
#include <filesystem>

#include "commands.h"
#include "console.h"
#include "errors.h"
#include "findings.h"
#include "host_path.h"
#include "new_text.h"
#include "os_file.h"
#include "review.h"
#include "safe_write.h"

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
std::string wholeFile(const std::string& programPath) {
  rt::OsFile file = rt::OsFile::open(programPath);
  std::string all;
  char buffer[1 << 16];
  for (std::size_t got; (got = file.read(buffer, sizeof buffer)) > 0;) all.append(buffer, got);
  return all;
}

// The output's line ends: Windows-1252 files are Windows files.
std::string lineEndOf(const Options& options) {
  return options.windows1252 ? std::string("\r\n") : std::string(platformLineEnd());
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
    const std::string bytes = wholeFile(phraseFileArgument({source}, 0).programPath);
    name_ = std::filesystem::path(source).filename().string();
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
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    std::size_t first = 0;
    while (first < lines_.size() && lines_[first].empty()) ++first;
    std::vector<std::string> lines(lines_.begin() + static_cast<long>(first), lines_.end());
    lines_.clear();
    if (lines.empty()) return;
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
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size())
      options.output = args[++i];
    else if (args[i] == "--windows-1252")
      options.windows1252 = true;
    else if (args[i].starts_with('-') && args[i] != "-")
      return usageError("importar no conoce " + args[i]);
    else
      options.sources.push_back(args[i]);
  }
  if (options.sources.empty()) return usageError("importar necesita al menos un FICHERO");
  if (!options.output.empty()) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(options.output, ignored))) {
      writeErr(options.output + ": error: ya existe; importar no lo sobrescribe\n");
      return kProblems;
    }
  }

  Imported imported;
  Importer importer(options, imported);
  for (const std::string& source : options.sources) {
    try {
      importer.read(source);
    } catch (const rt::RuntimeError& e) {
      writeErr(imported.warnings + source + ": error: no se puede leer (error " + n(e.number()) +
               "); no se escribe nada\n");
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
    header += " " + std::filesystem::path(source).filename().string();
  if (options.windows1252) header = toWindows1252(header).value_or("Frases importadas");
  const std::string file = header + end + "$" + end + n(imported.count) + end + imported.entries +
                           "*" + end;
  if (options.output.empty()) {
    writeOutBytes(file);
    return kDone;
  }
  try {
    createFile(rt::hostPath(phraseFileArgument({options.output}, 0).programPath),
               [&](const Sink& sink) { sink(file); });
  } catch (const WriteError& e) {
    writeErr(options.output + ": error: " + e.what() + "\n");
    return e.refused() ? kProblems : kCannot;
  }
  return kDone;
}

}  // namespace frases
