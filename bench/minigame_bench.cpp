// Frame cost of the busiest paper-train board (board 10: twelve trains on
// four lines, two switches, three signals), played through its solution so
// trains keep moving: the game update alone (headless), and the whole frame
// rendered at 1280x720 in a hidden window (needs a display; Xvfb is fine).
// Heap allocations are counted per frame, split into frames in which a train
// was spawned (which builds a train; its cars start and find their track in
// the next two frames), frames with a tap or an arrival, and all the others.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AllocCounter.h"
#include "core/GameEnums.h"
#include "minigame/PaperTrainRules.h"
#include "minigame/Switches.h"
#include "platform/boot/Boot.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/runner/Runner.h"
#include "platform/store/Prefs.h"

namespace ts {
namespace {

// Board 10's solving taps (game time, object), as its runner script plays them.
const std::vector<std::pair<double, const char*>> kTaps = {
    {1, "/Board/SwitchLower"},           {8.2, "/Board/SignalLower/Signal"},  {12, "/Board/SignalNorth/Signal"},
    {16.5, "/Board/SignalLower/Signal"}, {20, "/Board/SignalNorth/Signal"},   {21.5, "/Board/SignalNorth/Signal"},
    {33, "/Board/SignalNorth/Signal"},   {34.5, "/Board/SignalNorth/Signal"}, {44, "/Board/SignalNorth/Signal"}};

struct Board {
  size_t next = 0;
  bool Load(std::string& why) {
    World::Get().Reset();
    Prefs::Install(PrefsStore::OpenInMemory());
    BootEngine();
    GameEnums::ResetGlobals();
    next = 0;
    return World::Get().LoadSceneNow("Level10_PaperTrain", &why);
  }
  // Taps due by now, straight on the tapped components (what a touch reaches); true if any.
  bool Play() {
    const size_t was = next;
    while (next < kTaps.size() && Time::time >= kTaps[next].first) {
      if (GameObject* o = World::Get().FindByPath(kTaps[next].second))
        for (auto& c : o->components()) c->OnTap();
      ++next;
    }
    return next != was;
  }
};

struct Counts {
  int settling = 0;  // frames left in which a new train's components start and find their track
  size_t frames = 0, spawnFrames = 0, allocs = 0, spawnAllocs = 0, eventFrames = 0, eventAllocs = 0;
  void Report(benchmark::State& st) const {
    st.counters["event_frames"] = static_cast<double>(eventFrames);
    st.counters["allocs_in_event_frames"] = static_cast<double>(eventAllocs);
    st.counters["allocs_per_steady_frame"] =
        frames > spawnFrames + eventFrames
            ? static_cast<double>(allocs) / static_cast<double>(frames - spawnFrames - eventFrames)
            : 0;
    st.counters["spawn_frames"] = static_cast<double>(spawnFrames);
    st.counters["allocs_per_spawn_frame"] =
        spawnFrames ? static_cast<double>(spawnAllocs) / static_cast<double>(spawnFrames) : 0;
  }
};

template <class F>
void Step(Board& b, Counts& c, F&& frame) {
  const bool tapped = b.Play();
  const int spawnedBefore = LevelManagerPaperTrain::instance ? LevelManagerPaperTrain::instance->train_count : 0;
  const int arrivedBefore =
      LevelManagerPaperTrain::instance ? LevelManagerPaperTrain::instance->Train_reached_count : 0;
  const size_t before = bench::AllocationCount();
  frame();
  const size_t made = bench::AllocationCount() - before;
  const int spawnedAfter = LevelManagerPaperTrain::instance ? LevelManagerPaperTrain::instance->train_count : 0;
  const int arrivedAfter = LevelManagerPaperTrain::instance ? LevelManagerPaperTrain::instance->Train_reached_count : 0;
  ++c.frames;
  if (spawnedAfter != spawnedBefore) c.settling = 3;
  if (c.settling > 0) {
    --c.settling;
    ++c.spawnFrames;
    c.spawnAllocs += made;
  } else if (tapped || arrivedAfter != arrivedBefore) {
    // A tap or an arrival (the store writes its counters) is an event, like a spawn.
    ++c.eventFrames;
    c.eventAllocs += made;
  } else {
    c.allocs += made;
  }
}

// One iteration = one frame; 50 s of play is 3000 frames, from the first train to the twelfth arrival.
void BM_Board10Update(benchmark::State& st) {
  Board b;
  std::string why;
  if (!b.Load(why)) {
    st.SkipWithError(("board 10 did not load: " + why).c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) Runner::Frame(1.0f / 60);  // every mesh and clip warmed up
  Counts c;
  for (auto _ : st) Step(b, c, [] { Runner::Frame(1.0f / 60); });
  c.Report(st);
  st.counters["arrived"] =
      LevelManagerPaperTrain::instance ? LevelManagerPaperTrain::instance->Train_reached_count : -1;
  World::Get().Reset();
}
BENCHMARK(BM_Board10Update)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_Board10Rendered720p(benchmark::State& st) {
  std::string why;
  render::WindowDesc d;
  d.title = "paper train bench";
  d.width = 1280;
  d.height = 720;
  d.hidden = true;
  d.vsync = false;
  auto window = render::Window::Create(d, &why);
  std::unique_ptr<render::Renderer> renderer = window ? render::Renderer::Create(&why) : nullptr;
  if (!renderer) {
    st.SkipWithError(("no display, not measured: " + why).c_str());
    return;
  }
  Board b;
  if (!b.Load(why)) {
    st.SkipWithError(("board 10 did not load: " + why).c_str());
    return;
  }
  Screen::width = 1280;
  Screen::height = 720;
  auto scene = std::make_unique<SceneRenderer>(*renderer);
  auto frame = [&] {
    Runner::Frame(1.0f / 60);
    scene->Draw(1280, 720);
    window->Swap();
  };
  for (int i = 0; i < 30; ++i) frame();
  Counts c;
  for (auto _ : st) Step(b, c, frame);
  c.Report(st);
  World::Get().Reset();
  scene.reset();
  renderer.reset();
  window.reset();
}
BENCHMARK(BM_Board10Rendered720p)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
