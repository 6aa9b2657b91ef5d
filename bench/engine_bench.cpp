// Frame cost of the engine loop with 1,000 objects carrying one idle
// component each, and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/runner/Runner.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"

namespace ts {

// Update does next to nothing, so the time measured is the engine's own cost of visiting each
// object.
class BenchIdle : public Component {
  TS_COMPONENT(BenchIdle, Component)
 public:
  int frames = 0;
  void Update() override { ++frames; }
};
TS_REFLECT(BenchIdle) { c.Field("frames", &BenchIdle::frames); }

namespace {

// Starts from an empty world and an in-memory store, so one run leaves nothing to the next, then
// plays 120 frames (two seconds of game time) before anything is measured.
void BuildWorld(int n) {
  World::Get().Reset();
  Prefs::Install(PrefsStore::OpenInMemory());
  UiSystem::Get();
  Tweens::Get();
  for (int i = 0; i < n; ++i) {
    GameObject* o = World::Get().CreateObject("obj" + std::to_string(i));
    o->AddComponent<BenchIdle>();
  }
  // Warm up: starts, first-frame work, container growth.
  for (int i = 0; i < 120; ++i) Runner::Frame(1.0f / 60.0f);
}

void BM_FrameWithIdleObjects(benchmark::State& state) {
  BuildWorld(static_cast<int>(state.range(0)));
  size_t frames = 0;
  // Read after BuildWorld, so creating the objects and warming up do not count towards the
  // allocations per frame.
  size_t before = bench::AllocationCount();
  for (auto _ : state) {
    Runner::Frame(1.0f / 60.0f);
    ++frames;
  }
  size_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(state.range(0));
  World::Get().Reset();
}
// Two sizes ten times apart show whether the frame cost grows in step with the number of objects.
BENCHMARK(BM_FrameWithIdleObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
