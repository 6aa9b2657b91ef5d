// Frame cost of the GLES3 renderer: thousands of instanced sleepers and trees,
// blob shadows and a HUD overlay, at the game's default 1280x720. Needs a
// display (Xvfb + llvmpipe is fine); without one each case is skipped with
// the reason.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace ts;
using namespace ts::render;

namespace {

MeshData Box(Vec3 half, Color c) {
  MeshData m;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      const Vec3 centre = Scale(n, half);
      const auto base = static_cast<uint32_t>(m.vertices.size());
      for (auto [du, dv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
        m.vertices.push_back({centre + Scale(u, half) * float(du) + Scale(v, half) * float(dv), n, c});
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  return m;
}

struct Stage {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string why;
  MeshId ground = 0, sleeper = 0, tree = 0, train = 0;

  Stage() {
    WindowDesc d;
    d.title = "render bench";
    d.hidden = true;
    d.vsync = false;
    window = Window::Create(d, &why);
    if (!window) return;
    renderer = Renderer::Create(&why);
    if (!renderer) return;
    MeshData trunk = Box({0.2f, 1.5f, 0.2f}, {0.4f, 0.25f, 0.1f});
    MeshData crown = Box({1.2f, 1.2f, 1.2f}, {0.15f, 0.45f, 0.15f});
    ground = renderer->CreateMesh(Box({400, 0.05f, 2000}, {0.35f, 0.6f, 0.3f}));
    sleeper = renderer->CreateMesh(Box({1.3f, 0.08f, 0.15f}, {0.4f, 0.3f, 0.2f}));
    train = renderer->CreateMesh(Box({1.5f, 2, 8}, {0.85f, 0.15f, 0.1f}));
    tree = renderer->CreateStaticBatch({{&trunk, Mat4::TRS({0, 1.5f, 0}, {}, Vec3::One())},
                                        {&crown, Mat4::TRS({0, 3.5f, 0}, Quat::Euler(0, 45, 0), Vec3::One())}});
  }
};

Stage& TheStage() {
  static Stage s;
  return s;
}

// One frame of a level: `sleepers` copies of one mesh along the track,
// half as many trees beside it, shadows under the trees near the train, a
// second camera and a HUD whose numbers change every frame.
void DrawFrame(Stage& s, int sleepers, int frame, std::string& label) {
  Renderer& r = *s.renderer;
  r.BeginFrame(s.window->width(), s.window->height(), Light{}, Fog{}, Sky{});
  r.DrawMesh(s.ground, Mat4::TRS({0, -0.05f, 0}, {}, Vec3::One()));
  for (int i = 0; i < sleepers; ++i) r.DrawMesh(s.sleeper, Mat4::TRS({0, 0.08f, i * 0.6f}, {}, Vec3::One()));
  for (int i = 0; i < sleepers / 2; ++i) {
    const float z = static_cast<float>(i / 2) * 3.0f + 5;
    const float x = (i % 2 ? 1.0f : -1.0f) * (8 + std::fmod(i * 7.3f, 25.0f));
    r.DrawMesh(s.tree, Mat4::TRS({x, 0, z}, Quat::Euler(0, i * 37.0f, 0), Vec3::One()));
    if (i < 200) r.DrawBlobShadow({x, 0, z}, 1.8f);
  }
  const float trainZ = 25 + static_cast<float>(frame % 100) * 0.2f;
  r.DrawMesh(s.train, Mat4::TRS({0, 2.2f, trainZ}, {}, Vec3::One()));
  r.DrawBlobShadow({0, 0, trainZ}, 5);

  CameraView cam;
  cam.position = {3, 4, trainZ - 25};
  cam.rotation = Quat::Euler(10, -5, 0);
  r.RenderView(cam);
  CameraView inset;
  inset.position = {0, 30, trainZ};
  inset.rotation = Quat::Euler(90, 0, 0);
  inset.vx = 0.72f;
  inset.vy = 0.62f;
  inset.vw = 0.25f;
  inset.vh = 0.33f;
  r.RenderView(inset);

  char buf[48];
  std::snprintf(buf, sizeof buf, "Speed %d km/h", 40 + frame % 60);
  label.assign(buf);
  for (int i = 0; i < 8; ++i)
    r.DrawRect({20.0f + i * 150, 20, 140, 50}, {0, 0, 0, 0.5f}, 0, 1, FillMethod::Horizontal, 12);
  r.DrawRect({1180, 20, 80, 80}, {1, 0.8f, 0.1f, 1}, 0, static_cast<float>(frame % 100) / 100, FillMethod::Radial360,
             40);
  r.DrawText(label, 40, 38, 24, {1, 1, 1, 1});
  static const std::string station = "Station: Kingsbridge", signal = "Next signal 350 m";
  r.DrawText(station, 640, 680, 32, {1, 1, 1, 1}, TextAlign::Center);
  r.DrawText(signal, 1260, 640, 20, {1, 1, 0.7f, 1}, TextAlign::Right);
  r.EndFrame();
}

void BM_Frame(benchmark::State& st) {
  Stage& s = TheStage();
  if (!s.renderer) {
    st.SkipWithError(("no display, renderer not benchmarked: " + s.why).c_str());
    return;
  }
  const int sleepers = static_cast<int>(st.range(0));
  s.renderer->SetQuality(st.range(1) ? Quality::High : Quality::Low);
  std::string label;
  label.reserve(64);
  int frame = 0;
  // Warm up once through every HUD number, so the glyph cache is complete.
  for (int i = 0; i < 100; ++i) DrawFrame(s, sleepers, frame++, label);
  glFinish();
  size_t allocs = 0;
  for (auto _ : st) {
    const size_t before = ts::bench::AllocationCount();
    DrawFrame(s, sleepers, frame++, label);
    glFinish();  // include the rasteriser's time, not just submission
    allocs += ts::bench::AllocationCount() - before;
  }
  const FrameStats fs = s.renderer->stats();
  st.counters["drawCalls"] = fs.drawCalls;
  st.counters["triangles"] = fs.triangles;
  st.counters["instances"] = sleepers + sleepers / 2 + 2;
  st.counters["allocs/frame"] =
      static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(st.iterations(), 1));
}
BENCHMARK(BM_Frame)
    ->ArgNames({"sleepers", "high"})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({4000, 0})
    ->Unit(benchmark::kMillisecond);

// Text layout against the glyph cache, as the HUD does for every label.
void BM_MeasureText(benchmark::State& st) {
  Stage& s = TheStage();
  if (!s.renderer) {
    st.SkipWithError(("no display, renderer not benchmarked: " + s.why).c_str());
    return;
  }
  static const std::string text = "Next signal 350 m \xE2\x80\x94 Kingsbridge";
  float total = 0;
  for (auto _ : st) benchmark::DoNotOptimize(total += s.renderer->MeasureText(text, 24));
  st.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()) * st.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasureText);

}  // namespace

BENCHMARK_MAIN();
