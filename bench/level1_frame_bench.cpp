// What a player's machine does for Level1: the whole frame (game update and
// the scene renderer's draw of meshes, scenery and widgets) in a hidden
// 1280x720 window, for each camera view while the train cruises. Counters:
// median and 99th-percentile frame time, draw calls, heap allocations per
// frame, start-up to the first frame and resident memory. Needs a display
// (Xvfb + llvmpipe is fine); without one every case is skipped with the reason.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "core/GameEnums.h"
#include "driving/LevelManager.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "platform/boot/Boot.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/runner/Runner.h"
#include "platform/scene/SceneFile.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"

namespace ts {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Resident set in MiB, from the kernel's own account.
double ResidentMiB() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    in.ignore(4096, '\n');
  }
  return -1;
}

struct Game {
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<SceneRenderer> scene;
  std::string why;
  double startupMs = 0;

  Game() {
    const auto t0 = Clock::now();
    render::WindowDesc d;
    d.title = "level1 bench";
    d.hidden = true;
    d.vsync = false;
    window = render::Window::Create(d, &why);
    if (!window) return;
    renderer = render::Renderer::Create(&why);
    if (!renderer) return;
    World::Get().Reset();
    Prefs::Install(PrefsStore::OpenInMemory());
    BootEngine();
    GameEnums::ResetGlobals();
    Screen::width = window->width();
    Screen::height = window->height();
    scene = std::make_unique<SceneRenderer>(*renderer);
    if (!World::Get().LoadSceneNow("Level1", &why)) {
      scene.reset();
      return;
    }
    Frame();
    startupMs = Ms(Clock::now() - t0);
    // Long enough for any run; half throttle stays on the main line.
    LevelManager::instance->LevelTime = 1000000;
    TrainController::instance->scrollbar->SetValue(0.5f);
    for (int i = 0; i < 60 * 20; ++i) Frame();  // up to cruising speed, every mesh uploaded
  }

  bool ready() const { return scene != nullptr; }

  // Returns the update's share of the frame, in ms.
  double Frame() {
    const auto t0 = Clock::now();
    Runner::Frame(1.0f / 60);
    const auto t1 = Clock::now();
    scene->Draw(window->width(), window->height());
    window->Swap();
    return Ms(t1 - t0);
  }
};

Game& TheGame() {
  static Game g;
  return g;
}

void BM_Level1Frame(benchmark::State& st) {
  Game& g = TheGame();
  if (!g.ready()) {
    st.SkipWithError(("no display or no level, not measured: " + g.why).c_str());
    return;
  }
  const int mode = static_cast<int>(st.range(0));
  TrainController& tc = *TrainController::instance;
  while (tc.camCount != mode) tc.CameraCheck();
  for (int i = 0; i < 30; ++i) g.Frame();  // the camera glides to its anchor

  std::vector<double> times, updates;
  times.reserve(static_cast<size_t>(st.max_iterations));
  updates.reserve(static_cast<size_t>(st.max_iterations));
  long drawCalls = 0, triangles = 0;
  const size_t allocsBefore = bench::AllocationCount();
  for (auto _ : st) {
    const auto t0 = Clock::now();
    updates.push_back(g.Frame());
    times.push_back(Ms(Clock::now() - t0));
    drawCalls += g.scene->stats().drawCalls;
    triangles += g.scene->stats().triangles;
  }
  const size_t allocs = bench::AllocationCount() - allocsBefore;
  const double n = static_cast<double>(times.size());
  std::sort(times.begin(), times.end());
  std::sort(updates.begin(), updates.end());
  st.counters["update_median_ms"] = updates[updates.size() / 2];
  st.counters["median_ms"] = times[times.size() / 2];
  st.counters["p99_ms"] = times[std::min(times.size() - 1, static_cast<size_t>(n * 0.99))];
  st.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  st.counters["triangles"] = static_cast<double>(triangles) / n;
  st.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  st.counters["startup_ms"] = g.startupMs;
  st.counters["rss_MiB"] = ResidentMiB();
  st.counters["mesh_MiB"] = static_cast<double>(g.renderer->meshBytes()) / (1024.0 * 1024.0);
  st.counters["speed"] = TrainManager::instance ? TrainManager::instance->speed : -1;
  st.SetLabel(mode == 0 ? "chase" : mode == 1 ? "cab" : mode == 2 ? "side" : "top");
}
// Camera views: 0 chase, 1 cab with the dashboard, 2 side, 3 top.
BENCHMARK(BM_Level1Frame)->DenseRange(0, 3)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
