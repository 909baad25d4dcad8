// One phrase file, whatever it holds, read by the picker and by the counter, and checked
// against what every file must give: a saying or a report with the right error number, the
// list and the count that a plain reading of the file's lines gives, the heights that go
// with them, no file left open after a normal run, and the file unchanged.
//
// The fuzz target and the replay of the stored inputs (fuzz_fixtures test) both call
// checkInput; a check that fails prints what it expected and aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// What an input stands for. Its first six bytes steer the run, the rest is the file:
//   bytes 0-2  the random draw: r = (b0 b1 b2 as a 24-bit number) / 2^24, so 0 <= r < 1
//   byte 3     below 0x80 the file is the rest as it stands; otherwise a long line of "x"
//              goes into it, of kPaddingSizes[(b3 >> 4) & 7] bytes less byte 4, which puts
//              the file's lines across the places where the reader's buffer is refilled,
//              and the file's own bytes across the end of the part of a line that is kept. (b3 >> 2) & 3 gives what ends that line: LF, CR LF, CR, or nothing, so
//              that it runs on into the line after it.
//   byte 4     how many bytes short of that size the long line is
//   byte 5     how many of the file's bytes come before the long line: with some, the
//              bytes that the buffer held before a refill are line ends, not "x"
// A shorter input counts as if padded with zero bytes.
struct Input {
  float draw;
  std::string file;
};
inline constexpr std::size_t kControlBytes = 6;
inline constexpr std::size_t kPaddingSizes[] = {640,      4096,     65536,    131072,
                                                 196608,   262144,   524288,   1048576};
Input inputFrom(const std::uint8_t* data, std::size_t size);

// The control bytes that give this draw and no long line.
std::string controlBytesFor(float draw);

// Writes the file to the phrase file's place, runs the picker once and the counter once on
// it, and checks both.
void checkInput(const Input& input);

// Once per process, before the first check: drive D: in a fresh temporary folder, message
// boxes recorded, the program's end thrown instead of ending the process.
void setUp();

}  // namespace fuzz
