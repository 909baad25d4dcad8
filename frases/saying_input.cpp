#include "saying_input.h"

#include <cstdio>
#include <memory>

#include "encoding.h"

namespace frases {
namespace {

std::string n(std::size_t value) { return std::to_string(value); }

}  // namespace

std::string longLineRefusal(std::size_t line) {
  return "la línea " + n(line) + " del texto tiene más de " + n(kMostLineBytes) +
         " bytes, y la ventana guarda " + n(kMostLineBytes) + " de una línea";
}

namespace {

std::string controlText(std::size_t line, const char* code) {
  return "la línea " + n(line) + " del texto tiene un carácter de control (" + code +
         "): agregar toma solo texto, no datos binarios";
}

// The lines as they come, each checked as soon as it ends.
class Reading {
 public:
  // False once the input is known to be one that no entry can hold.
  bool take(std::string_view bytes) {
    for (const char c : bytes) {
      if (afterCr_) {
        afterCr_ = false;
        if (c == '\n') continue;  // the LF of a CR LF
      }
      if (c == '\n' || c == '\r') {
        afterCr_ = c == '\r';
        if (!endLine()) return false;
        continue;
      }
      const auto b = static_cast<unsigned char>(c);
      if ((b < 0x20 && c != '\t') || b == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", b);
        return refuse(controlText(lineNumber(), code));
      }
      if (line_.size() == kMostInputLineBytes) return refuse(longLineRefusal(lineNumber()));
      line_ += c;
      open_ = true;
    }
    return true;
  }

  // The input has ended.
  bool end() {
    if (open_ && !endLine()) return false;
    if (lines_.empty()) return refuse("el texto está vacío");
    return true;
  }

  std::vector<std::string> lines() { return std::move(lines_); }
  const std::string& refusal() const { return refusal_; }

 private:
  std::size_t lineNumber() const { return lines_.size() + emptyAfter_ + 1; }

  bool endLine() {
    open_ = false;
    if (line_.empty()) {
      // Empty lines after the text are dropped; one before more text would end the entry.
      if (emptyAfter_++ == 0) firstEmpty_ = lineNumber() - 1;
      return true;
    }
    if (emptyAfter_ > 0)
      return refuse("la línea " + n(firstEmpty_) +
                    " del texto está vacía y terminaría la entrada (ponga en ella un espacio)");
    if (line_.front() == '*')
      return refuse("la línea " + n(lineNumber()) +
                    " del texto empieza con \"*\" y abriría otra entrada (ponga un espacio delante)");
    if (lines_.size() == kMostTextLines)
      return refuse("el texto tiene más de " + n(kMostTextLines) + " líneas; la ventana muestra " +
                    n(kMostTextLines) + " a lo sumo");
    lines_.push_back(std::move(line_));
    line_.clear();
    return true;
  }

  bool refuse(std::string why) {
    refusal_ = std::move(why);
    return false;
  }

  std::vector<std::string> lines_;
  std::string line_;
  std::size_t emptyAfter_ = 0, firstEmpty_ = 0;
  bool open_ = false, afterCr_ = false;
  std::string refusal_;
};

// A C1 control character (U+0080 to U+009F) in UTF-8, as Windows-1252's unused codes read.
bool hasC1Control(std::string_view utf8) {
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i)
    if (utf8[i] == '\xC2' && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) return true;
  return false;
}

}  // namespace

SayingInput readSaying(const ByteSource& input) {
  SayingInput saying;
  Reading reading;
  constexpr std::size_t kBlock = 64 << 10;
  const auto buffer = std::make_unique<char[]>(kBlock);
  std::size_t total = 0;
  try {
    for (;;) {
      const std::size_t got = input(buffer.get(), kBlock);
      if (got == 0) {
        if (!reading.end()) saying.refusal = reading.refusal();
        break;
      }
      total += got;
      if (!reading.take(std::string_view(buffer.get(), got))) {
        saying.refusal = reading.refusal();
        return saying;
      }
      if (total > kMostInputBytes) {
        saying.refusal = "la entrada pasa de " + n(kMostInputBytes >> 20) +
                         " MiB, más de lo que cabe en una entrada";
        return saying;
      }
    }
  } catch (const InputError& e) {
    saying.readError = e.what();
    return saying;
  }
  if (!saying.refusal.empty()) return saying;
  saying.lines = reading.lines();
  // One encoding for the whole text, as a file's text is read: UTF-8 if all of it is.
  bool utf8 = true;
  for (const std::string& line : saying.lines) utf8 = utf8 && rt::encoding::isValidUtf8(line);
  for (std::size_t i = 0; i < saying.lines.size(); ++i) {
    std::string& line = saying.lines[i];
    if (!utf8) line = rt::encoding::utf16ToUtf8(rt::encoding::cp1252ToUtf16(line));
    if (hasC1Control(line)) {
      saying.refusal = controlText(i + 1, "U+0080 a U+009F");
      saying.lines.clear();
      return saying;
    }
  }
  return saying;
}

}  // namespace frases
