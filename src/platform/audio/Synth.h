// Synth parts: the generic building blocks the game's clips are made from (seeded noise,
// biquad filters that can run circularly for seamless loops, harmonic sums, fades). Mono,
// float samples at kRate; the same numbers on every run and machine.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace ts::audio::synth {

inline constexpr int kRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586476925;

using Samples = std::vector<float>;

/// Small seeded generator: same sounds on every run and every machine.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed) {}
  float Next() {  // -1..1
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0);
  }

 private:
  uint64_t state_;
};

/// `n` samples of seeded white noise, -1..1.
Samples WhiteNoise(size_t n, uint64_t seed);

/// RBJ biquad coefficients.
struct Biquad {
  double b0, b1, b2, a1, a2;
  static Biquad LowPass(double hz, double q) {
    double w = kTwoPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
  }
  static Biquad HighPass(double hz, double q) {
    double w = kTwoPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
  }
  static Biquad BandPass(double hz, double q) {  // 0 dB peak
    double w = kTwoPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
    return {al / a0, 0, -al / a0, -2 * c / a0, (1 - al) / a0};
  }
};

/// Runs `f` over `in`. Circular: as if the buffer were a ring, so a loop stays seamless.
Samples Filter(const Samples& in, const Biquad& f, bool circular);
/// Seeded noise filtered circularly: a seamless loop of coloured noise.
Samples LoopNoise(size_t n, uint64_t seed, const Biquad& f);
/// Nearest frequency that completes a whole number of cycles in n samples.
double FitCycles(double hz, size_t n);
/// Sum of weight[k] * sin((k + 1) * phase), k < count.
double Harmonics(double phase, const double* weight, int count);
/// Scales `s` so its largest magnitude is `peak` (silence stays silent).
void Normalize(Samples& s, float peak);
/// Linear fade in over `inSec` and out over `outSec`, ending on an exact zero.
void Fade(Samples& s, double inSec, double outSec);
/// A clip at kRate holding `s` in 16 bits (null when a sample is not finite; see ClipFromFloats).
ClipPtr MakeClip(std::string name, const Samples& s);

}  // namespace ts::audio::synth
