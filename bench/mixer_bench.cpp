// Mixer cost per 512-frame block (one ~11.6 ms device buffer) by voice count.
#include <benchmark/benchmark.h>
#include "platform/audio/Audio.h"
using namespace ts::audio;
// Voices loop so that none runs out during the measurement, and they share the standard clips in
// turn when there are more voices than clips.
static void BM_Render(benchmark::State& st) {
  Mixer m;
  std::vector<ClipPtr> clips;
  for (const std::string& name : StandardClipNames()) clips.push_back(ClipLibrary::Get().Find(name));
  for (int i = 0; i < st.range(0); ++i) {
    VoiceId v = m.CreateVoice();
    m.SetClip(v, clips[i % clips.size()]);
    m.SetLoop(v, true);
    // Spreads the pitches from 0.70 to 1.97 at 128 voices.
    m.SetPitch(v, 0.7f + 0.01f * i);
    m.SetVolume(v, 0.1f);
    m.Play(v);
  }
  // Two floats per frame, for stereo.
  std::vector<float> buf(2 * 512);
  for (auto _ : st) {
    m.Render(buf.data(), 512);
    benchmark::DoNotOptimize(buf.data());
  }
  st.counters["frames/s"] = benchmark::Counter(512.0 * st.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Render)->Arg(1)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK_MAIN();
