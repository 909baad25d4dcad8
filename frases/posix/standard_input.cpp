/*
 * Reads standard input a block at a time for readSaying, which takes 0 as its end.
 */
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "saying_input.h"

namespace frases {

ByteSource standardInput() {
  return [](char* buffer, std::size_t size) -> std::size_t {
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      // EINTR: a signal came before any byte was read, so read again.
      if (errno != EINTR) throw InputError(std::strerror(errno));
    }
  };
}

}  // namespace frases
