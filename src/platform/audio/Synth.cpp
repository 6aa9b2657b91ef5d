#include "platform/audio/Synth.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace ts::audio::synth {

Samples WhiteNoise(size_t n, uint64_t seed) {
  Noise rng(seed);
  Samples s(n);
  for (float& v : s) v = rng.Next();
  return s;
}

// Circular filtering runs a warm-up lap first; the kept lap then starts from the state the
// end of the buffer leaves, so the output wraps without a seam.
Samples Filter(const Samples& in, const Biquad& f, bool circular) {
  Samples out(in.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (int lap = circular ? 0 : 1; lap < 2; ++lap) {
    for (size_t i = 0; i < in.size(); ++i) {
      double x = in[i];
      double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      if (lap == 1) out[i] = static_cast<float>(y);
    }
  }
  return out;
}

Samples LoopNoise(size_t n, uint64_t seed, const Biquad& f) { return Filter(WhiteNoise(n, seed), f, true); }

double FitCycles(double hz, size_t n) {
  double cycles = std::max(1.0, std::round(hz * static_cast<double>(n) / kRate));
  return cycles * kRate / static_cast<double>(n);
}

// Sum of weight[k] * sin((k + 1) * phase) by the Chebyshev recurrence: one sin and one cos per
// call instead of one sin per harmonic, which is most of the start-up cost otherwise.
double Harmonics(double phase, const double* weight, int count) {
  double c2 = 2 * std::cos(phase), prev = 0, cur = std::sin(phase), sum = 0;
  for (int k = 0; k < count; ++k) {
    sum += weight[k] * cur;
    double next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return sum;
}

void Normalize(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  float g = peak / m;
  for (float& v : s) v *= g;
}

void Fade(Samples& s, double inSec, double outSec) {
  size_t n = s.size();
  size_t fin = std::min(n, static_cast<size_t>(inSec * kRate));
  size_t fout = std::min(n, static_cast<size_t>(outSec * kRate));
  for (size_t i = 0; i < fin; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fin);
  for (size_t i = 0; i < fout; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fout);
}

ClipPtr MakeClip(std::string name, const Samples& s) { return ClipFromFloats(std::move(name), kRate, s); }

}  // namespace ts::audio::synth
