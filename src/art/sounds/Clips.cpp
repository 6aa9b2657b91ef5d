// The game's sounds, made in code at start-up from the engine's synth parts and registered by
// name as the standard clips. Loops fit every periodic part into a whole number of cycles and
// filter noise circularly, so a looping voice never clicks at the seam; one-shots fade in and
// out to exact silence.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

namespace ts::audio {

namespace {

using namespace synth;

// ---- diesel engine ---------------------------------------------------------------------------

struct EngineParams {
  int crankPeriod;    // samples per crank revolution (integer so the loop is exact)
  int revolutions;    // revolutions in the loop
  int firingsPerRev;  // cylinder firings per revolution
  double thumpHz;     // exhaust body resonance
  double barkHz;      // sharper exhaust bark
  double decay;       // 1/s, how fast each firing dies
  double clatter;     // injector / valve clatter level
  double rumble;      // continuous low rumble level
  double turbo;       // turbo whine level (0 = none)
  double turboHz;
  uint64_t seed;
};

Samples DieselLoop(const EngineParams& p) {
  const size_t n = static_cast<size_t>(p.crankPeriod) * p.revolutions;
  const double firing = static_cast<double>(p.crankPeriod) / p.firingsPerRev;  // samples
  // Cylinders never fire quite alike; the unevenness repeats every revolution and is what makes
  // an idling diesel sound lumpy rather than like a buzzer.
  const double cylinder[8] = {1.0, 0.72, 0.9, 0.64, 0.97, 0.78, 0.86, 0.68};
  // Enough earlier firings to let each one ring out below -80 dB.
  const int overlap = 1 + static_cast<int>(std::log(1e4) * kRate / (p.decay * firing));

  Samples clatterNoise = LoopNoise(n, p.seed, Biquad::BandPass(1400, 0.8));
  Samples rumbleNoise = LoopNoise(n, p.seed + 1, Biquad::LowPass(110, 0.9));
  Samples turboNoise = LoopNoise(n, p.seed + 2, Biquad::BandPass(p.turboHz * 1.5, 2.0));
  const double crankHz = static_cast<double>(kRate) / p.crankPeriod;
  const double whine = FitCycles(p.turboHz, n);
  const double flutterHz = FitCycles(2.0, n);

  // The firing pattern repeats every revolution: work it out for one and tile it.
  std::vector<double> body(static_cast<size_t>(p.crankPeriod)), env(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    const double x = static_cast<double>(i);
    const long last = static_cast<long>(std::floor(x / firing));
    for (int j = 0; j < overlap; ++j) {
      long k = last - j;
      double age = (x - static_cast<double>(k) * firing) / kRate;
      long cyl = ((k % p.firingsPerRev) + p.firingsPerRev) % p.firingsPerRev;
      double a = cylinder[cyl % 8] * (1 - std::exp(-age * 900)) * std::exp(-age * p.decay);
      body[i] +=
          a * (std::sin(kTwoPi * p.thumpHz * age) + 0.45 * std::sin(kTwoPi * p.barkHz * age) * std::exp(-age * 40));
      env[i] += a;
    }
  }

  Samples s(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i);
    const size_t r = i % body.size();
    const double t = x / kRate;
    double v = body[r];
    v += p.clatter * env[r] * clatterNoise[i];
    v += p.rumble * rumbleNoise[i] * 6.0;
    v += 0.18 * std::sin(kTwoPi * crankHz * t) + 0.1 * std::sin(kTwoPi * 2 * crankHz * t);
    if (p.turbo > 0) {
      double wob = 1 + 0.1 * std::sin(kTwoPi * flutterHz * t);
      v += p.turbo * wob * (std::sin(kTwoPi * whine * t) + 0.3 * std::sin(kTwoPi * 2 * whine * t));
      v += p.turbo * 2.0 * turboNoise[i];
    }
    s[i] = static_cast<float>(v);
  }
  // Take the fizz off the top; the loop stays seamless because the filter runs circularly.
  s = Filter(s, Biquad::LowPass(p.turbo > 0 ? 7000 : 3200, 0.7), true);
  Normalize(s, 0.7f);
  return s;
}

// ---- sustained loops ---------------------------------------------------------------------------

Samples BrakeSqueal() {
  const size_t n = static_cast<size_t>(1.5 * kRate);
  Samples hiss = LoopNoise(n, 77, Biquad::BandPass(5200, 1.2));
  Samples grind = LoopNoise(n, 78, Biquad::LowPass(380, 0.8));
  struct Partial {
    double hz, amp, amHz, amPhase;
  };
  const Partial partials[] = {{2930, 1.0, 2.0, 0.0}, {4410, 0.55, 3.3, 1.7}, {6170, 0.3, 1.3, 4.1}};
  const double vib = FitCycles(5.3, n);
  Samples s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (const Partial& p : partials) {
      double hz = FitCycles(p.hz, n), am = FitCycles(p.amHz, n);
      // Squeal wanders in pitch (frequency modulation fitted to the loop) and swells unevenly.
      double phase = kTwoPi * hz * t + (12.0 / vib) * std::sin(kTwoPi * vib * t);
      v += p.amp * (0.6 + 0.4 * std::sin(kTwoPi * am * t + p.amPhase)) * std::sin(phase);
    }
    double am = FitCycles(0.67, n);
    v += 0.9 * hiss[i] + 3.0 * grind[i] * (0.7 + 0.3 * std::sin(kTwoPi * am * t));
    s[i] = static_cast<float>(v);
  }
  Normalize(s, 0.7f);
  return s;
}

// Two horn bells sounding together (a major third), brassy and a little overdriven. The whole
// clip is sustain so a held horn can loop it; the source fades it in and out.
Samples AirHorn() {
  const size_t n = static_cast<size_t>(1.5 * kRate);
  Samples breath = LoopNoise(n, 91, Biquad::BandPass(1100, 0.7));
  const double tones[] = {FitCycles(294, n), FitCycles(370, n)};
  const double vib = FitCycles(4.7, n);
  constexpr int kHarmonics = 14;
  double weight[2][kHarmonics];
  for (int tone = 0; tone < 2; ++tone)
    for (int k = 1; k <= kHarmonics; ++k) {
      // Air horns carry a strong resonance around 1-1.5 kHz.
      double formant = 1.0 + 1.6 * std::exp(-std::pow((tones[tone] * k - 1250) / 600, 2));
      weight[tone][k - 1] = formant / std::pow(k, 0.9);
    }
  Samples s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    double wobble = 0.35 * std::sin(kTwoPi * vib * t);
    for (int tone = 0; tone < 2; ++tone) {
      double phase = kTwoPi * tones[tone] * t + wobble;
      v += Harmonics(phase, weight[tone], kHarmonics);
    }
    v = std::tanh(0.35 * v) + 0.25 * breath[i];
    s[i] = static_cast<float>(v);
  }
  Normalize(s, 0.7f);
  return s;
}

// ---- one-shots and jingles ---------------------------------------------------------------------

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds a struck, bell-like note: bright at first, mellowing as it rings. Envelopes are kept as
// running products (exp(-t d) one sample at a time).
void AddBell(Samples& s, double start, double hz, double amp, double decay) {
  const size_t first = static_cast<size_t>(start * kRate);
  const double dt = 1.0 / kRate;
  const double rAttack = std::exp(-400 * dt), rDecay = std::exp(-decay * dt);
  const double r2 = std::exp(-6 * dt), r3 = std::exp(-10 * dt), r4 = std::exp(-14 * dt);
  double attack = 1, body = amp, h2 = 0.35, h3 = 0.12, h4 = 0.05;
  for (size_t i = first; i < s.size(); ++i) {
    const double t = static_cast<double>(i - first) * dt;
    const double env = (1 - attack) * body;
    if (env < 1e-5 && t > 0.1) break;
    const double w = kTwoPi * hz * t;
    const double weight[3] = {1, h2, h3};
    s[i] += static_cast<float>(env * (Harmonics(w, weight, 3) + h4 * std::sin(4.2 * w)));
    attack *= rAttack;
    body *= rDecay;
    h2 *= r2;
    h3 *= r3;
    h4 *= r4;
  }
}

Samples LevelEnd() {
  Samples s(static_cast<size_t>(2.0 * kRate));
  // C major run up, then a ringing chord.
  const int run[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) AddBell(s, 0.14 * k, NoteHz(run[k]), 0.8, 5.0);
  for (int m : {76, 79, 84, 88}) AddBell(s, 0.66, NoteHz(m), 0.45, 2.4);
  AddBell(s, 0.66, NoteHz(60), 0.5, 2.0);
  Fade(s, 0.002, 0.25);
  Normalize(s, 0.7f);
  return s;
}

Samples Click() {
  Samples s(static_cast<size_t>(0.05 * kRate));
  Noise rng(5);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    s[i] =
        static_cast<float>(std::sin(kTwoPi * 1900 * t) * std::exp(-t * 140) + 0.35 * rng.Next() * std::exp(-t * 900));
  }
  s = Filter(s, Biquad::HighPass(300, 0.7), false);
  Fade(s, 0.0004, 0.008);
  Normalize(s, 0.6f);
  return s;
}

// A train bought: a quick rising arpeggio of bell-like notes (a major triad and its octave),
// each ringing on under the next, with a soft shimmer of coins on top.
Samples Unlock() {
  const double start[4] = {0.0, 0.09, 0.18, 0.27};
  const double hz[4] = {784.0, 987.8, 1174.7, 1568.0};  // G5 B5 D6 G6
  Samples s(static_cast<size_t>(1.1 * kRate));
  Noise rng(17);
  for (int k = 0; k < 4; ++k) {
    const size_t first = static_cast<size_t>(start[k] * kRate);
    for (size_t i = first; i < s.size(); ++i) {
      double t = static_cast<double>(i - first) / kRate;
      // A bell: the fundamental and two inharmonic partials that die faster.
      double v = std::sin(kTwoPi * hz[k] * t) * std::exp(-t * 4.5) +
                 0.4 * std::sin(kTwoPi * hz[k] * 2.76 * t) * std::exp(-t * 9) +
                 0.2 * std::sin(kTwoPi * hz[k] * 5.4 * t) * std::exp(-t * 16);
      s[i] += static_cast<float>(v * (1 - std::exp(-t * 400)));
    }
  }
  Samples sparkle(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    sparkle[i] = static_cast<float>(0.12 * rng.Next() * std::exp(-t * 5) * (0.5 + 0.5 * std::sin(kTwoPi * 23 * t)));
  }
  sparkle = Filter(sparkle, Biquad::HighPass(6000, 0.7), false);
  for (size_t i = 0; i < s.size(); ++i) s[i] += sparkle[i];
  Fade(s, 0.002, 0.25);
  Normalize(s, 0.6f);
  return s;
}

// Toy steam engine: a chuff every quarter second, accented like a two-cylinder puffer, with a
// faint clockwork whirr.
Samples ToyChuff() {
  const size_t n = kRate;  // one second, four chuffs
  const double period = n / 4.0;
  const double accent[4] = {1.0, 0.55, 0.8, 0.5};
  Samples puff = LoopNoise(n, 31, Biquad::BandPass(1150, 0.9));
  Samples hiss = LoopNoise(n, 32, Biquad::HighPass(4000, 0.7));
  const double whirr = FitCycles(180, n);
  Samples s(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i);
    const long last = static_cast<long>(std::floor(x / period));
    double env = 0;
    for (int j = 0; j < 4; ++j) {  // four earlier chuffs: the tail of each is long gone by then
      long k = last - j;
      double age = (x - static_cast<double>(k) * period) / kRate;
      env += accent[((k % 4) + 4) % 4] * (1 - std::exp(-age * 250)) * std::exp(-age * 16);
    }
    const double t = x / kRate;
    s[i] = static_cast<float>(env * (3.0 * puff[i] + 0.6 * hiss[i]) + 0.04 * std::sin(kTwoPi * whirr * t));
  }
  // Noise bursts are all peaks; a little saturation makes the chuffs carry at the same peak level.
  Normalize(s, 1.0f);
  for (float& v : s) v = std::tanh(2.2f * v);
  Normalize(s, 0.7f);
  return s;
}

// Toy whistle that squeaks up to pitch, with a breathy edge.
Samples ToyWhistle() {
  Samples s(static_cast<size_t>(0.7 * kRate));
  Samples breath = Filter(WhiteNoise(s.size(), 41), Biquad::BandPass(1320, 3.0), false);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = 1320 * (1 - 0.08 * std::exp(-t * 30)) * (1 + 0.006 * std::sin(kTwoPi * 7 * t));
    phase += kTwoPi * hz / kRate;
    s[i] = static_cast<float>(std::sin(phase) + 0.2 * std::sin(2 * phase) + 1.5 * breath[i]);
  }
  Fade(s, 0.03, 0.12);
  Normalize(s, 0.7f);
  return s;
}

// Adds a toy-piano style note (odd harmonics, quick decay).
void AddToyNote(Samples& s, double start, double hz, double amp, double decay) {
  const size_t first = static_cast<size_t>(start * kRate);
  const double dt = 1.0 / kRate;
  const double rAttack = std::exp(-600 * dt), rDecay = std::exp(-decay * dt);
  const double weight[5] = {1, 0, 0.3, 0, 0.12};
  double attack = 1, body = amp;
  for (size_t i = first; i < s.size(); ++i) {
    const double t = static_cast<double>(i - first) * dt;
    const double env = (1 - attack) * body;
    if (env < 1e-5 && t > 0.1) break;
    s[i] += static_cast<float>(env * Harmonics(kTwoPi * hz * t, weight, 5));
    attack *= rAttack;
    body *= rDecay;
  }
}

Samples ToyComplete() {
  Samples s(static_cast<size_t>(1.3 * kRate));
  const int run[] = {84, 88, 91};  // C6 E6 G6 ...
  for (int k = 0; k < 3; ++k) AddToyNote(s, 0.09 * k, NoteHz(run[k]), 0.7, 9.0);
  for (int m : {96, 91, 88}) AddToyNote(s, 0.3, NoteHz(m), 0.45, 4.0);  // ... and a bright C7 chord
  Fade(s, 0.002, 0.15);
  Normalize(s, 0.7f);
  return s;
}

// "Wah wah wah waaah": four falling semitones on a muted brass, the last one wobbling out.
Samples SadTrombone() {
  Samples s(static_cast<size_t>(2.6 * kRate));
  struct Note {
    double start, length;
    int midi;
  };
  const Note notes[] = {{0.0, 0.42, 58}, {0.48, 0.42, 57}, {0.96, 0.42, 56}, {1.44, 1.1, 55}};
  for (const Note& note : notes) {
    const bool last = &note == &notes[3];
    const size_t first = static_cast<size_t>(note.start * kRate);
    const size_t count = static_cast<size_t>(note.length * kRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double u = t / note.length;
      // The "wah": a swell that also opens up the brightness, then a droop in pitch at the end.
      double env = last ? (1 - std::exp(-t * 30)) * std::exp(-t * 1.2) * std::min(1.0, (1 - u) / 0.25)
                        : std::pow(std::sin(kTwoPi / 2 * u), 0.7);
      double droop = 1 - 0.03 * u * u;
      double vib = last ? 1 + 0.02 * std::min(1.0, t * 1.5) * std::sin(kTwoPi * 5.5 * t) : 1.0;
      phase += kTwoPi * NoteHz(note.midi) * droop * vib / kRate;
      double bright = 0.25 + 0.55 * env;
      double weight[10], a = 1;
      for (int k = 1; k <= 10; ++k, a *= bright) weight[k - 1] = a / k;
      s[first + i] += static_cast<float>(env * Harmonics(phase, weight, 10));
    }
  }
  Fade(s, 0.005, 0.2);
  Normalize(s, 0.7f);
  return s;
}

// crank period (samples), revolutions, firings/rev, thump, bark, decay, clatter, rumble, turbo
[[maybe_unused]] const bool kRegistered = [] {
  RegisterStandardClip("engine_idle", [] { return DieselLoop({8820, 8, 8, 52, 170, 22, 0.35, 0.5, 0, 1800, 11}); });
  RegisterStandardClip("engine_slow", [] { return DieselLoop({5880, 10, 8, 64, 210, 30, 0.5, 0.45, 0.04, 1900, 12}); });
  RegisterStandardClip("engine_fast", [] { return DieselLoop({3675, 16, 8, 78, 260, 42, 0.6, 0.4, 0.16, 2450, 13}); });
  RegisterStandardClip("brake", BrakeSqueal);
  RegisterStandardClip("horn", AirHorn);
  RegisterStandardClip("level_end", LevelEnd);
  RegisterStandardClip("click", Click);
  RegisterStandardClip("unlock", Unlock);
  RegisterStandardClip("mg_engine", ToyChuff);
  RegisterStandardClip("mg_brakehorn", ToyWhistle);
  RegisterStandardClip("mg_complete", ToyComplete);
  RegisterStandardClip("mg_failed", SadTrombone);
  return true;
}();

}  // namespace

}  // namespace ts::audio
