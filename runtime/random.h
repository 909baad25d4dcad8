// The random generator: seeded once a run from the clock, it gives single-precision values
// 0 <= r < 1.
#pragma once

#include <functional>

namespace rt {

void randomize();
float nextRandom();

// Tests fix the draw: while set, nextRandom returns what this gives.
void setRandomSourceForTesting(std::function<float()> source);

}  // namespace rt
