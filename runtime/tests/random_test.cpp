#include "random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

TEST(Random, SinglePrecisionValuesFromZeroToBelowOne) {
  rt::randomize();
  std::set<float> seen;
  for (int i = 0; i < 100000; ++i) {
    const float r = rt::nextRandom();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    seen.insert(r);
  }
  EXPECT_GT(seen.size(), 99000u);
}

// Seedings in quick succession, many within one tick of a coarse clock (as under Wine),
// each start another sequence: three draws, for the sequences to differ but by chance 2^-72.
TEST(Random, SeededFromTheClockEachRun) {
  const auto draws = [] {
    rt::randomize();
    return std::array<float, 3>{rt::nextRandom(), rt::nextRandom(), rt::nextRandom()};
  };
  for (int i = 0; i < 1000; ++i) {
    const auto first = draws();
    ASSERT_NE(first, draws()) << "seeding " << i;
  }
}

}  // namespace
