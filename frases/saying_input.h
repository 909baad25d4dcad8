// The saying that agregar reads from standard input: read only as far as a saying can go,
// so that its memory stays small whatever comes in, and refused at the first thing that
// no entry can hold.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace frases {

// The most lines an entry's text can have: the window's height overflows at 94.
inline constexpr std::size_t kMostTextLines = 93;
// The most bytes of a line in the file that the window keeps (its line input's kept part).
inline constexpr std::size_t kMostLineBytes = 512;
// Of the input, a line can take up to three bytes for each byte it takes in the file (a
// Windows-1252 character written as UTF-8); past that it cannot fit whatever the encoding.
inline constexpr std::size_t kMostInputLineBytes = 3 * kMostLineBytes;
// More input than any saying with its line ends and some empty lines after it.
inline constexpr std::size_t kMostInputBytes = 1 << 20;

// A failed read of the input, with the system's reason.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Up to `size` more bytes of the input into `buffer`; 0 at its end; throws InputError.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// Standard input as a byte source (a Windows console's typing as UTF-8). One
// implementation per host: posix/standard_input.cpp, win32/standard_input.cpp.
ByteSource standardInput();

struct SayingInput {
  std::vector<std::string> lines;  // as UTF-8, without line ends or the empty lines after
  std::string refusal;             // why no entry can hold it; empty when it can
  std::string readError;           // the input could not be read: the system's reason
};

// Reads the saying: its lines, as UTF-8 (or Windows-1252 where the whole input is not
// valid UTF-8); stops at the first line that makes it one no entry can hold.
SayingInput readSaying(const ByteSource& input);

// Why line `line` of the text (from 1) cannot be added: longer than the window keeps.
std::string longLineRefusal(std::size_t line);

}  // namespace frases
