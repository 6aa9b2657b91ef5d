// Frame cost of the line-side level (Level 2: signal, AI train, crossing,
// station, hazards) while driving, and of a yard full of scenery movers and
// blinking alarm lamps, with heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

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

// Prefs go in before the engine boots, so whatever reads them from then on finds an empty
// in-memory store and no saved progress can change the figures.
void Setup() {
  World::Get().Reset();
  Prefs::Install(PrefsStore::OpenInMemory());
  BootEngine();
  GameEnums::ResetGlobals();
}

// Callers warm up first, as counting starts at once. The total is taken before the counter is
// written, because adding an entry to state.counters allocates too.
void Measure(benchmark::State& state) {
  size_t frames = 0;
  size_t before = bench::AllocationCount();
  for (auto _ : state) {
    Runner::Frame(1.0f / 60);
    ++frames;
  }
  size_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}

void BM_Level2Frame(benchmark::State& state) {
  Setup();
  std::string err;
  if (!World::Get().LoadSceneNow("Level2", &err)) {
    state.SkipWithError(("Level2 did not load: " + err).c_str());
    return;
  }
  Runner::Frame(1.0f / 60);
  // Set far above the 70 s or so of game time covered here: 1,201 warm-up frames and 3,000
  // measured ones at 1/60 s.
  LevelManager::instance->LevelTime = 1000000;
  TrainController::instance->scrollbar->SetValue(0.5f);
  // Warm up: the AI train released and running, the first horn zone behind us.
  for (int i = 0; i < 60 * 20; ++i) Runner::Frame(1.0f / 60);
  Measure(state);
  state.counters["speed"] = TrainManager::instance ? TrainManager::instance->speed : -1;
  World::Get().Reset();
}
// A level changes as it is driven, so the iteration count is fixed: each run measures the same 50
// s stretch.
BENCHMARK(BM_Level2Frame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Builds the yard as scene text, checks that it parses, then loads it through a file. It needs at
// least one car, since the End object is appended with a leading comma.
void BM_MoverYard(benchmark::State& state) {
  Setup();
  int n = static_cast<int>(state.range(0));
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) {
    std::string x = std::to_string(i * 3);
    if (i) s += ",";
    // Car 7 sits at x = 21 and lists its own renderer, "/Car7:MeshRenderer", as its alarm lamp, so
    // each car blinks only itself.
    s += R"({"name": "Car)" + std::to_string(i) + R"(", "position": [)" + x + R"(, 0, 0], "components": [
      {"type": "MeshRenderer", "mesh": "car_0"},
      {"type": "FrontBackMove", "FrontBack": true, "speed": 3, "Ltime": 2, "Rtime": 2, "left": true, "case1": 1},
      {"type": "MoverRotator", "isRotate": true, "rotateSpeed": 2, "RotationDir": "Up",
       "isMovable": true, "moveSpeed": 1, "endPos": "/End"},
      {"type": "CollisionItemCar", "AlarmDelay": 0.5, "AlarmLights": ["/Car)" +
         std::to_string(i) + R"(:MeshRenderer"]}]})";
  }
  s += R"(, {"name": "End", "position": [0, 0, 20]}]})";
  std::string err;
  auto staged = SceneFile::BuildFromText(s, "yard", err);
  if (!staged) {
    state.SkipWithError(("yard did not build: " + err).c_str());
    return;
  }
  // The process id keeps two benchmark runs at the same time from overwriting each other's scene.
  std::string path = "/tmp/ts_lineside_yard_" + std::to_string(::getpid()) + ".json";
  {
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(s.c_str(), f);
    std::fclose(f);
  }
  if (!World::Get().LoadSceneNow(path, &err)) {
    state.SkipWithError(("yard did not load: " + err).c_str());
    return;
  }
  std::remove(path.c_str());
  for (int i = 0; i < 60 * 5; ++i) Runner::Frame(1.0f / 60);
  Measure(state);
  World::Get().Reset();
}
BENCHMARK(BM_MoverYard)->Arg(200)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
