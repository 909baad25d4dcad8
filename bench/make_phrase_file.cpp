// Writes the phrase files that the benchmarks read, the same bytes on every machine for a
// given seed:
//   make_phrase_file entries COUNT OUT    COUNT entries of short lines (LF line ends)
//   make_phrase_file long BYTES OUT       at least BYTES bytes of long lines (CR LF), with
//                                         one line of 512 KiB a third of the way in
//   make_phrase_file short COUNT OUT      COUNT entries of 93 text lines of about 90 bytes
//                                         (CR LF): as many lines as the list shows
// Both end with a line "*", so the count equals the number of entries, and every entry can
// be drawn. The declared count is the number of entries written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t kSeed = 0x5641'5649'5A45'0001ull;
constexpr std::size_t kHugeLine = 512 * 1024;
constexpr std::size_t kLongestText = 16 * 1024;

class Random {
 public:
  explicit Random(std::uint64_t seed) : x_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (x_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  std::size_t between(std::size_t lo, std::size_t hi) { return lo + next() % (hi - lo + 1); }

 private:
  std::uint64_t x_;
};

constexpr std::string_view kWords[] = {
    "agua",   "río",     "mañana", "corazón", "camino", "sol",    "luna",    "quien",
    "mira",   "cielo",   "charco", "paso",    "cuenta", "lento",  "llega",   "mar",
    "tierra", "viento",  "árbol",  "pan",     "niño",   "año",    "sueño",   "canción",
    "piedra", "fuego",   "noche",  "día",     "casa",   "puerta", "no",      "el",
    "la",     "que",     "de",     "más",     "vale",   "tarde",  "nunca",   "dicho",
    "hecho",  "perro",   "gato",   "boca",    "oro",    "todo",   "lo",      "brilla",
    "cada",   "uno",     "su",     "sombra",  "mismo",  "hierro", "espina",  "rosa",
    "quieto", "también", "juntos", "lejos",   "cerca",  "bien",   "mal",     "ojos"};

// Words joined by blanks, `length` bytes long or, when its first word is longer, that word;
// never empty, never beginning with "*".
void appendText(std::string& out, Random& random, std::size_t length) {
  const std::size_t start = out.size();
  for (;;) {
    const std::string_view word = kWords[random.next() % std::size(kWords)];
    if (out.size() > start) {
      if (out.size() - start + 1 + word.size() > length) break;
      out += ' ';
    }
    out += word;
    if (out.size() - start >= length) break;
  }
  if (out.size() - start < length) out.append(length - (out.size() - start), '.');
}

void line(std::string& out, std::string_view text, std::string_view end) {
  out += text;
  out += end;
}

std::string header(std::string_view end, std::size_t declared) {
  std::string out;
  line(out, "Colección de dichos generada para medir tiempos", end);
  line(out, "* esta línea va antes del comienzo y no es una entrada", end);
  line(out, "$ comienzo", end);
  line(out, std::to_string(declared) + " frases", end);
  line(out, "notas antes de la primera entrada", end);
  return out;
}

// One entry: opening line, skipped line, text lines; now and then an empty end line and a
// line that belongs to no entry.
void appendEntry(std::string& out, Random& random, std::size_t number, std::string_view end,
                 std::size_t textLines, std::size_t shortest, std::size_t longest,
                 std::size_t hugeLine) {
  line(out, "*", end);
  line(out, std::to_string(number), end);
  for (std::size_t i = 0; i < textLines; ++i) {
    appendText(out, random, i == 0 && hugeLine ? hugeLine : random.between(shortest, longest));
    out += end;
  }
  if (random.next() % 16 == 0) {
    line(out, "", end);
    line(out, "nota suelta", end);
  }
}

bool writeFile(const char* path, const std::string& head, const std::string& body) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(head.data(), static_cast<std::streamsize>(head.size()));
  file.write(body.data(), static_cast<std::streamsize>(body.size()));
  return static_cast<bool>(file);
}

int usage() {
  std::cerr << "usage: make_phrase_file entries COUNT OUT | long BYTES OUT | short COUNT OUT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  const std::string_view kind = argv[1];
  const std::size_t amount = std::strtoull(argv[2], nullptr, 10);
  Random random(kSeed ^ amount);
  std::string body;
  std::size_t entries = 0;
  std::string_view end;
  if (kind == "entries") {
    end = "\n";
    body.reserve(amount * 160);
    for (entries = 0; entries < amount;) {
      ++entries;
      appendEntry(body, random, entries, end, random.between(1, 3), 12, 90, 0);
    }
  } else if (kind == "short") {
    end = "\r\n";
    body.reserve(amount * 95 * 92);
    for (entries = 0; entries < amount;) {
      ++entries;
      appendEntry(body, random, entries, end, 93, 78, 98, 0);
    }
  } else if (kind == "long") {
    end = "\r\n";
    body.reserve(amount + kHugeLine + 64 * kLongestText);
    bool hugeWritten = false;
    while (body.size() < amount) {
      ++entries;
      const bool huge = !hugeWritten && body.size() >= amount / 3;
      appendEntry(body, random, entries, end, random.between(1, 4), 1, kLongestText,
                  huge ? kHugeLine : 0);
      hugeWritten = hugeWritten || huge;
    }
    if (!hugeWritten) {
      std::cerr << "make_phrase_file: " << amount << " bytes leave no room for the long line\n";
      return 2;
    }
  } else {
    return usage();
  }
  line(body, "*", end);
  std::string head = header(end, entries);
  if (!writeFile(argv[3], head, body)) {
    std::perror(argv[3]);
    return 1;
  }
  std::cout << entries << '\n';
  return 0;
}
