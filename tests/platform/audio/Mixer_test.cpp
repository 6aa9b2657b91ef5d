/*
 * Tests the Mixer by rendering blocks offline and checking the samples, and covers how clips are
 * converted to 16 bits. Many tests run two mixers with the same setup, disturb one and compare the
 * outputs, so both must have rendered the same number of frames before the comparison. Others
 * predict the result from frame counts, known levels or a small floating-point model of a voice.
 * Levels are mostly kept below 0.8, where the limiter leaves the sum linear. The last test alone
 * renders on a second thread while the first one creates, changes and destroys voices.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/audio/AudioTestUtil.h"
#include "platform/audio/Synth.h"

namespace ts::audio {
namespace {

using test::ConstClip;
using test::Left;
using test::LogCapture;
using test::Peak;
using test::RenderFrames;
using test::RisingCrossings;
using test::SineClip;
using test::SoundingLength;

// 100 whole cycles of 1 kHz in 0.1 s: loops seamlessly and is easy to count.
constexpr int kToneFrames = 4410;
ClipPtr Tone() { return SineClip(1000, kToneFrames); }

// Largest absolute difference over the part both vectors have; a longer tail in one of them is
// ignored. `from` and `count` are vector indices, so for interleaved stereo a frame number must be
// doubled first. An empty range gives 0.
float MaxDiff(const std::vector<float>& a, const std::vector<float>& b, size_t from = 0, size_t count = SIZE_MAX) {
  float d = 0;
  for (size_t i = from; i < a.size() && i < b.size() && i - from < count; ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}

TEST(AudioMixer, PitchChangesPlayLengthAndFrequency) {
  struct Case {
    float pitch;     // as set
    double applied;  // after clamping
  };
  // The last two pitches lie outside the allowed range and must behave exactly like the limits
  // they are clamped to.
  const Case cases[] = {{0.2f, 0.2},
                        {0.5f, 0.5},
                        {1.0f, 1.0},
                        {2.0f, 2.0},
                        {3.0f, 3.0},
                        {10.0f, Mixer::kMaxPitch},
                        {-1.0f, Mixer::kMinPitch}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    Mixer m;
    VoiceId v = m.CreateVoice();
    m.SetClip(v, Tone());
    m.SetPitch(v, c.pitch);
    m.Play(v);
    const double expected = kToneFrames / c.applied;
    // Stops 8 frames short of the predicted end; the 64 frames rendered next carry on past it. At
    // pitch 2 the clip lasts 4410 / 2 = 2205 frames: the voice must still play after 2197 and have
    // stopped by 2261.
    const int before = static_cast<int>(expected) - 8;
    std::vector<float> head = Left(RenderFrames(m, before));
    EXPECT_TRUE(m.IsPlaying(v)) << "stopped before the clip was through";
    std::vector<float> tail = Left(RenderFrames(m, 64));
    EXPECT_FALSE(m.IsPlaying(v)) << "still playing after the clip was through";
    head.insert(head.end(), tail.begin(), tail.end());
    EXPECT_NEAR(static_cast<double>(SoundingLength(head)), expected, 2.0);
    // Same 100 cycles, squeezed or stretched: frequency scales with pitch.
    EXPECT_NEAR(RisingCrossings(head), 100, 1);
  }
}

// What a voice sounds like when its float source is played directly: linear interpolation at
// pitch * clipRate / mixRate samples a frame, wrapping when it loops, silent once it has run out.
struct FloatVoice {
  std::vector<float> src;
  int rate;
  // Source samples advanced per output frame. A 22050 Hz clip at pitch 1.3 in a 44100 Hz mix gives
  // 0.65.
  double step;
  bool loop;
  float gain;
  // Fractional read position in source samples, not output frames.
  double pos = 0;
  bool done = false;
  float Next() {
    if (done) return 0;
    const double len = static_cast<double>(src.size());
    if (pos >= len) {
      if (!loop) {
        done = true;
        return 0;
      }
      // Keeps the overshoot instead of restarting at 0, so the loop does not drift. With 3001
      // samples, a position of 3001.4 continues at 0.4.
      pos = std::fmod(pos, len);
    }
    const size_t i = static_cast<size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    // The last sample has no right-hand neighbour: a looping voice blends towards its first
    // sample, a voice that ends blends towards silence.
    const double a = src[i], b = i + 1 < src.size() ? src[i + 1] : (loop ? src[0] : 0.0f);
    pos += step;
    return static_cast<float>((a + (b - a) * frac) * gain);
  }
};

// Clips hold 16-bit samples; mixed, they must sound as their float sources would, within the
// rounding of a sample to 16 bits (half a step, times each voice's gain).
TEST(AudioMixer, SixteenBitClipsMixAsTheirFloatSourcesWithinRounding) {
  std::vector<float> noise(3001);
  synth::Noise rng(7);
  for (float& v : noise) v = 0.6f * rng.Next();
  const std::vector<float> sine = test::SineWave(1000, kToneFrames, 0.4f);
  const std::vector<float> slow = test::SineWave(300, 2205, 0.5f, 22050);
  struct Layer {
    const std::vector<float>* src;
    int rate;
    bool loop;
    float volume;
    float shot;  // 0: the voice's own clip; else a one-shot at this volume over it
  };
  struct Case {
    const char* what;
    float pitch, master;
    std::vector<Layer> layers;
  };
  const Case cases[] = {
      {"plain", 1.0f, 1.0f, {{&sine, 44100, true, 1.0f, 0}}},
      {"slowed, looping", 0.73f, 1.0f, {{&noise, 44100, true, 0.9f, 0}}},
      {"sped up, runs out", 1.9f, 0.8f, {{&noise, 44100, false, 1.0f, 0}}},
      {"another rate", 1.3f, 1.0f, {{&slow, 22050, true, 0.7f, 0}}},
      {"voices and one-shots", 1.17f, 0.5f,
       {{&sine, 44100, true, 0.6f, 0}, {&noise, 44100, false, 0.5f, 0.8f}, {&slow, 22050, true, 0.4f, 0.5f}}},
  };
  const int frames = 9000;
  // Plays the layers through a Mixer and through FloatVoice side by side and returns the largest
  // difference. `tolerance` is an output, worked out from the gains of this case.
  auto worst = [&](const Case& c, const std::vector<ClipPtr>& clips, float& tolerance) {
    Mixer m;
    std::vector<FloatVoice> ref;
    // Slack for float arithmetic; the rounding allowance of each layer is added to it below.
    tolerance = 1e-6f;
    for (size_t k = 0; k < c.layers.size(); ++k) {
      const Layer& l = c.layers[k];
      VoiceId v = m.CreateVoice();
      m.SetPitch(v, c.pitch);
      m.SetVolume(v, l.volume);
      m.SetLoop(v, l.loop);
      float gain = l.volume * c.master;
      if (l.shot > 0) {
        // The voice gets no clip of its own here, so only the one-shot sounds. Its gain is voice
        // volume * master * shot volume, for example 0.5 * 0.5 * 0.8 = 0.2 for the noise layer.
        m.PlayOneShot(v, clips[k], l.shot);
        gain *= l.shot;
      } else {
        m.SetClip(v, clips[k]);
        m.Play(v);
      }
      const double step = static_cast<double>(c.pitch) * l.rate / 44100;
      // A one-shot plays through once even on a looping voice, so the model loops only when the
      // layer is the voice's own clip.
      ref.push_back({*l.src, l.rate, step, l.loop && l.shot == 0, gain});
      // Rounding to 16 bits moves a sample by at most half a step, and the gain scales that error.
      // Interpolating between two such samples cannot enlarge it, so the layers' allowances simply
      // add up.
      tolerance += gain * 0.5f * Clip::kUnit;
    }
    m.SetMasterVolume(c.master);
    const std::vector<float> out = RenderFrames(m, frames);
    float d = 0;
    for (int f = 0; f < frames; ++f) {
      float want = 0;
      for (FloatVoice& r : ref) want += r.Next();
      // Above the knee the mixer bends the sum, and the plain addition in the model would no
      // longer be the right reference.
      EXPECT_LT(std::fabs(want), 0.8f) << "keep the sum under the limiter's knee";
      EXPECT_EQ(out[2 * f], out[2 * f + 1]);
      d = std::max(d, std::fabs(out[2 * f] - want));
    }
    return d;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ClipPtr> clips, coarse;
    for (const Layer& l : c.layers) {
      clips.push_back(ClipFromFloats("mix_test", l.rate, *l.src));
      // The same source kept to 12 bits: the comparison must be fine enough to tell.
      std::vector<float> c12(*l.src);
      // Steps of 1/2048 give errors of up to 1/4096, about 16 times those of 16-bit rounding.
      for (float& v : c12) v = std::round(v * 2048) / 2048;
      coarse.push_back(ClipFromFloats("mix_test_12", l.rate, c12));
    }
    float tolerance = 0;
    EXPECT_LE(worst(c, clips, tolerance), tolerance);
    // The coarse clips have to fail the same bound. Otherwise the check above would be too loose
    // to mean anything.
    EXPECT_GT(worst(c, coarse, tolerance), tolerance);
  }
}

TEST(AudioMixer, ClipFromFloatsRoundsClipsAndRefusesNonFinite) {
  // The scale is 32767 on both sides, so -1 becomes -32767 and not -32768. 0.5 gives 16383.5,
  // rounded to 16384; 1e-5 gives 0.33, rounded to 0; 2e-5 gives 0.66, rounded to 1. Values beyond
  // 1 in size are clipped to full scale.
  ClipPtr c = ClipFromFloats("pcm_test", 22050, {0.0f, 1.0f, -1.0f, 0.5f, 1.7f, -3.0f, 1e-5f, 2e-5f, -0.25f});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "pcm_test");
  EXPECT_EQ(c->sampleRate, 22050);
  const std::vector<int16_t> want = {0, 32767, -32767, 16384, 32767, -32767, 0, 1, -8192};
  EXPECT_EQ(c->samples, want);
  EXPECT_EQ(c->Sample(1), 1.0f);
  EXPECT_EQ(c->Sample(2), -1.0f);
  EXPECT_NEAR(c->Length(), 9.0f / 22050, 1e-9f);
  // A single NaN or infinity rejects the whole clip: the result is null, and one log line gives
  // the clip's name and the index of the bad sample.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    EXPECT_EQ(ClipFromFloats("pcm_bad", 44100, {0.0f, 0.1f, bad, 0.0f}), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("[audio]"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("\"pcm_bad\": sample 2 is not finite"), std::string::npos) << log.lines[0];
  }
}

TEST(AudioMixer, ClipAtAnotherRateIsResampled) {
  Mixer m(44100);
  VoiceId v = m.CreateVoice();
  m.SetClip(v, SineClip(1000, 2205, 0.5f, 22050));  // 0.1 s at 22.05 kHz
  m.Play(v);
  std::vector<float> out = Left(RenderFrames(m, 5000));
  // 2205 samples at half the mix rate must last 4410 output frames. Played without conversion they
  // would be over after 2205, at twice the frequency.
  EXPECT_NEAR(static_cast<double>(SoundingLength(out)), 4410.0, 2.0);
  EXPECT_NEAR(RisingCrossings(out), 100, 1);
}

TEST(AudioMixer, MuteSilencesButKeepsPosition) {
  // Renders 5000, 7000 and 20000 frames, muting only the middle part if asked. The reference run
  // is split at the same points, so muting is the only difference between the two.
  auto run = [](bool muteMiddle, std::vector<float>& out, bool& playingWhileMuted) {
    Mixer m;
    VoiceId v = m.CreateVoice();
    m.SetClip(v, SineClip(441, 44100));  // 1 s, not looping
    m.SetPitch(v, 1.5f);
    m.Play(v);
    out = RenderFrames(m, 5000);
    if (muteMiddle) m.SetMute(v, true);
    std::vector<float> mid = RenderFrames(m, 7000);
    playingWhileMuted = m.IsPlaying(v);
    if (muteMiddle) m.SetMute(v, false);
    std::vector<float> rest = RenderFrames(m, 20000);
    out.insert(out.end(), mid.begin(), mid.end());
    out.insert(out.end(), rest.begin(), rest.end());
    return m.IsPlaying(v);
  };
  std::vector<float> ref, muted;
  bool refPlaying = false, mutedPlaying = false;
  bool refEnd = run(false, ref, refPlaying);
  bool mutedEnd = run(true, muted, mutedPlaying);

  EXPECT_TRUE(mutedPlaying);
  // Frames 5000 to 12000, doubled because the buffer is interleaved. Muted output must be exactly
  // zero, not merely quiet.
  EXPECT_EQ(Peak(std::vector<float>(muted.begin() + 2 * 5000, muted.begin() + 2 * 12000)), 0.0f);
  // Unmuted again, it picks up exactly where an unmuted voice would be.
  EXPECT_LT(MaxDiff(ref, muted, 2 * 12000), 1e-5f);
  EXPECT_GT(Peak(std::vector<float>(muted.begin() + 2 * 12000, muted.end())), 0.4f);
  // 1 s at pitch 1.5 ends after 29400 frames either way.
  EXPECT_FALSE(refEnd);
  // 32000 frames were rendered in all, so a voice that had paused while muted would still be
  // playing here.
  EXPECT_FALSE(mutedEnd);
}

TEST(AudioMixer, MutedVoiceStillRunsOutOnTime) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  m.SetClip(v, Tone());
  m.SetMute(v, true);
  m.Play(v);
  // 4310 of the clip's 4410 frames, then 200 more: the end must fall inside the second block
  // although nothing is heard.
  RenderFrames(m, kToneFrames - 100);
  EXPECT_TRUE(m.IsPlaying(v));
  RenderFrames(m, 200);
  EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, LoopKeepsSoundingAndOneShotPassEnds) {
  ClipPtr tone = Tone();
  {
    SCOPED_TRACE("looping");
    Mixer m;
    VoiceId v = m.CreateVoice();
    m.SetClip(v, tone);
    m.SetLoop(v, true);
    m.Play(v);
    std::vector<float> out = Left(RenderFrames(m, 3 * kToneFrames + 1000));
    EXPECT_TRUE(m.IsPlaying(v));
    // Every pass is the clip again, seam included.
    for (int pass = 0; pass < 3; ++pass)
      EXPECT_LT(MaxDiff(std::vector<float>(out.begin() + pass * kToneFrames, out.begin() + (pass + 1) * kToneFrames),
                        test::Floats(*tone)),
                1e-6f)
          << "pass " << pass;
  }
  {
    SCOPED_TRACE("not looping");
    Mixer m;
    VoiceId v = m.CreateVoice();
    m.SetClip(v, tone);
    m.Play(v);
    std::vector<float> out = Left(RenderFrames(m, 2 * kToneFrames));
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_LE(SoundingLength(out), static_cast<size_t>(kToneFrames));
    // Together with the bound above, the sound must stop within the clip's last three frames:
    // neither cut short nor run on.
    EXPECT_GT(SoundingLength(out), static_cast<size_t>(kToneFrames - 3));
  }
  {
    SCOPED_TRACE("loop switched off in the second pass");
    Mixer m;
    VoiceId v = m.CreateVoice();
    m.SetClip(v, tone);
    m.SetLoop(v, true);
    m.Play(v);
    RenderFrames(m, kToneFrames + 1000);
    m.SetLoop(v, false);
    std::vector<float> out = Left(RenderFrames(m, 2 * kToneFrames));
    EXPECT_FALSE(m.IsPlaying(v));
    // The switch comes 1000 frames into the second pass. The voice finishes that pass, leaving
    // 4410 - 1000 = 3410 frames, and does not stop at once.
    EXPECT_NEAR(static_cast<double>(SoundingLength(out)), kToneFrames - 1000, 2.0);
  }
}

TEST(AudioMixer, OneShotMixesOnTopWithoutReplacingTheClip) {
  ClipPtr tone = SineClip(1000, kToneFrames, 0.3f);
  // Used for both mixers; only `m` then gets the one-shots, so subtracting the two outputs leaves
  // just what they add.
  auto setup = [&](Mixer& m) {
    VoiceId v = m.CreateVoice();
    m.SetClip(v, tone);
    m.SetLoop(v, true);
    m.SetVolume(v, 0.8f);
    m.Play(v);
    return v;
  };
  Mixer ref, m;
  setup(ref);
  VoiceId v = setup(m);
  std::vector<float> a = Left(RenderFrames(ref, 3000));
  ClipPtr quarter = ConstClip(0.25f, 1000);
  const float q = quarter->Sample(0);  // 0.25 to the nearest 16-bit step
  m.PlayOneShot(v, quarter, 0.5f);
  m.PlayOneShot(v, ConstClip(0.25f, 500), 1.0f);
  std::vector<float> b = Left(RenderFrames(m, 3000));

  // Each one-shot adds its own level (times the voice's volume) while it lasts.
  for (size_t i : {0u, 250u, 499u}) EXPECT_NEAR(b[i] - a[i], 0.8f * (0.5f * q + q), 1e-6f) << i;
  // The 500-frame shot is over by now and only the longer one remains. Frames 999 and 1000, around
  // its end, are not checked here or below.
  for (size_t i : {500u, 750u, 998u}) EXPECT_NEAR(b[i] - a[i], 0.8f * 0.5f * q, 1e-6f) << i;
  EXPECT_LT(MaxDiff(a, b, 1001), 1e-6f) << "the voice's own clip changed";
  EXPECT_TRUE(m.IsPlaying(v));
}

// The output is the evidence: had the tone started too, it would shift the level at frame 100 and
// keep sounding past the one-shot's 300 frames.
TEST(AudioMixer, OneShotOnIdleVoiceDoesNotStartItsClip) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  m.SetClip(v, Tone());
  ClipPtr half = ConstClip(0.5f, 300);
  m.PlayOneShot(v, half);
  std::vector<float> out = Left(RenderFrames(m, 1000));
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_NEAR(out[100], half->Sample(0), 1e-6f);
  EXPECT_EQ(SoundingLength(out), 300u);
}

TEST(AudioMixer, StopSilencesAndPlayRestarts) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  m.SetClip(v, SineClip(441, 44100));
  m.SetLoop(v, true);
  m.Play(v);
  std::vector<float> first = RenderFrames(m, 2000);
  m.PlayOneShot(v, ConstClip(0.3f, 44100));
  RenderFrames(m, 3000);
  m.Stop(v);
  EXPECT_FALSE(m.IsPlaying(v));
  // The one-shot is a full second long, so without Stop it would still be heard here. Stop
  // therefore has to drop one-shots as well as the clip.
  EXPECT_EQ(Peak(RenderFrames(m, 2000)), 0.0f) << "clip or one-shot still sounding after Stop";
  m.Play(v);
  EXPECT_TRUE(m.IsPlaying(v));
  // The match with the first block also shows that the stopped one-shot does not come back with
  // Play.
  EXPECT_LT(MaxDiff(first, RenderFrames(m, 2000)), 1e-6f) << "Play did not restart from the beginning";
}

// Play on a voice that is already playing needs no Stop first: it goes back to the start of the
// clip.
TEST(AudioMixer, PlayWhilePlayingRestarts) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  m.SetClip(v, SineClip(441, 44100));
  m.Play(v);
  std::vector<float> first = RenderFrames(m, 2000);
  RenderFrames(m, 5000);
  m.Play(v);
  EXPECT_LT(MaxDiff(first, RenderFrames(m, 2000)), 1e-6f);
}

TEST(AudioMixer, ChangingClipStopsAndRewinds) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  ClipPtr a = Tone();
  m.SetClip(v, a);
  m.SetLoop(v, true);
  m.Play(v);
  RenderFrames(m, 1000);
  // Setting the clip a voice already has must not interrupt it. Only a different clip stops the
  // voice, and it then stays silent until the next Play.
  m.SetClip(v, a);  // same clip: nothing happens
  EXPECT_TRUE(m.IsPlaying(v));
  m.SetClip(v, SineClip(500, 4410));
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(Peak(RenderFrames(m, 500)), 0.0f);
}

TEST(AudioMixer, VoiceGroupAndMasterVolumesScaleOutput) {
  struct Case {
    float voice, ownGroup, otherGroup, master, gain;
  };
  // The gain is voice * own group * master, for example 0.5 * 0.5 * 0.5 = 0.125; the other group
  // must not matter. A negative volume counts as 0, while 1.5 is not capped. Even then the 0.5
  // tone peaks at 0.75, below the limiter's knee, so plain scaling holds.
  const Case cases[] = {
      {1, 1, 1, 1, 1}, {0.5f, 1, 1, 1, 0.5f}, {1, 0.25f, 1, 1, 0.25f},
      {1, 1, 0, 1, 1}, {1, 1, 1, 0.4f, 0.4f}, {0.5f, 0.5f, 1, 0.5f, 0.125f},
      {1, 1, 1, 0, 0}, {-2, 1, 1, 1, 0},      {1.5f, 1, 1, 1, 1.5f},
  };
  Mixer refMixer;
  VoiceId rv = refMixer.CreateVoice();
  refMixer.SetClip(rv, Tone());
  refMixer.Play(rv);
  std::vector<float> ref = RenderFrames(refMixer, 2000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "voice " << c.voice << " group " << c.ownGroup << " other " << c.otherGroup
                                    << " master " << c.master);
    Mixer m;
    VoiceId v = m.CreateVoice();
    m.SetVoiceGroup(v, Mixer::kEngineGroup);
    m.SetClip(v, Tone());
    m.SetVolume(v, c.voice);
    m.SetGroupVolume(Mixer::kEngineGroup, c.ownGroup);
    m.SetGroupVolume(Mixer::kEffectsGroup, c.otherGroup);
    m.SetMasterVolume(c.master);
    m.Play(v);
    std::vector<float> out = RenderFrames(m, 2000);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], c.gain * ref[i], 1e-6f) << "sample " << i;
  }
}

TEST(AudioMixer, GroupVolumeAppliesToOneShots) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  m.SetVoiceGroup(v, Mixer::kEffectsGroup);
  m.SetGroupVolume(Mixer::kEffectsGroup, 0.5f);
  m.SetMasterVolume(0.5f);
  ClipPtr shot = ConstClip(0.6f, 100);
  m.PlayOneShot(v, shot, 0.5f);
  // Four factors apply: 0.6 * 0.5 (shot) * 0.5 (group) * 0.5 (master) = 0.075, with 0.6 taken as
  // the 16-bit value the clip really holds.
  EXPECT_NEAR(Left(RenderFrames(m, 10))[5], shot->Sample(0) * 0.5f * 0.5f * 0.5f, 1e-6f);
}

TEST(AudioMixer, LoudSumsAreSoftLimited) {
  // Input level -> output: untouched below the knee, then bent smoothly, never past 1.
  const float levels[] = {0.3f, 0.79f, 0.85f, 1.0f, 1.4f, 2.0f, 10.0f, 100.0f};
  // Output of the previous, quieter level. The levels must stay in ascending order for the
  // comparisons with it to show that the curve never falls.
  float previous = 0;
  for (float level : levels) {
    SCOPED_TRACE("input level " + std::to_string(level));
    Mixer m;
    // Several voices, as in game: four engines at a quarter each.
    for (int k = 0; k < 4; ++k) {
      VoiceId v = m.CreateVoice();
      m.SetClip(v, ConstClip(1.0f, 1000));
      // Four voices at level / 4 add up to `level`. For the higher levels this needs volumes above
      // 1, such as 25 for level 100.
      m.SetVolume(v, level / 4);
      m.Play(v);
    }
    std::vector<float> out = RenderFrames(m, 200);
    float y = out[100];
    // Indices 100 and 101 are the left and right samples of frame 50.
    EXPECT_EQ(out[100], out[101]) << "channels differ";
    if (level <= 0.8f) {
      EXPECT_NEAR(y, level, 1e-6f);
    } else {
      EXPECT_LT(y, level);
    }
    if (level <= 2.0f) {  // beyond that it sits at 1 within float precision
      EXPECT_GT(y, previous);
    }
    EXPECT_LE(y, 1.0f);
    EXPECT_GE(y, previous);
    previous = y;
  }
  Mixer m;  // negative side is symmetric
  VoiceId v = m.CreateVoice();
  m.SetClip(v, ConstClip(-1.0f, 100));
  m.SetVolume(v, 2.8f);
  m.Play(v);
  std::vector<float> out = RenderFrames(m, 10);
  EXPECT_LT(out[4], -0.8f);
  EXPECT_GE(out[4], -1.0f);
}

TEST(AudioMixer, RenderOverwritesAndHandlesOddSizes) {
  Mixer m;
  // 64 floats are 32 stereo frames. The non-zero fill shows that Render writes silence even with
  // no voices, instead of adding to what is there.
  std::vector<float> buf(64, 7.0f);
  m.Render(buf.data(), 32);
  EXPECT_EQ(Peak(buf), 0.0f) << "stale data left in the buffer";
  m.Render(buf.data(), 0);
  // A null buffer is accepted when no frames are asked for; with frames to write, as below, it
  // must be reported and not written to.
  m.Render(nullptr, 0);
  LogCapture log;
  m.Render(nullptr, 16);
  EXPECT_NE(log.All().find("Render"), std::string::npos) << log.All();
}

TEST(AudioMixer, BadCallsAreReportedAndIgnored) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  m.SetClip(v, Tone());
  m.Play(v);
  VoiceId gone = m.CreateVoice();
  m.DestroyVoice(gone);
  VoiceId reused = m.CreateVoice();  // takes the destroyed voice's slot
  // Slots are reused but ids are not: the new voice differs from the destroyed one, and 0 is never
  // handed out, so it can stand for no voice.
  EXPECT_NE(reused, gone);
  EXPECT_NE(reused, 0u);

  struct Case {
    const char* call;    // what the log must name
    std::string detail;  // and what it must say about it
    std::function<void()> fn;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"SetVolume", "no voice " + std::to_string(gone), [&] { m.SetVolume(gone, 0.1f); }},
      {"SetPitch", "no voice 0", [&] { m.SetPitch(0, 2.0f); }},
      {"Play", "no voice 12345", [&] { m.Play(12345); }},
      {"PlayOneShot", "no clip", [&] { m.PlayOneShot(v, nullptr); }},
      {"SetVolume", "not finite", [&] { m.SetVolume(v, nan); }},
      {"SetPitch", "not finite", [&] { m.SetPitch(v, INFINITY); }},
      {"SetMasterVolume", "not finite", [&] { m.SetMasterVolume(nan); }},
      {"SetGroupVolume", "group 8", [&] { m.SetGroupVolume(Mixer::kGroupCount, 0.0f); }},
      {"SetVoiceGroup", "group -1", [&] { m.SetVoiceGroup(v, -1); }},
      {"SetClip", "sample rate 0",
       [&] {
         // Built by hand so that the invalid rate reaches SetClip itself. The voice must keep the
         // tone it already has.
         auto bad = std::make_shared<Clip>();
         bad->name = "broken";
         bad->sampleRate = 0;
         bad->samples = {3277};
         m.SetClip(v, bad);
       }},
  };
  // Same setup as `m`, which has not rendered anything yet, so both still stand at the start of
  // the tone when they are compared after the bad calls.
  Mixer refMixer;
  VoiceId rv = refMixer.CreateVoice();
  refMixer.SetClip(rv, Tone());
  refMixer.Play(rv);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    LogCapture log;
    c.fn();
    // Exactly one line per bad call, so neither a silent failure nor a repeated report passes.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("[audio]"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(std::string("Mixer::") + c.call), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.detail), std::string::npos) << log.lines[0];
  }
  // None of it touched the good voice.
  EXPECT_LT(MaxDiff(RenderFrames(refMixer, 3000), RenderFrames(m, 3000)), 1e-6f);
  // Asking about a voice that does not exist just gives false.
  EXPECT_FALSE(m.IsPlaying(gone));
  EXPECT_FALSE(m.IsPlaying(0));
  LogCapture quiet;
  m.DestroyVoice(gone);  // destroying twice is harmless and quiet
  m.DestroyVoice(0);
  EXPECT_TRUE(quiet.lines.empty()) << quiet.All();
  // A mix rate of zero or less is refused in the constructor, by exception rather than by a log
  // line.
  EXPECT_THROW(Mixer(0), std::invalid_argument);
  EXPECT_THROW(Mixer(-44100), std::invalid_argument);
}

TEST(AudioMixer, StaleIdDoesNotReachTheVoiceInItsSlot) {
  Mixer m;
  VoiceId old = m.CreateVoice();
  m.DestroyVoice(old);
  VoiceId fresh = m.CreateVoice();
  m.SetClip(fresh, Tone());
  m.SetLoop(fresh, true);
  m.Play(fresh);
  LogCapture log;
  // `old` and `fresh` may share a slot, so a lookup by slot alone would stop and mute the wrong
  // voice. Both calls must be logged and have no effect.
  m.Stop(old);
  m.SetMute(old, true);
  EXPECT_TRUE(m.IsPlaying(fresh));
  EXPECT_GT(Peak(RenderFrames(m, 500)), 0.4f);
  EXPECT_EQ(log.lines.size(), 2u) << log.All();
}

TEST(AudioMixer, ManyVoicesAllSound) {
  Mixer m;
  std::vector<VoiceId> ids;
  for (int i = 0; i < 300; ++i) ids.push_back(m.CreateVoice());
  // Destroys the even-numbered voices, leaving 150 live ones with gaps between them for Render to
  // step over.
  for (size_t i = 0; i < ids.size(); i += 2) m.DestroyVoice(ids[i]);
  ClipPtr quiet = ConstClip(0.001f, 100);
  for (size_t i = 1; i < ids.size(); i += 2) {
    m.SetClip(ids[i], quiet);
    m.Play(ids[i]);
  }
  // Uses the stored sample because 0.001 rounds to 33 / 32767, about 0.001007. Over 150 voices
  // that adds up to a difference of roughly 0.001, far above the tolerance.
  EXPECT_NEAR(Left(RenderFrames(m, 50))[10], 150 * quiet->Sample(0), 1e-5f);
}

// Setters on one thread, Render on another (the SDL callback's situation). Each voice owns the
// only reference to its clip, so destroying it frees the samples: under the sanitizers a Render
// that walks voices without the lock reads freed memory here.
TEST(AudioMixer, RenderRacesSettersSafely) {
  Mixer m;
  std::atomic<bool> done{false};
  std::atomic<bool> bad{false};
  std::thread audio([&] {
    std::vector<float> buf(2 * 256);
    while (!done) {
      m.Render(buf.data(), 256);
      // Whatever mix of voices the callback catches, the limiter must keep the output finite and
      // within -1..1.
      for (float s : buf)
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) bad = true;
    }
  });
  std::vector<VoiceId> ids;
  for (int round = 0; round < 3000; ++round) {
    VoiceId v = m.CreateVoice();
    m.SetClip(v, SineClip(200 + round % 50, 2000, 0.2f));
    m.SetLoop(v, round % 2 == 0);
    m.SetPitch(v, 0.5f + (round % 7) * 0.3f);
    m.Play(v);
    m.PlayOneShot(v, ConstClip(0.1f, 1500), 0.5f);
    ids.push_back(v);
    // Keeps at most 24 voices alive after a round, so once that many exist each new one destroys
    // the oldest, often while it is still sounding.
    if (ids.size() > 24) {
      m.DestroyVoice(ids.front());
      ids.erase(ids.begin());
    }
  }
  done = true;
  // The thread uses `m` and the flags by reference, so it must have ended before they go out of
  // scope and before `bad` is read for the verdict.
  audio.join();
  EXPECT_FALSE(bad);
}

}  // namespace
}  // namespace ts::audio
