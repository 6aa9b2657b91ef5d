/*
 * Tests the audio devices that connect a Mixer to the outside: one that never renders and one that
 * goes through SDL. The SDL tests pick a driver by hint before Start, so they skip themselves when
 * SDL audio is already open in the process. The streaming test lets the callback write raw floats
 * to a file, stops the device, then compares the file with the same scene rendered directly by a
 * second Mixer. Both SDL tests also check that no audio subsystem stays initialised.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/AudioTestUtil.h"

namespace ts::audio {
namespace {

using test::ConstClip;
using test::RenderFrames;
using test::SineClip;

TEST(AudioDevice, NullDeviceNeverPullsTheMixer) {
  Mixer m;
  VoiceId v = m.CreateVoice();
  m.SetClip(v, SineClip(1000, 441));  // 10 ms: long gone if anything rendered
  m.Play(v);
  auto dev = CreateNullDevice();
  // Pre-filled so that the check after Start shows a successful start leaves the error string
  // alone.
  std::string err = "untouched";
  ASSERT_TRUE(dev->Start(m, &err));
  EXPECT_EQ(err, "untouched");
  // Six times the clip's 10 ms, so a device that rendered in real time would have run the voice
  // out by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(m.IsPlaying(v)) << "the headless device mixed sound";
  dev->Stop();
  EXPECT_TRUE(dev->Start(m, nullptr));
  dev->Stop();
}

bool HasAudioDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  return false;
}

// Points SDL's audio at a chosen driver for one test (over any SDL_AUDIODRIVER in the
// environment), and puts things back afterwards.
class SdlAudioDriver {
 public:
  explicit SdlAudioDriver(const char* driver, const char* diskFile = nullptr) : diskFile_(diskFile) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (diskFile_) setenv("SDL_DISKAUDIOFILE", diskFile_, 1);
  }
  ~SdlAudioDriver() {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (diskFile_) unsetenv("SDL_DISKAUDIOFILE");
  }
  SdlAudioDriver(const SdlAudioDriver&) = delete;
  SdlAudioDriver& operator=(const SdlAudioDriver&) = delete;

 private:
  // Borrowed, not copied: the string must outlive this object. Null means the test writes no disk
  // file and the environment variable is left alone.
  const char* diskFile_;
};

// SDL's "disk" driver writes what the callback produced to a file, in real time, so the whole
// path (open, callback thread, Render, close) runs without sound hardware.
TEST(AudioDevice, SdlDeviceStreamsWhatTheMixerRenders) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio already open in this process";
  if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
  const std::string path = testing::TempDir() + "ts_audio_device_test_" + std::to_string(::getpid()) + ".raw";
  // A leftover file of the same name could satisfy the size poll below before the device has
  // written anything.
  std::remove(path.c_str());
  SdlAudioDriver driver("disk", path.c_str());

  // Run on both mixers so they start out identical. At pitch 1.25 the 4400-sample clip lasts 3520
  // frames, so the 8192 compared frames cross the loop seam twice.
  auto setup = [](Mixer& m) {
    VoiceId v = m.CreateVoice();
    m.SetClip(v, SineClip(441, 4400, 0.4f));
    m.SetLoop(v, true);
    m.SetPitch(v, 1.25f);
    m.PlayOneShot(v, ConstClip(0.2f, 3000), 0.5f);
    m.Play(v);
  };
  Mixer live;
  setup(live);
  const int want = 8192;  // frames
  {
    auto dev = CreateSdlDevice();
    std::string err;
    ASSERT_TRUE(dev->Start(live, &err)) << err;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      std::ifstream f(path, std::ios::binary | std::ios::ate);
      // 8192 frames * 2 channels * 4 bytes = 65536 bytes. The device may write more than that;
      // only this much is compared.
      if (f && f.tellg() >= static_cast<std::streamoff>(want * 2 * sizeof(float))) break;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "device wrote too little to " << path;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    dev->Stop();
    dev->Stop();  // stopping twice is harmless
  }
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "device left SDL audio initialised";

  std::vector<float> written(2 * static_cast<size_t>(want));
  {
    std::ifstream f(path, std::ios::binary);
    f.read(reinterpret_cast<char*>(written.data()), static_cast<std::streamsize>(written.size() * sizeof(float)));
    ASSERT_TRUE(f) << "could not read back " << path;
  }
  std::remove(path.c_str());

  Mixer ref;
  setup(ref);
  std::vector<float> expected = RenderFrames(ref, want, 1000);
  float maxDiff = 0;
  for (size_t i = 0; i < written.size(); ++i) maxDiff = std::max(maxDiff, std::fabs(written[i] - expected[i]));
  EXPECT_LT(maxDiff, 1e-6f) << "device output differs from the mixer's own render";
  // The sine alone peaks at about 0.4 and the one-shot adds 0.1, so this also rules out two
  // outputs that agree because both are silent.
  EXPECT_GT(test::Peak(written), 0.4f);
}

TEST(AudioDevice, SdlDeviceReportsWhyItCannotOpen) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio already open in this process";
  SdlAudioDriver driver("no_such_driver");
  Mixer m;
  auto dev = CreateSdlDevice();
  std::string err;
  EXPECT_FALSE(dev->Start(m, &err));
  EXPECT_NE(err.find("SDL audio"), std::string::npos) << err;
  EXPECT_NE(err.find("no_such_driver"), std::string::npos) << err;
  EXPECT_FALSE(dev->Start(m, nullptr));  // no error string wanted: still fails cleanly
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  // Stop must also be callable on a device whose Start failed.
  dev->Stop();
}

}  // namespace
}  // namespace ts::audio
