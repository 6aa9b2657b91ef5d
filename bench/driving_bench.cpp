// Frame cost of the first driving level (controls, referee, sound, camera rig
// and the chosen train on the rails) standing and cruising, with heap
// allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "core/GameEnums.h"
#include "driving/LevelManager.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "platform/boot/Boot.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/runner/Runner.h"
#include "platform/scene/SceneFile.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"

namespace ts {
namespace {

bool BootLevel1(float throttle) {
  World::Get().Reset();
  Prefs::Install(PrefsStore::OpenInMemory());
  BootEngine();
  GameEnums::ResetGlobals();
  std::string err;
  if (!World::Get().LoadSceneNow("Level1", &err)) return false;
  Runner::Frame(1.0f / 60);
  // Long enough for any benchmark run, slow enough to stay on the main line.
  LevelManager::instance->LevelTime = 1000000;
  TrainController::instance->scrollbar->SetValue(throttle);
  // Warm up: starts, first sounds, the train reaching its cruising speed.
  for (int i = 0; i < 60 * 40; ++i) Runner::Frame(1.0f / 60);
  return true;
}

void BM_DrivingFrame(benchmark::State& state) {
  float throttle = static_cast<float>(state.range(0)) / 100.0f;
  if (!BootLevel1(throttle)) {
    state.SkipWithError("Level1 did not load");
    return;
  }
  size_t frames = 0;
  size_t before = bench::AllocationCount();
  for (auto _ : state) {
    Runner::Frame(1.0f / 60);
    ++frames;
  }
  size_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["speed"] = TrainManager::instance ? TrainManager::instance->speed : -1;
  World::Get().Reset();
}
// Throttle in percent: standing, cruising at half throttle.
BENCHMARK(BM_DrivingFrame)->Arg(0)->Arg(50)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
