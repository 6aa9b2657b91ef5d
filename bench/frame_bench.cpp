// What a player's machine does for a driving level: the whole frame (game
// update, the scene renderer's meshes, scenery and widgets, and the present)
// in a hidden window, for each camera view while the train cruises, at 720p
// (or TS_FRAME_SIZE, e.g. 1920x1080). In the same run it measures the floor of the machine: a frame
// that only clears and presents, and one that fills the screen with a single
// textured quad; each view is also reported as a ratio to that quad, which is
// what stays comparable when the shared machine's speed drifts.
//
// It starts as the game does: the loading screen, which loads the level after
// its wait. The frames that first show the level are reported against a median
// frame (first_x_median), and the loading screen's long frames beside them.
//
// The level is TS_FRAME_LEVEL (default Level2, the heaviest: the most draws
// and triangles); TS_FRAME_QUALITY=medium measures Medium quality. Run it
// once as it is and once with LP_NUM_THREADS=2 for a two-core phone's budget
// on llvmpipe. Needs a display (Xvfb is fine);
// without one every case is skipped with the reason.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "AllocCounter.h"
#include "core/GameEnums.h"
#include "driving/CabView.h"
#include "driving/LevelManager.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "lineside/Signals.h"
#include "platform/boot/Boot.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/runner/Runner.h"
#include "platform/store/Prefs.h"
#include "platform/widgets/Widgets.h"

namespace ts {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of the whole process (every raster thread too), in ms: on a
// shared machine it drifts far less than the wall clock, which waits for cores.
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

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

// TS_FRAME_QUALITY=medium draws as the game does below High: Medium detail,
// the 3D view at three quarters of the screen.
bool MediumQuality() {
  const char* q = std::getenv("TS_FRAME_QUALITY");
  return q && std::string(q) == "medium";
}

// TS_FRAME_AUTOSCALE=1 lets the renderer lower its render scale while frames
// run long, as the game's window does: the frames a player gets, not the ones
// at a fixed scale (render_scale says where it settled).
bool AutoScale() {
  const char* a = std::getenv("TS_FRAME_AUTOSCALE");
  return a && std::string(a) == "1";
}

std::string LevelName() {
  const char* l = std::getenv("TS_FRAME_LEVEL");
  return l && *l ? l : "Level2";
}

struct Percentiles {
  double median = 0, p99 = 0;
};
Percentiles Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return {v[n / 2], v[std::min(n - 1, static_cast<size_t>(static_cast<double>(n) * 0.99))]};
}

struct Game {
  int w, h;
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<SceneRenderer> scene;
  render::TextureId picture = 0;
  std::string why;
  double startupMs = 0;     // window, renderer and the loading screen's first frame
  double levelFrameMs[3] = {};  // the level's first frames: the one its load shows, then the next two
  double loadingSecondMs = 0;    // the loading screen's second frame (the shader warm-up)
  double loadingMaxMs = 0;       // the loading screen's longest frame after that
  int loadingFrames = 0;         // the loading screen's frames, the one that swaps the level in included
  double loadingMs = 0;          // and their time
  bool level = false;

  // standing: the train waits at the start instead of cruising (first shows).
  Game(int width, int height, bool standing = false) : w(width), h(height) {
    const auto t0 = Clock::now();
    render::WindowDesc d;
    d.title = "frame bench";
    d.width = w;
    d.height = h;
    d.hidden = true;
    d.vsync = false;
    window = render::Window::Create(d, &why);
    if (!window) return;
    renderer = render::Renderer::Create(&why);
    if (!renderer) return;
    if (MediumQuality()) {
      renderer->SetQuality(render::Quality::Medium);
      renderer->SetRenderScale(0.75f);
    }
    if (AutoScale()) renderer->SetAutoRenderScale(true);
    // A picture for the floor's quad, so it samples like the interface does.
    std::vector<uint8_t> px(256 * 256 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 37) >> 3);
    picture = renderer->CreateTexture(256, 256, px.data());
    World::Get().Reset();
    Prefs::Install(PrefsStore::OpenInMemory());
    BootEngine();
    GameEnums::ResetGlobals();
    Screen::width = w;
    Screen::height = h;
    scene = std::make_unique<SceneRenderer>(*renderer);
    // As the game goes: the loading screen, which loads the level after its
    // wait; the frame that first shows the level is timed whole (the load's
    // swap, the new scene's first update and drawing), and so is the next one
    // (the level's Start pass).
    GameEnums::sSceneToBeLoaded = LevelName();
    if (!World::Get().LoadSceneNow("Loading", &why)) return;
    Frame();
    startupMs = Ms(Clock::now() - t0);
    const uint64_t loadingSerial = World::Get().sceneSerial();
    const auto loading0 = Clock::now();
    for (int i = 1; World::Get().sceneSerial() == loadingSerial; ++i) {
      loadingFrames = i;
      if (i > 60 * 30) {
        why = "the loading screen never loaded " + LevelName() + ": " + World::Get().lastLoadError();
        return;
      }
      const auto t1 = Clock::now();
      Runner::Frame(1.0f / 60);
      const bool swapped = World::Get().sceneSerial() != loadingSerial;
      scene->Draw(w, h);
      window->Swap();
      const double ms = Ms(Clock::now() - t1);
      if (swapped) {
        levelFrameMs[0] = ms;
        loadingMs = Ms(Clock::now() - loading0);
      }
      else if (i == 1) loadingSecondMs = ms;  // the shader warm-up
      else loadingMaxMs = std::max(loadingMaxMs, ms);
    }
    for (int i = 1; i < 3; ++i) {
      const auto t1 = Clock::now();
      Frame();
      levelFrameMs[i] = Ms(Clock::now() - t1);
    }
    if (!LevelManager::instance || !TrainController::instance) {
      why = LevelName() + " is not a driving level";
      return;
    }
    // Long enough for any run; half throttle stays on the main line.
    LevelManager::instance->LevelTime = 1000000;
    TrainController::instance->scrollbar->SetValue(standing ? 0.0f : 0.5f);
    for (int i = 0; i < 60 * (standing ? 2 : 8); ++i) Frame();  // up to speed, every mesh uploaded
    level = true;
  }
  ~Game() {
    World::Get().Reset();
    scene.reset();
    renderer.reset();
    window.reset();
  }

  // Returns the update's share of the frame, in ms.
  double Frame() {
    const auto t0 = Clock::now();
    Runner::Frame(1.0f / 60);
    const auto t1 = Clock::now();
    scene->Draw(w, h);
    window->Swap();
    return Ms(t1 - t0);
  }
};

std::unique_ptr<Game> g_game;
std::map<int, double> g_clearMs, g_quadMs;  // the floor's medians, by frame height

Game* TheGame(benchmark::State& st, int w, int h) {
  if (!g_game || g_game->w != w || g_game->h != h) {
    g_game.reset();
    g_game = std::make_unique<Game>(w, h);
  }
  if (!g_game->renderer) {
    st.SkipWithError(("no display, not measured: " + g_game->why).c_str());
    return nullptr;
  }
  return g_game.get();
}

constexpr int kFloorFrames = 300;

// quad = false: clear and present only.
void Floor(benchmark::State& st, int w, int h, bool quad) {
  Game* g = TheGame(st, w, h);
  if (!g) return;
  render::Renderer& r = *g->renderer;
  std::vector<double> times;
  times.reserve(kFloorFrames);
  const double cpu0 = CpuMs();
  for (auto _ : st) {
    const auto t0 = Clock::now();
    r.BeginFrame(w, h, {}, {}, {});
    if (quad) r.DrawRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, {1, 1, 1, 1}, g->picture);
    r.EndFrame();
    g->window->Swap();
    times.push_back(Ms(Clock::now() - t0));
  }
  const Percentiles p = Of(times);
  (quad ? g_quadMs : g_clearMs)[h] = p.median;
  st.counters["cpu_ms"] = (CpuMs() - cpu0) / static_cast<double>(times.size());
  st.counters["median_ms"] = p.median;
  st.counters["p99_ms"] = p.p99;
}

// Camera views: 0 chase, 1 cab with the dashboard, 2 side, 3 top; 4 is the top
// view while the special-effect camera shows the train going by.
void View(benchmark::State& st, int w, int h, int view, int frames) {
  Game* g = TheGame(st, w, h);
  if (!g) return;
  if (!g->level) {
    st.SkipWithError(("no level, not measured: " + g->why).c_str());
    return;
  }
  TrainController& tc = *TrainController::instance;
  const int mode = std::min(view, 3);
  while (tc.camCount != mode) tc.CameraCheck();
  GameObject* effect = LevelManager::instance ? LevelManager::instance->CameraEffect.get() : nullptr;
  if (view == 4) {
    if (!effect) {
      st.SkipWithError((LevelName() + " has no CameraEffect").c_str());
      return;
    }
    effect->SetActive(true);
  }
  for (int i = 0; i < 30; ++i) g->Frame();  // the camera glides to its anchor

  std::vector<double> times, updates;
  times.reserve(static_cast<size_t>(frames));
  updates.reserve(static_cast<size_t>(frames));
  long drawCalls = 0, triangles = 0;
  const size_t allocsBefore = bench::AllocationCount();
  const double cpu0 = CpuMs();
  for (auto _ : st) {
    const auto t0 = Clock::now();
    updates.push_back(g->Frame());
    times.push_back(Ms(Clock::now() - t0));
    drawCalls += g->scene->stats().drawCalls;
    triangles += g->scene->stats().triangles;
  }
  const size_t allocs = bench::AllocationCount() - allocsBefore;
  const double cpu = CpuMs() - cpu0;
  if (effect && view == 4) effect->SetActive(false);
  const double n = static_cast<double>(times.size());
  const Percentiles p = Of(times);
  st.counters["median_ms"] = p.median;
  st.counters["p99_ms"] = p.p99;
  if (g_quadMs.count(h)) st.counters["x_quad"] = p.median / g_quadMs[h];
  if (g_clearMs.count(h)) st.counters["x_clear"] = p.median / g_clearMs[h];
  st.counters["cpu_ms"] = cpu / n;
  st.counters["update_ms"] = Of(updates).median;
  st.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  st.counters["triangles"] = static_cast<double>(triangles) / n;
  st.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  st.counters["startup_ms"] = g->startupMs;
  const double* lf = g->levelFrameMs;
  st.counters["first_frame_ms"] = lf[0];
  st.counters["second_frame_ms"] = lf[1];
  st.counters["third_frame_ms"] = lf[2];
  st.counters["first_x_median"] = std::max({lf[0], lf[1], lf[2]}) / p.median;
  st.counters["loading_f2_ms"] = g->loadingSecondMs;
  st.counters["loading_max_ms"] = g->loadingMaxMs;
  st.counters["loading_frames"] = g->loadingFrames;
  st.counters["loading_ms"] = g->loadingMs;
  st.counters["rss_MiB"] = ResidentMiB();
  st.counters["mesh_MiB"] = static_cast<double>(g->renderer->meshBytes()) / (1024.0 * 1024.0);
  st.counters["texture_MiB"] = static_cast<double>(g->renderer->textureBytes()) / (1024.0 * 1024.0);
  st.counters["target_MiB"] = static_cast<double>(g->renderer->targetBytes()) / (1024.0 * 1024.0);
  st.counters["speed"] = TrainManager::instance ? TrainManager::instance->speed : -1;
  st.counters["render_scale"] = g->renderer->renderScale();
}

// What the level shows only later, each for the first time, in one game of its
// own where the train stands at the start: the frames from the moment it is
// asked for, against the median frame before it. Nothing the level can show
// should be made in those frames (meshes, pictures, glyphs: allocations).
constexpr int kShowFrames = 90;  // from the ask: the cab shows once the camera has glided in
enum class Show { Cab, Signal, Ice, Pause, Reverse, Crash };
std::unique_ptr<Game> g_showGame;

void FirstShow(benchmark::State& st, int w, int h, Show what) {
  if (!g_showGame || g_showGame->w != w || g_showGame->h != h) {
    g_game.reset();  // one window a process
    g_showGame = std::make_unique<Game>(w, h, true);
  }
  Game* g = g_showGame.get();
  if (!g->renderer || !g->level) {
    st.SkipWithError(("not measured: " + g->why).c_str());
    return;
  }
  TrainController& tc = *TrainController::instance;
  auto object = [](const char* path) { return World::Get().FindByPath(path); };
  constexpr int kBefore = 60;
  std::vector<double> before;
  for (int i = 0; i < kBefore; ++i) {
    const auto t0 = Clock::now();
    g->Frame();
    before.push_back(Ms(Clock::now() - t0));
  }
  const size_t meshes0 = g->renderer->meshBytes(), textures0 = g->renderer->textureBytes();
  const size_t allocs0 = bench::AllocationCount();
  // What shows, and how it is asked for (as the game asks).
  GameObject* shown = nullptr;
  switch (what) {
    case Show::Cab:
      while (tc.camCount != 1) tc.CameraCheck();
      if (auto* cv = TrainManager::instance ? TrainManager::instance->GetComponent<CabView>() : nullptr)
        shown = cv->cab.get();
      break;
    case Show::Signal:
      shown = SignalManager::instance ? SignalManager::instance->Green.get() : nullptr;
      if (shown && !shown->activeSelf()) SignalManager::instance->ShowGreen();
      else shown = nullptr;
      break;
    case Show::Ice:
      shown = object("/Route/Ice/Ice");
      if (shown) shown->SetActive(true);
      break;
    case Show::Pause:
      tc.OnClick("PauseBtn");
      shown = tc.PausePopUp.get();
      break;
    case Show::Reverse:
      if (tc.Rev_DriveBtn) tc.Rev_DriveBtn->isOn = true;
      tc.ToggleGear();
      shown = TrainManager::instance ? TrainManager::instance->RevCam.get() : nullptr;
      break;
    case Show::Crash:
      LevelManager::instance->OnLevelFail();
      TrainManager::instance->BlastEffect(TrainManager::instance->transform().position());
      shown = tc.LF_PopUp.get();
      break;
  }
  if (!shown) {
    st.SkipWithError("nothing to show in this level");
    return;
  }
  std::vector<double> after;
  for (auto _ : st) {
    const auto t0 = Clock::now();
    g->Frame();
    after.push_back(Ms(Clock::now() - t0));
  }
  const double median = Of(before).median;
  const double worst = *std::max_element(after.begin(), after.end());
  st.counters["median_ms"] = median;
  st.counters["worst_ms"] = worst;
  st.counters["worst_x_median"] = worst / median;
  st.counters["shown"] = shown->activeInHierarchy() ? 1 : 0;
  st.counters["allocs"] = static_cast<double>(bench::AllocationCount() - allocs0);
  st.counters["mesh_KiB_made"] = static_cast<double>(g->renderer->meshBytes() - meshes0) / 1024.0;
  st.counters["texture_KiB_made"] = static_cast<double>(g->renderer->textureBytes() - textures0) / 1024.0;
  st.counters["mesh_MiB"] = static_cast<double>(g->renderer->meshBytes()) / (1024.0 * 1024.0);
  st.counters["texture_MiB"] = static_cast<double>(g->renderer->textureBytes()) / (1024.0 * 1024.0);
  st.counters["rss_MiB"] = ResidentMiB();
  if (what == Show::Cab) while (tc.camCount != 0) tc.CameraCheck();
  if (what == Show::Pause) tc.OnClick("pResume");
  if (what == Show::Reverse && tc.Rev_DriveBtn) {
    tc.Rev_DriveBtn->isOn = false;
    tc.ToggleGear();
  }
}

// TS_FRAME_SIZE=1920x1080 measures that size instead of 1280x720 (one size a
// run: a process gets one window).
std::pair<int, int> FrameSize() {
  int w = 1280, h = 720;
  if (const char* s = std::getenv("TS_FRAME_SIZE")) {
    if (std::sscanf(s, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) w = 1280, h = 720;
  }
  return {w, h};
}

void Register() {
  static const char* const kViews[] = {"chase", "cab", "side", "top", "top_effect"};
  {
    const auto [w, h] = FrameSize();
    const std::string at = "/" + std::to_string(w) + "x" + std::to_string(h);
    // Fewer frames at 1080p: each costs twice as much, and 200 still give a p99.
    const int frames = h > 720 ? 200 : 300;
    benchmark::RegisterBenchmark(("Floor/clear" + at).c_str(), [w, h](benchmark::State& st) { Floor(st, w, h, false); })
        ->Iterations(kFloorFrames)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Floor/quad" + at).c_str(), [w, h](benchmark::State& st) { Floor(st, w, h, true); })
        ->Iterations(kFloorFrames)
        ->Unit(benchmark::kMillisecond);
    for (int v = 0; v < 5; ++v)
      benchmark::RegisterBenchmark((std::string("Frame/") + kViews[v] + at).c_str(),
                                   [w, h, v, frames](benchmark::State& st) { View(st, w, h, v, frames); })
          ->Iterations(frames)
          ->Unit(benchmark::kMillisecond);
    static const std::pair<const char*, Show> kShows[] = {{"cab", Show::Cab},     {"signal", Show::Signal},
                                                          {"ice", Show::Ice},     {"pause", Show::Pause},
                                                          {"reverse", Show::Reverse}, {"crash", Show::Crash}};
    for (const auto& [name, what] : kShows)
      benchmark::RegisterBenchmark((std::string("FirstShow/") + name + at).c_str(),
                                   [w, h, what = what](benchmark::State& st) { FirstShow(st, w, h, what); })
          ->Iterations(kShowFrames)
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
  ts::Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ts::g_game.reset();
  ts::g_showGame.reset();
  return 0;
}
