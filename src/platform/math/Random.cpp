/*
 * Draws uniform numbers from one 64-bit Mersenne Twister, built on first use and restarted by
 * either seeding function.
 */
#include "platform/math/Random.h"

#include <random>

namespace ts::Random {

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 e(0x7a11c0ffeeULL);
  return e;
}
}  // namespace

void Seed(uint64_t seed) { Engine().seed(seed); }

void SeedFromSystem() {
  std::random_device rd;
  Engine().seed((uint64_t(rd()) << 32) ^ rd());
}

int Range(int min, int max) {
  // An empty or reversed range returns min without advancing the generator.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max)(Engine());
}

float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }

}  // namespace ts::Random
