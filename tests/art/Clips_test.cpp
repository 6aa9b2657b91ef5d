/*
 * Checks the built-in sound clips by measuring their samples, and the library that hands them out.
 * Small signal measures (seam step, RMS, single-tone strength, pulse rate) come first, and the
 * tests apply them to clips found by name. The table of expected clips drives both the lifetime
 * test and the loudness, length and seam test. One test feeds the seam measure a bad loop on
 * purpose, so a pass elsewhere means something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioTestUtil.h"

namespace ts::audio {
namespace {

using test::Floats;
using test::LogCapture;
using test::SineClip;

// What one standard clip must satisfy: its length lies within minSec and maxSec, and loops decides
// whether its seam is measured or its two ends must be near silent.
struct Expected {
  const char* name;
  bool loops;
  float minSec, maxSec;
};
// Must list the whole standard set: the first test compares its size with StandardClipNames() and
// looks up each name there.
const Expected kStandard[] = {
    {"engine_idle", true, 1.0f, 2.0f},  {"engine_slow", true, 1.0f, 2.0f}, {"engine_fast", true, 1.0f, 2.0f},
    {"brake", true, 0.5f, 3.0f},        {"horn", true, 1.2f, 1.8f},        {"level_end", false, 1.5f, 2.5f},
    {"click", false, 0.03f, 0.07f},     {"mg_engine", true, 0.3f, 3.0f},   {"mg_brakehorn", false, 0.2f, 2.0f},
    {"mg_complete", false, 0.5f, 3.0f}, {"mg_failed", false, 1.0f, 4.0f},  {"unlock", false, 0.8f, 1.5f},
};

// How much louder the step across the loop seam is than the steps next to it. A click at the
// seam is a jump the waveform never makes nearby; a clean seam looks like any other step.
double SeamRatio(const std::vector<float>& s) {
  // The clip needs at least 256 samples, since the loop below reads that far in from both ends.
  const size_t n = s.size(), w = 256;
  // Starts just above zero so that a silent clip does not divide by zero.
  double nearby = 1e-9;
  for (size_t k = 1; k < w; ++k) {
    nearby = std::max(nearby, static_cast<double>(std::fabs(s[k] - s[k - 1])));
    nearby = std::max(nearby, static_cast<double>(std::fabs(s[n - k] - s[n - k - 1])));
  }
  return std::fabs(s[0] - s[n - 1]) / nearby;
}

double Rms(const std::vector<float>& s) {
  double e = 0;
  for (float v : s) e += static_cast<double>(v) * v;
  return std::sqrt(e / static_cast<double>(s.size()));
}

// Strength of one frequency (Goertzel), as an amplitude.
double Tone(const std::vector<float>& s, double hz, int rate) {
  double w = 2 * 3.14159265358979 * hz / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (float x : s) {
    double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // A sine of amplitude A over N samples gives a magnitude near A * N / 2, so 2 / N brings back A.
  // Rounding can push the sum slightly below zero, hence the max before the root.
  return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(s.size());
}

// Rate of the loudness pulses, from the autocorrelation of the (circular) amplitude envelope.
double PulseRateHz(const std::vector<float>& s, int rate, double minHz, double maxHz) {
  const int dec = 8;  // the envelope is slow; decimate to keep this cheap
  const size_t n = s.size() / dec;
  std::vector<double> env(n);
  double e = 0, a = 1 - std::exp(-2 * 3.14159265358979 * 300.0 / rate);
  // The first lap only settles the smoother, so the envelope recorded on the second already
  // carries the clip's end into its start, as in a playing loop.
  for (int lap = 0; lap < 2; ++lap)
    for (size_t i = 0; i < s.size(); ++i) {
      e += a * (std::fabs(s[i]) - e);
      // The last check drops a partial group: 10 samples give n = 1, and sample 8 would otherwise
      // write env[1].
      if (lap == 1 && i % dec == 0 && i / dec < n) env[i / dec] = e;
    }
  double mean = 0;
  for (double v : env) mean += v;
  mean /= static_cast<double>(n);
  for (double& v : env) v -= mean;
  const double drate = static_cast<double>(rate) / dec;
  size_t bestLag = 0;
  double best = -1e300;
  // At 44100 Hz the envelope has 5512.5 values a second, so a search from 25 to 200 Hz tries lags
  // 220 down to 27, shortest first.
  for (size_t lag = static_cast<size_t>(drate / maxHz); lag <= static_cast<size_t>(drate / minHz); ++lag) {
    double r = 0;
    for (size_t i = 0; i < n; ++i) r += env[i] * env[(i + lag) % n];
    // Pulses also match themselves at multiples of their period. The strict comparison keeps the
    // shortest lag on a tie, and so the true rate rather than a fraction of it.
    if (r > best) {
      best = r;
      bestLag = lag;
    }
  }
  return drate / static_cast<double>(bestLag);
}

TEST(AudioClips, StandardClipsAreMadeWhenAskedForAndKeptWhileHeld) {
  std::vector<std::string> standard = StandardClipNames();
  EXPECT_EQ(standard.size(), std::size(kStandard));
  std::vector<ClipPtr> first;
  // Holding every pointer keeps the clips alive, so the lookups in the loop below must not raise
  // the count of clips made.
  for (const Expected& e : kStandard) first.push_back(ClipLibrary::Get().Find(e.name));
  const uint64_t made = StandardClipsMade();
  std::vector<std::string> names = ClipLibrary::Get().Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (size_t i = 0; i < std::size(kStandard); ++i) {
    SCOPED_TRACE(kStandard[i].name);
    ASSERT_NE(first[i], nullptr);
    EXPECT_TRUE(IsStandardClip(kStandard[i].name));
    EXPECT_TRUE(StandardClipAlive(kStandard[i].name));
    EXPECT_EQ(first[i], ClipLibrary::Get().Find(kStandard[i].name)) << "held, so found again, not made again";
    EXPECT_EQ(first[i]->name, kStandard[i].name);
    EXPECT_EQ(std::count(names.begin(), names.end(), kStandard[i].name), 1);
    EXPECT_EQ(std::count(standard.begin(), standard.end(), kStandard[i].name), 1);
  }
  EXPECT_EQ(StandardClipsMade(), made);
  // Let go, a clip's memory goes with it; asked for again, it is made again, the same to the sample.
  const std::vector<int16_t> horn = ClipLibrary::Get().Find("horn")->samples;
  // The saved horn is a copy of the samples, not a pointer to the clip, so this releases the last
  // reference the test holds.
  first.clear();
  EXPECT_FALSE(StandardClipAlive("horn"));
  ClipPtr again = ClipLibrary::Get().Find("horn");
  EXPECT_EQ(StandardClipsMade(), made + 1);
  EXPECT_TRUE(StandardClipAlive("horn"));
  EXPECT_EQ(again->samples, horn);
  EXPECT_FALSE(IsStandardClip("audio_test_absent"));
  EXPECT_FALSE(StandardClipAlive("audio_test_absent"));
}

TEST(AudioClips, StandardClipsAreAudibleAndMixable) {
  for (const Expected& e : kStandard) {
    SCOPED_TRACE(e.name);
    ClipPtr clip = ClipLibrary::Get().Find(e.name);
    ASSERT_NE(clip, nullptr);
    const Clip& c = *clip;
    const std::vector<float> s = Floats(c);
    EXPECT_EQ(c.sampleRate, 44100);
    EXPECT_GE(c.Length(), e.minSec);
    EXPECT_LE(c.Length(), e.maxSec);
    float peak = test::Peak(s);
    EXPECT_GE(peak, 0.5f);
    EXPECT_LE(peak, 0.75f);
    // Peak alone would pass a clip that is one spike in near silence; RMS measures the whole
    // length.
    EXPECT_GT(Rms(s), 0.05) << "too quiet to hear";
    if (e.loops) {
      EXPECT_LE(SeamRatio(s), 1.5) << "clicks at the loop seam: " << s.front() << " after " << s.back();
    } else {
      // One-shots start and end in silence so stopping or starting them never clicks.
      EXPECT_LT(std::fabs(s.front()), 0.01f);
      EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
  }
}

TEST(AudioClips, SeamCheckCatchesABadLoop) {
  // The measure above must be able to fail: a tone cut mid-cycle clicks when looped.
  EXPECT_LE(SeamRatio(Floats(*SineClip(100, 44100))), 1.5);
  EXPECT_GT(SeamRatio(Floats(*SineClip(100.25, 44100))), 5.0);
  // At 44100 Hz a 100 Hz sine moves at most about 0.014 of its amplitude per sample, a 2000 Hz one
  // about 0.28. The same jump at the seam therefore stands out far less, which is why this limit
  // is lower.
  EXPECT_GT(SeamRatio(Floats(*SineClip(2000.25, 44100))), 1.5);  // even a bright tone shows it
}

TEST(AudioClips, EngineLoopsFireFasterWithRevsAndFastOneWhines) {
  struct Case {
    const char* name;
    double firingHz;
  };
  const Case cases[] = {{"engine_idle", 40}, {"engine_slow", 60}, {"engine_fast", 96}};
  double previous = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipPtr clip = ClipLibrary::Get().Find(c.name);
    ASSERT_NE(clip, nullptr);
    double hz = PulseRateHz(Floats(*clip), clip->sampleRate, 25, 200);
    // Lags are whole numbers, so the measured rate is slightly off: 96 Hz needs a lag of 57.4, and
    // 57 reads as 96.7 Hz, well inside the 4 percent allowed.
    EXPECT_NEAR(hz, c.firingHz, c.firingHz * 0.04);
    // Relies on the cases being listed from slowest to fastest.
    EXPECT_GT(hz, previous);
    previous = hz;
  }
  // Turbo whine: a narrow tone in the 2-3 kHz range that the idle loop does not have.
  auto whine = [](const char* name) {
    ClipPtr clip = ClipLibrary::Get().Find(name);
    const std::vector<float> s = Floats(*clip);
    double best = 0;
    for (double hz = 2000; hz <= 3000; hz += 2) best = std::max(best, Tone(s, hz, clip->sampleRate));
    return best;
  };
  EXPECT_GT(whine("engine_fast"), 8 * whine("engine_idle"));
}

TEST(AudioClips, HornSoundsTwoTones) {
  ClipPtr horn = ClipLibrary::Get().Find("horn");
  ASSERT_NE(horn, nullptr);
  const std::vector<float> s = Floats(*horn);
  // Find the two strongest fundamentals between 150 and 600 Hz, at least a semitone apart.
  std::vector<std::pair<double, double>> bins;
  for (double hz = 150; hz <= 600; hz += 1) bins.push_back({Tone(s, hz, horn->sampleRate), hz});
  // Pairs compare by strength first, and the reverse iterators put the strongest at the front.
  std::sort(bins.rbegin(), bins.rend());
  double a = bins[0].second, b = 0;
  // Bins close to the strongest belong to the same tone and are skipped. With a at 400 Hz, 380 is
  // only 20 away, under the limit of 24, while 500 would be taken as the second tone.
  for (auto& [amp, hz] : bins)
    if (std::fabs(hz - a) > a * 0.06) {
      b = hz;
      EXPECT_GT(amp, bins[0].first * 0.3) << "second tone too weak";
      break;
    }
  // If no second tone was found b is still 0, the ratio becomes infinite and the upper bound
  // fails.
  double ratio = std::max(a, b) / std::min(a, b);
  EXPECT_GT(ratio, 1.1);  // a real interval, not a detuned unison
  EXPECT_LT(ratio, 1.6);
}

TEST(AudioClips, SadTromboneFalls) {
  ClipPtr c = ClipLibrary::Get().Find("mg_failed");
  ASSERT_NE(c, nullptr);
  const std::vector<float> s = Floats(*c);
  // Dominant pitch in the first and the last note.
  auto pitch = [&](double from, double to) {
    // Both times must lie inside the clip, so the last window needs at least two seconds of
    // samples.
    std::vector<float> part(s.begin() + static_cast<long>(from * c->sampleRate),
                            s.begin() + static_cast<long>(to * c->sampleRate));
    double best = 0, bestHz = 0;
    for (double hz = 150; hz <= 300; hz += 0.5) {
      double t = Tone(part, hz, c->sampleRate);
      if (t > best) best = t, bestHz = hz;
    }
    return bestHz;
  };
  // Asks for a clear fall: if the last note is at 200 Hz, the first must be above 220.
  EXPECT_GT(pitch(0.05, 0.4), pitch(1.5, 2.0) * 1.1);
}

TEST(AudioClips, LibraryFindsReplacesAndRejects) {
  ClipLibrary& lib = ClipLibrary::Get();
  EXPECT_EQ(lib.Find("audio_test_absent"), nullptr);

  auto a = std::make_shared<Clip>(*SineClip(440, 100));
  a->name = "audio_test_replace";
  lib.Add(a);
  EXPECT_EQ(lib.Find("audio_test_replace"), a);
  // Same name and samples but another object, so comparing pointers shows which of the two the
  // library holds.
  auto b = std::make_shared<Clip>(*a);
  lib.Add(b);
  EXPECT_EQ(lib.Find("audio_test_replace"), b);
  std::vector<std::string> names = lib.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "audio_test_replace"), 1);

  struct Case {
    const char* what;
    ClipPtr clip;
    std::string mustSay;
  };
  auto make = [](const char* name, int rate) {
    auto c = std::make_shared<Clip>();
    c->name = name;
    c->sampleRate = rate;
    // Valid samples, so the name or the rate is the only thing wrong with the clip.
    c->samples = {0, 3277, 0};
    return c;
  };
  const Case cases[] = {
      {"null", nullptr, "null clip"},
      {"no name", make("", 44100), "no name"},
      {"bad rate", make("audio_test_rate", 0), "\"audio_test_rate\": sample rate 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so the single line expected below can only come from this
    // Add.
    LogCapture log;
    size_t before = lib.Names().size();
    lib.Add(c.clip);
    EXPECT_EQ(lib.Names().size(), before);
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("ClipLibrary::Add"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.mustSay), std::string::npos) << log.lines[0];
  }
  EXPECT_EQ(lib.Find("audio_test_rate"), nullptr);
}

}  // namespace
}  // namespace ts::audio
