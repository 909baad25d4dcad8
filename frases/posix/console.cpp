#include "console.h"

#include <cstdio>

namespace frases {

void writeOut(std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }

void writeOutBytes(std::string_view bytes) { writeOut(bytes); }

std::string_view platformLineEnd() { return "\n"; }

void writeErr(std::string_view utf8) {
  std::fflush(stdout);
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

std::string readAllInput() {
  std::string all;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
    all.append(buffer, got);
  return all;
}

}  // namespace frases
