// Tells whether the core this runs on is shared with another hardware thread right now,
// which on a virtual machine the guest cannot see: a loop of independent integer
// operations, which needs the core's issue width, is timed against a chain of dependent
// multiplies, which needs only its clock. Alone on the core the loop takes 0.75 to 0.85 of
// the chain's time (Zen 3 under KVM); beside a busy sibling thread 1.05 to 1.35, as the
// sibling's work takes more or less of the core. The clock cancels out.
//   core_probe [SLICES] [-v]    SLICES pairs of about 2.5 ms (default 8); -v prints each
// Prints the share of slices that ran on a shared core and the ratios seen, so that a
// benchmark can tell the runs it timed on a shared core from the others.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Six independent operations an iteration; the empty asm keeps each value in a register
// and the loop as written.
double independentLoop(long iterations) {
  const auto start = Clock::now();
  std::uint64_t a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
  for (long i = 0; i < iterations; ++i) {
    a += static_cast<std::uint64_t>(i);
    b ^= a;
    c += b >> 1;
    d ^= static_cast<std::uint64_t>(i) << 2;
    e += d;
    f ^= e + c;
    asm volatile("" : "+r"(a), "+r"(b), "+r"(c), "+r"(d), "+r"(e), "+r"(f));
  }
  return millisecondsSince(start);
}

double dependentChain(long iterations) {
  const auto start = Clock::now();
  std::uint64_t x = 1;
  for (long i = 0; i < iterations; ++i) {
    x = x * 6364136223846793005ull + 1;
    asm volatile("" : "+r"(x));
  }
  return millisecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  int slices = 8;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-v") == 0)
      verbose = true;
    else
      slices = std::max(1, std::atoi(argv[i]));
  }
  // Between the ratios alone and shared.
  constexpr double kShared = 1.0;
  constexpr long kIterations = 1'000'000;
  std::vector<double> ratios;
  int shared = 0;
  for (int s = 0; s < slices; ++s) {
    const double loop = independentLoop(kIterations);
    const double chain = dependentChain(kIterations);
    const double ratio = loop / chain;
    ratios.push_back(ratio);
    if (ratio > kShared) ++shared;
    if (verbose) std::printf("%d loop %.3f ms chain %.3f ms ratio %.2f\n", s, loop, chain, ratio);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("shared %d of %d slices (%.0f %%); loop / chain min %.2f median %.2f max %.2f\n",
              shared, slices, 100.0 * shared / slices, ratios.front(), ratios[ratios.size() / 2],
              ratios.back());
  return 0;
}
