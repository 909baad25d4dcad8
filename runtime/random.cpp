#include "random.h"

#include <chrono>
#include <cstdint>

namespace rt {
namespace {

// xoshiro128** state; small, fast and well distributed for a draw a click.
std::uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};
std::function<float()> testSource;

std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t nextBits() {
  const std::uint32_t result = rotl(state[1] * 5, 7) * 9;
  const std::uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = rotl(state[3], 11);
  return result;
}

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void randomize() {
  std::uint64_t seed = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  seed ^= static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()) << 1;
  // Two seedings within one tick of the clocks (a coarse one, as under Wine) still differ.
  static std::uint64_t seedings = 0;
  seed += ++seedings * 0xD1B54A32D192ED03ull;
  for (int i = 0; i < 4; i += 2) {
    const std::uint64_t z = splitmix(seed);
    state[i] = static_cast<std::uint32_t>(z);
    state[i + 1] = static_cast<std::uint32_t>(z >> 32) | 1u;  // never all zero
  }
}

float nextRandom() {
  if (testSource) return testSource();
  // 24 random bits fill a float's mantissa exactly: 0 <= r <= 1 - 2^-24.
  return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f);
}

void setRandomSourceForTesting(std::function<float()> source) { testSource = std::move(source); }

}  // namespace rt
