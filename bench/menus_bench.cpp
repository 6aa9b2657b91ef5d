// Steady-state frames of the menu screens as shipped (content scenes): the
// main menu, the garage at rest, and the garage while the player drags the
// camera. Reports heap allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "menus/TrainSelectionHandler.h"
#include "platform/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/runner/Runner.h"
#include "platform/scene/SceneFile.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"

namespace ts {
namespace {

// Starts from a clean world, input state and preference store, so one benchmark cannot leak into
// the next. A scene that fails to load aborts the whole run.
void Open(const char* scene) {
  World::Get().Reset();
  Input::Reset();
  Prefs::Install(PrefsStore::OpenInMemory());
  // Set before the load, so components that read these keys as the scene starts find them present.
  Prefs::SetInt("privacy", 1);
  Prefs::SetInt("RateDone", 1);
  SceneFile::SetContentDir(build::ContentDir());
  SceneFile::Install();
  UiSystem::Get();
  Tweens::Get();
  std::string err;
  if (!World::Get().LoadSceneNow(scene, &err)) std::abort();
  for (int i = 0; i < 120; ++i) Runner::Frame(1.0f / 60.0f);  // starts, blinks, glides settle
}

// Ends by resetting the world, so callers must not touch scene objects afterwards.
void Measure(benchmark::State& state, bool drag) {
  size_t frames = 0;
  size_t before = bench::AllocationCount();
  float x = 500;
  for (auto _ : state) {
    if (drag) {
      // The finger goes 502, 504 and so on up to 702, then jumps back to 500, so the drag never
      // runs off the screen.
      x = x > 700 ? 500 : x + 2;
      Input::FeedTouch(1, TouchPhase::Moved, {x, 360});
    }
    Runner::Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  World::Get().Reset();
}

void BM_MainMenuFrame(benchmark::State& state) {
  Open("Menu");
  Measure(state, false);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_GarageFrame(benchmark::State& state) {
  Open("TrainSelection");
  Measure(state, false);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

void BM_GarageFrameWhileDragging(benchmark::State& state) {
  Open("TrainSelection");
  TrainSelectionHandler::Instance()->enableCameraTouched();
  // Same finger id and position that Measure() carries on from. The frame after it lets the press
  // be handled before the first move arrives.
  Input::FeedTouch(1, TouchPhase::Began, {500, 360});
  Runner::Frame(1.0f / 60.0f);
  Measure(state, true);
}
BENCHMARK(BM_GarageFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
