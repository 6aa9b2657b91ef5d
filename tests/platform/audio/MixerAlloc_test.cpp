// Render runs on the audio callback thread and must never allocate. The sanitizer runtime lets
// us watch every allocation without replacing operator new for the whole test binary.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/audio/AudioTestUtil.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*)) __attribute__((weak));

namespace ts::audio {
namespace {

thread_local bool t_counting = false;
std::atomic<int> g_allocations{0};

void OnMalloc(const volatile void*, size_t) {
  if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {
  if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

bool InstallHooks() {
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  return installed;
}

// Counts allocations and frees made by this thread while alive.
struct Counting {
  Counting() {
    g_allocations = 0;
    t_counting = true;
  }
  ~Counting() { t_counting = false; }
  int count() const { return g_allocations.load(); }
};

TEST(AudioMixerAlloc, RenderWithManyVoicesDoesNotAllocate) {
  if (!InstallHooks()) GTEST_SKIP() << "needs the sanitizer build (test preset) to watch allocations";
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
