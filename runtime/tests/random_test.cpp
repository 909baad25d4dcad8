#include "random.h"

#include <gtest/gtest.h>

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

TEST(Random, SeededFromTheClockEachRun) {
  rt::randomize();
  const float first = rt::nextRandom();
  rt::randomize();
  EXPECT_NE(first, rt::nextRandom());
}

}  // namespace
