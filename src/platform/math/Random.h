// The game's random numbers: one generator for the run. Headless runs keep
// the fixed starting seed, so they repeat exactly; the window seeds it from
// the system.
#pragma once

#include <cstdint>

namespace ts::Random {

void Seed(uint64_t seed);
/// Seeds from the system's entropy source.
void SeedFromSystem();
/// A whole number from `min` to `max`, both included, uniformly.
int Range(int min, int max);
/// 0 <= x < 1.
float Value();

}  // namespace ts::Random
