// Render runs on the audio callback thread and must never allocate.
#include <gtest/gtest.h>

#include "platform/audio/AudioTestUtil.h"
#include "support/AllocWatch.h"

namespace ts::audio {
namespace {

using Counting = ts::test::AllocWatch;

TEST(AudioMixerAlloc, RenderWithManyVoicesDoesNotAllocate) {
  if (!Counting::Installed()) GTEST_SKIP() << "needs the sanitizer build (test preset) to watch allocations";
  {
    Counting probe;  // the hook must see a plain allocation, or the check below proves nothing
    delete new int(3);
    ASSERT_GE(probe.count(), 2);
  }
  Mixer m;
  ClipPtr loop = test::SineClip(440, 4410, 0.01f);
  ClipPtr shot = test::ConstClip(0.01f, 300);
  std::vector<VoiceId> ids;
  for (int i = 0; i < 64; ++i) {
    VoiceId v = m.CreateVoice();
    m.SetClip(v, loop);
    m.SetLoop(v, i % 3 != 0);
    m.SetPitch(v, 0.5f + 0.05f * i);
    m.SetMute(v, i % 5 == 0);
    m.SetVoiceGroup(v, i % 2);
    m.Play(v);
    m.PlayOneShot(v, shot, 0.5f);
    m.PlayOneShot(v, loop, 0.5f);
    ids.push_back(v);
  }
  std::vector<float> buf(2 * 512);
  m.Render(buf.data(), 512);
  Counting counting;
  // Voices and one-shots start, run out and restart while we render: nothing may allocate.
  for (int block = 0; block < 200; ++block) m.Render(buf.data(), 512);
  EXPECT_EQ(counting.count(), 0);
}

}  // namespace
}  // namespace ts::audio
