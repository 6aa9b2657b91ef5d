// Every driving level in the chase view, in a hidden 1280x720 window: the
// time from asking for the level to its first drawn frame (the loading
// screen's scene request), then the median and 99th-percentile frame while
// the train runs at half throttle, with draw calls and triangles. The
// rule that matters: no level renders more than 20% slower than Level2.
// Needs a display (Xvfb + llvmpipe is fine); without one every case is skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

struct Screen1280 {
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<SceneRenderer> scene;
  std::string why;

  Screen1280() {
    render::WindowDesc d;
    d.title = "levels bench";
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
  }

  void Frame() {
    Runner::Frame(1.0f / 60);
    scene->Draw(window->width(), window->height());
    window->Swap();
  }
};

Screen1280& TheScreen() {
  static Screen1280 s;
  return s;
}

void BM_LevelFrame(benchmark::State& st) {
  Screen1280& s = TheScreen();
  if (!s.scene) {
    st.SkipWithError(("no display, not measured: " + s.why).c_str());
    return;
  }
  const std::string level = "Level" + std::to_string(st.range(0));
  const auto t0 = Clock::now();
  std::string why;
  if (!World::Get().LoadSceneNow(level, &why)) {
    st.SkipWithError((level + ": " + why).c_str());
    return;
  }
  s.Frame();
  const double loadMs = Ms(Clock::now() - t0);
  LevelManager::instance->LevelTime = 1000000;
  TrainController::instance->scrollbar->SetValue(0.5f);
  for (int i = 0; i < 60 * 15; ++i) s.Frame();  // out of the start and up to speed

  std::vector<double> times;
  times.reserve(static_cast<size_t>(st.max_iterations));
  long drawCalls = 0, triangles = 0;
  for (auto _ : st) {
    const auto f0 = Clock::now();
    s.Frame();
    times.push_back(Ms(Clock::now() - f0));
    drawCalls += s.scene->stats().drawCalls;
    triangles += s.scene->stats().triangles;
  }
  const double n = static_cast<double>(times.size());
  std::sort(times.begin(), times.end());
  st.counters["load_ms"] = loadMs;
  st.counters["median_ms"] = times[times.size() / 2];
  st.counters["p99_ms"] = times[std::min(times.size() - 1, static_cast<size_t>(n * 0.99))];
  st.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  st.counters["triangles"] = static_cast<double>(triangles) / n;
  st.SetLabel(level);
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 16)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
