#include <unistd.h>
// Draws real frames into a hidden window (Xvfb + llvmpipe in CI) and checks
// pixels read back through SaveScreenshot. Skipped when there is no display.
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/render/PngIo.h"
#include "support/AllocWatch.h"
#include "platform/render/Window.h"

namespace ts::render {
namespace {

constexpr int kW = 320, kH = 240;

struct Rgb {
  int r, g, b;
};

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  // y counts from the bottom, like the renderer.
  Rgb At(int x, int y) const {
    const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

::testing::AssertionResult Near(Rgb got, Color want, int tol = 3) {
  const int r = static_cast<int>(want.r * 255 + 0.5f), g = static_cast<int>(want.g * 255 + 0.5f),
            b = static_cast<int>(want.b * 255 + 0.5f);
  if (std::abs(got.r - r) <= tol && std::abs(got.g - g) <= tol && std::abs(got.b - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") is not (" << r << ","
                                       << g << "," << b << ")";
}

// Axis-aligned box centred on the origin, one colour, outward normals, each face
// clockwise seen from outside as the renderer expects.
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
      if (Dot(Cross(u, v), n) > 0)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      else m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  return m;
}

// Lit by ambient only, so a surface shows exactly its colour times the tint.
Light Flat() {
  Light l;
  l.color = {0, 0, 0};
  l.ambient = {1, 1, 1};
  return l;
}
Fog NoFog() {
  Fog f;
  f.start = 5000;
  f.end = 6000;
  return f;
}
Sky Plain(Color c) { return Sky{c, c}; }

class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) {
      skipWhy_ = "no DISPLAY; start Xvfb to run rendering tests";
      return;
    }
    std::string err;
    WindowDesc d;
    d.title = "render tests";
    d.width = kW;
    d.height = kH;
    d.hidden = true;
    window_ = Window::Create(d, &err).release();
    if (!window_) {
      skipWhy_ = err;
      return;
    }
    renderer_ = Renderer::Create(&err).release();
    if (!renderer_) skipWhy_ = err;
  }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << skipWhy_;
    r().SetQuality(Quality::High);
    r().SetRenderScale(1);
    r().SetAutoRenderScale(false);
    r().KeepFrames(false);
  }

  static Renderer& r() { return *renderer_; }

  static Image Capture() {
    const std::string path = ::testing::TempDir() + "ts_render_capture_" + std::to_string(::getpid()) + ".png";
    std::string err;
    Image img;
    EXPECT_TRUE(r().SaveScreenshot(path, &err)) << err;
    EXPECT_TRUE(ReadPng(path, &img.w, &img.h, &img.px, &err)) << err;
    std::remove(path.c_str());
    return img;
  }

  // Camera 5 m behind the origin looking along +z.
  static CameraView Front() {
    CameraView v;
    v.position = {0, 0, -5};
    return v;
  }

  static inline Window* window_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
  static inline std::string skipWhy_;
};

TEST_F(RendererTest, BoxInFrontShowsItsColourUnderTheSky) {
  const Color red{0.9f, 0.1f, 0.2f}, sky{0.2f, 0.5f, 0.9f};
  MeshId box = r().CreateMesh(Box({1, 1, 1}, red));
  ASSERT_NE(box, 0u) << r().lastError();
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain(sky));
  r().DrawMesh(box, Mat4::Identity());
  r().RenderView(Front());
  r().EndFrame();
  Image img = Capture();
  ASSERT_EQ(img.w, kW);
  ASSERT_EQ(img.h, kH);
  EXPECT_TRUE(Near(img.At(kW / 2, kH / 2), red));
  EXPECT_TRUE(Near(img.At(kW / 2, kH - 1), sky));
  EXPECT_TRUE(Near(img.At(2, 2), sky));
  r().DestroyMesh(box);
}

// Back faces are skipped: from inside a closed box the far walls' insides do not
// show. A mirrored copy turns its winding over and must still show its outside.
TEST_F(RendererTest, BackFacesAreSkippedButMirroredCopiesStillShow) {
  const Color red{0.9f, 0.1f, 0.2f}, sky{0.2f, 0.5f, 0.9f};
  MeshId box = r().CreateMesh(Box({1, 1, 1}, red));
  ASSERT_NE(box, 0u) << r().lastError();
  auto frame = [&](const Mat4& model, const CameraView& view) {
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain(sky));
    r().DrawMesh(box, model);
    r().RenderView(view);
    r().EndFrame();
    return Capture().At(kW / 2, kH / 2);
  };
  CameraView inside;
  inside.position = {0, 0, 0};
  EXPECT_TRUE(Near(frame(Mat4::Identity(), inside), sky));
  EXPECT_TRUE(Near(frame(Mat4::Identity(), Front()), red));
  // Only the face towards the camera, so nothing behind it could stand in for it.
  MeshData wall = Box({1, 1, 1}, red), face;
  for (size_t t = 0; t < wall.indices.size(); t += 3) {
    if (wall.vertices[wall.indices[t]].normal.z > -0.5f) continue;
    for (int k = 0; k < 3; ++k) {
      face.indices.push_back(static_cast<uint32_t>(face.vertices.size()));
      face.vertices.push_back(wall.vertices[wall.indices[t + static_cast<size_t>(k)]]);
    }
  }
  r().DestroyMesh(box);
  box = r().CreateMesh(face);
  ASSERT_NE(box, 0u) << r().lastError();
  EXPECT_TRUE(Near(frame(Mat4::Identity(), Front()), red));
  EXPECT_TRUE(Near(frame(Mat4::TRS({}, Quat::Identity(), {-1, 1, 1}), Front()), red));
  CameraView behind;
  behind.position = {0, 0, 5};
  behind.rotation = Quat::AngleAxis(180, Vec3::Up());
  EXPECT_TRUE(Near(frame(Mat4::Identity(), behind), sky));
  r().DestroyMesh(box);
}

// A mesh can wear a picture over its colours, laid on each face from the side it
// faces and repeating per metre; taking it off (or destroying the picture) leaves
// the plain colour.
TEST_F(RendererTest, MeshTextureRepeatsOverTheColoursAndCanBeTakenOff) {
  const Color red{0.9f, 0.1f, 0.2f}, sky{0.2f, 0.5f, 0.9f};
  MeshId box = r().CreateMesh(Box({1, 1, 1}, red));
  ASSERT_NE(box, 0u) << r().lastError();
  // Left half white, right half black.
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t v = x < 32 ? 255 : 0;
      uint8_t* p = &px[static_cast<size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  TextureId halves = r().CreateTexture(64, 64, px.data());
  ASSERT_NE(halves, 0u) << r().lastError();
  auto frame = [&] {
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain(sky));
    r().DrawMesh(box, Mat4::Identity());
    r().RenderView(Front());
    r().EndFrame();
    return Capture();
  };
  const int dx = 25;  // a quarter of the face either side of the middle
  Image plain = frame();
  EXPECT_TRUE(Near(plain.At(kW / 2 - dx, kH / 2), red));
  EXPECT_TRUE(Near(plain.At(kW / 2 + dx, kH / 2), red));

  // Half a repeat a metre over a 2 m face: one white and one black half.
  r().SetMeshTexture(box, halves, 0.5f);
  Image textured = frame();
  const Rgb a = textured.At(kW / 2 - dx, kH / 2), b = textured.At(kW / 2 + dx, kH / 2);
  const bool aRed = Near(a, red), bRed = Near(b, red);
  EXPECT_NE(aRed, bRed) << "one half keeps the colour, the other goes dark";
  EXPECT_TRUE(Near(aRed ? b : a, {0, 0, 0}));

  r().SetMeshTexture(box, 0);
  EXPECT_TRUE(Near(frame().At(kW / 2 + dx, kH / 2), red));
  EXPECT_TRUE(Near(frame().At(kW / 2 - dx, kH / 2), red));

  r().SetMeshTexture(box, halves, 0.5f);
  r().DestroyTexture(halves);
  Image after = frame();
  EXPECT_TRUE(Near(after.At(kW / 2 - dx, kH / 2), red));
  EXPECT_TRUE(Near(after.At(kW / 2 + dx, kH / 2), red));

  // Refused with a reason: a texture that is gone, a repeat that is not positive.
  r().SetMeshTexture(box, halves, 1);
  EXPECT_NE(r().lastError().find("no texture"), std::string::npos) << r().lastError();
  TextureId again = r().CreateTexture(64, 64, px.data());
  r().SetMeshTexture(box, again, 0);
  EXPECT_NE(r().lastError().find("repeats per metre"), std::string::npos) << r().lastError();
  EXPECT_TRUE(Near(frame().At(kW / 2 + dx, kH / 2), red));
  r().DestroyTexture(again);
  r().DestroyMesh(box);
}

// Meshes past 65,535 corners keep 32-bit indices: the last part still lands where it should.
TEST_F(RendererTest, MeshesBeyondSixteenBitIndicesDrawTheirLastParts) {
  const Color grey{0.5f, 0.5f, 0.5f}, green{0.1f, 0.8f, 0.3f}, sky{0.2f, 0.5f, 0.9f};
  MeshData big;
  auto append = [&](const MeshData& part, Vec3 at) {
    const auto base = static_cast<uint32_t>(big.vertices.size());
    for (Vertex v : part.vertices) {
      v.pos = v.pos + at;
      big.vertices.push_back(v);
    }
    for (uint32_t i : part.indices) big.indices.push_back(base + i);
  };
  const MeshData filler = Box({0.05f, 0.05f, 0.05f}, grey);
  for (int k = 0; k < 2800; ++k) append(filler, {0, -50.0f - static_cast<float>(k), 0});  // out of view
  append(Box({1, 1, 1}, green), {0, 0, 0});
  ASSERT_GT(big.vertices.size(), 65535u);
  MeshId id = r().CreateMesh(big);
  ASSERT_NE(id, 0u) << r().lastError();
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain(sky));
  r().DrawMesh(id, Mat4::Identity());
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_TRUE(Near(Capture().At(kW / 2, kH / 2), green));
  r().DestroyMesh(id);
}

TEST_F(RendererTest, TintMultipliesAndLightFollowsTheNormals) {
  MeshId box = r().CreateMesh(Box({1, 1, 1}, {1, 1, 1}));
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawMesh(box, Mat4::Identity(), {0.5f, 0.25f, 1});
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_TRUE(Near(Capture().At(kW / 2, kH / 2), {0.5f, 0.25f, 1}));

  // Light straight at the face we see: full light plus ambient. A face seen
  // edge-on to the light gets ambient only. The box is squashed and turned so
  // normals must survive a non-uniform scale.
  Light l;
  l.direction = {0, 0, 1};
  l.color = {0.6f, 0.6f, 0.6f};
  l.ambient = {0.2f, 0.2f, 0.2f};
  const Mat4 squashed = Mat4::TRS({}, Quat::AngleAxis(30, Vec3::Forward()), {3, 0.5f, 1});
  r().BeginFrame(kW, kH, l, NoFog(), Plain({0, 0, 0}));
  r().DrawMesh(box, squashed);
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_TRUE(Near(Capture().At(kW / 2, kH / 2), {0.8f, 0.8f, 0.8f}));

  l.direction = {1, 0, 0};
  r().BeginFrame(kW, kH, l, NoFog(), Plain({0, 0, 0}));
  r().DrawMesh(box, squashed);
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_TRUE(Near(Capture().At(kW / 2, kH / 2), {0.2f, 0.2f, 0.2f}));
  r().DestroyMesh(box);
}

TEST_F(RendererTest, SkyBlendsFromHorizonToTop) {
  const Sky sky{{0.1f, 0.2f, 0.9f}, {0.9f, 0.9f, 0.8f}};
  r().BeginFrame(kW, kH, Flat(), NoFog(), sky);
  r().RenderView(Front());  // looking level: the horizon is the middle row
  r().EndFrame();
  Image img = Capture();
  EXPECT_TRUE(Near(img.At(kW / 2, kH / 2 - 2), sky.horizon, 3));  // just below the horizon
  EXPECT_TRUE(Near(img.At(kW / 2, 10), sky.horizon, 3));
  const Rgb top = img.At(kW / 2, kH - 1), mid = img.At(kW / 2, kH * 3 / 4);
  EXPECT_LT(top.r, mid.r);
  EXPECT_LT(mid.r, 0.9f * 255 - 10);
  EXPECT_GT(top.b, mid.b);
}

// The sky is drawn only where the camera's rays may rise; the rest of a
// clearing view is its horizon colour from the clear. Every pixel matches the
// sky worked out for its own ray, whichever way the camera looks or leans, in
// an inset as on the whole screen, at both sky qualities.
TEST_F(RendererTest, SkyShowsTheSameEverywhereWhereverTheHorizonFalls) {
  const Sky sky{{0.1f, 0.2f, 0.9f}, {0.9f, 0.85f, 0.7f}};
  struct Case {
    const char* name;
    Quat rotation;
    float vx, vy, vw, vh;
    Quality quality;
  } cases[] = {
      {"level", Quat{}, 0, 0, 1, 1, Quality::High},
      {"looking up", Quat::AngleAxis(-25, {1, 0, 0}), 0, 0, 1, 1, Quality::High},
      {"looking down past the horizon", Quat::AngleAxis(60, {1, 0, 0}), 0, 0, 1, 1, Quality::High},
      {"leaning", Quat::AngleAxis(35, {0, 0, 1}) * Quat::AngleAxis(-10, {1, 0, 0}), 0, 0, 1, 1, Quality::High},
      {"an inset, looking down a little", Quat::AngleAxis(8, {1, 0, 0}), 0.5f, 0.4f, 0.45f, 0.5f, Quality::High},
      {"low quality, leaning", Quat::AngleAxis(-20, {0, 0, 1}), 0, 0, 1, 1, Quality::Low},
  };
  for (const Case& c : cases) {
    r().SetQuality(c.quality);
    r().BeginFrame(kW, kH, Flat(), NoFog(), sky);
    CameraView v = Front();
    v.rotation = c.rotation;
    v.vx = c.vx, v.vy = c.vy, v.vw = c.vw, v.vh = c.vh;
    r().RenderView(v);
    r().EndFrame();
    const Image img = Capture();
    const int x0 = static_cast<int>(std::lround(c.vx * kW)), y0 = static_cast<int>(std::lround(c.vy * kH));
    const int w = static_cast<int>(std::lround((c.vx + c.vw) * kW)) - x0;
    const int h = static_cast<int>(std::lround((c.vy + c.vh) * kH)) - y0;
    const Mat4 inv = (Mat4::Perspective(v.fovY, static_cast<float>(w) / static_cast<float>(h), v.nearZ, v.farZ) *
                      Mat4::View(Vec3{}, c.rotation))
                         .Inverse();
    int worst = 0, risen = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const float nx = (static_cast<float>(x - x0) + 0.5f) / static_cast<float>(w) * 2 - 1;
        const float ny = (static_cast<float>(y - y0) + 0.5f) / static_cast<float>(h) * 2 - 1;
        float ray[4];
        for (int k = 0; k < 4; ++k) ray[k] = inv.m[k] * nx + inv.m[4 + k] * ny + inv.m[8 + k] + inv.m[12 + k];
        float t = std::clamp(ray[1] * (ray[3] < 0 ? -1.0f : 1.0f) / std::hypot(ray[0], ray[1], ray[2]), 0.0f, 1.0f);
        risen += t > 0.05f;
        if (c.quality != Quality::Low) t = std::sqrt(t);
        const Rgb got = img.At(x, y);
        const float want[3] = {sky.horizon.r + (sky.top.r - sky.horizon.r) * t,
                               sky.horizon.g + (sky.top.g - sky.horizon.g) * t,
                               sky.horizon.b + (sky.top.b - sky.horizon.b) * t};
        const int g[3] = {got.r, got.g, got.b};
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(g[k] - static_cast<int>(want[k] * 255 + 0.5f)));
      }
    EXPECT_LE(worst, 3) << c.name;
    if (std::string(c.name) != "looking down past the horizon") {
      EXPECT_GT(risen, w * h / 10) << c.name;
    }
  }
  r().SetQuality(Quality::High);
}

TEST_F(RendererTest, FogHidesFarThings) {
  const Color fogColor{0.7f, 0.3f, 0.7f};
  Fog fog{fogColor, 10, 50};
  MeshId box = r().CreateMesh(Box({1, 1, 1}, {0, 1, 0}));
  auto centreAt = [&](float z) {
    r().BeginFrame(kW, kH, Flat(), fog, Plain({0, 0, 0}));
    // Fog is worked out per corner, as for the game's art: a 4 m wall.
    r().DrawMesh(box, Mat4::TRS({0, 0, z}, Quat::Identity(), {2, 2, 1}));
    r().RenderView(Front());
    r().EndFrame();
    return Capture().At(kW / 2, kH / 2);
  };
  EXPECT_TRUE(Near(centreAt(0), {0, 1, 0}));   // 4 m away: before the fog starts
  EXPECT_TRUE(Near(centreAt(100), fogColor));  // past its end
  const Rgb half = centreAt(25);               // about halfway into the fog
  EXPECT_GT(half.r, 60);
  EXPECT_LT(half.r, 140);
  EXPECT_GT(half.g, 100);
  r().SetQuality(Quality::Low);  // cheaper, but fogs alike
  EXPECT_TRUE(Near(centreAt(100), fogColor));
  r().DestroyMesh(box);
}

TEST_F(RendererTest, SeeThroughMeshesBlendOverWhatIsBehind) {
  MeshId box = r().CreateMesh(Box({1, 1, 1}, {1, 1, 1}));
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawMesh(box, Mat4::TRS({0, 0, -2}, Quat::Identity(), {0.3f, 0.3f, 0.3f}), {0, 0, 1, 0.5f});
  r().DrawMesh(box, Mat4::Identity(), {1, 0, 0, 1});  // queued after, drawn before
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_TRUE(Near(Capture().At(kW / 2, kH / 2), {0.5f, 0, 0.5f}));
  r().DestroyMesh(box);
}

TEST_F(RendererTest, InsetViewDrawsOnlyInsideItsRectangle) {
  const Color red{1, 0, 0}, sky{0, 0.4f, 0.8f};
  MeshId box = r().CreateMesh(Box({1, 1, 1}, red));
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain(sky));
  r().DrawMesh(box, Mat4::TRS({}, Quat::Identity(), {20, 20, 1}));  // fills the main view
  r().RenderView(Front());
  CameraView inset = Front();
  inset.rotation = Quat::AngleAxis(180, Vec3::Up());  // looks away from the box: all sky
  inset.vx = 0.5f;
  inset.vy = 0.25f;
  inset.vw = 0.25f;
  inset.vh = 0.5f;
  r().RenderView(inset);
  // A view without clearing keeps what is under it and draws only its meshes
  // (the small box, seen from right in front in the bottom-left quarter).
  CameraView overlay = Front();
  overlay.position = {0, 0, -30};
  overlay.vx = overlay.vy = 0;
  overlay.vw = overlay.vh = 0.25f;
  overlay.clear = false;
  r().RenderView(overlay);
  r().EndFrame();
  Image img = Capture();
  const int x0 = kW / 2, x1 = kW * 3 / 4, y0 = kH / 4, y1 = kH * 3 / 4;
  for (int y = 0; y < kH; y += 3)
    for (int x = 0; x < kW; x += 3) {
      const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
      ASSERT_TRUE(Near(img.At(x, y), inside ? sky : red)) << x << "," << y;
    }
  EXPECT_TRUE(Near(img.At(2, 2), red));  // the overlay view drew no sky
  // The exact edges.
  EXPECT_TRUE(Near(img.At(x0, y0), sky));
  EXPECT_TRUE(Near(img.At(x0 - 1, y0), red));
  EXPECT_TRUE(Near(img.At(x1 - 1, y1 - 1), sky));
  EXPECT_TRUE(Near(img.At(x1, y1 - 1), red));
  EXPECT_TRUE(Near(img.At(x1 - 1, y1), red));
  r().DestroyMesh(box);
}

TEST_F(RendererTest, ThousandsOfCopiesCostFewDrawCalls) {
  MeshId small = r().CreateMesh(Box({0.1f, 0.1f, 0.1f}, {1, 1, 1}));
  MeshId other = r().CreateMesh(Box({0.2f, 0.05f, 0.2f}, {0, 1, 0}));
  r().BeginFrame(kW, kH, Flat(), NoFog(), Sky{});
  int n = 0;
  for (int z = 0; z < 50; ++z)
    for (int x = 0; x < 100; ++x, ++n)
      r().DrawMesh(small, Mat4::TRS({x * 0.3f - 15, -2, z * 0.5f + 20}, {}, Vec3::One()));
  for (int i = 0; i < 300; ++i) r().DrawMesh(other, Mat4::TRS({i * 0.1f - 15, 1, 30}, {}, Vec3::One()));
  for (int i = 0; i < 200; ++i) r().DrawMesh(small, Mat4::TRS({0, 0, -50.0f - i}, {}, Vec3::One()));  // behind
  r().RenderView(Front());
  r().EndFrame();
  const FrameStats s = r().stats();
  EXPECT_EQ(n, 5000);
  EXPECT_LT(s.drawCalls, 20);
  EXPECT_GE(s.drawCalls, 3);  // sky + two meshes
  // Everything in front is drawn, the 200 behind the camera are culled.
  EXPECT_EQ(s.triangles, 1 + (5000 + 300) * 12);
  r().DestroyMesh(small);
  r().DestroyMesh(other);
}

TEST_F(RendererTest, StaticBatchDrawsAllPartsInOneCall) {
  MeshData a = Box({0.5f, 0.5f, 0.5f}, {1, 0, 0}), b = Box({0.5f, 0.5f, 0.5f}, {0, 0, 1});
  MeshId batch = r().CreateStaticBatch(
      {{&a, Mat4::TRS({-1.5f, 0, 0}, {}, Vec3::One())}, {&b, Mat4::TRS({1.5f, 0, 0}, {}, Vec3::One())}});
  ASSERT_NE(batch, 0u) << r().lastError();
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawMesh(batch, Mat4::Identity());
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_EQ(r().stats().drawCalls, 2);
  Image img = Capture();
  // 1.5 m left/right at 4.5 m away: about 70 pixels off centre.
  EXPECT_TRUE(Near(img.At(kW / 2 - 70, kH / 2), {1, 0, 0}));
  EXPECT_TRUE(Near(img.At(kW / 2 + 70, kH / 2), {0, 0, 1}));
  EXPECT_TRUE(Near(img.At(kW / 2, kH / 2), {0, 0, 0}));
  r().DestroyMesh(batch);
}

TEST_F(RendererTest, BlobShadowDarkensTheGroundUnlessQualityIsLow) {
  MeshId ground = r().CreateMesh(Box({50, 0.01f, 50}, {1, 1, 1}));
  CameraView down;
  down.position = {0, 10, 0};
  down.rotation = Quat::AngleAxis(90, Vec3::Right());  // +z turned to look down
  auto frame = [&](Quality q) {
    r().SetQuality(q);
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
    r().DrawMesh(ground, Mat4::Identity());
    r().DrawBlobShadow({0, 0.01f, 0}, 2);
    r().RenderView(down);
    r().EndFrame();
    return Capture();
  };
  Image high = frame(Quality::High);
  const Rgb centre = high.At(kW / 2, kH / 2), edge = high.At(kW / 2 + 30, kH / 2), away = high.At(10, 10);
  EXPECT_LT(centre.r, 180);            // darkest in the middle
  EXPECT_GT(edge.r, centre.r + 20);    // soft towards the rim
  EXPECT_TRUE(Near(away, {1, 1, 1}));  // untouched outside the disc
  Image low = frame(Quality::Low);
  EXPECT_TRUE(Near(low.At(kW / 2, kH / 2), {1, 1, 1}));
  r().DestroyMesh(ground);
}

TEST_F(RendererTest, RectsFillTheirPixelsWithFillsAndCorners) {
  const Color bg{0, 0, 0}, c{0.2f, 0.8f, 0.4f};
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain(bg));
  r().RenderView(Front());
  r().DrawRect({10, 20, 40, 30}, c);
  r().DrawRect({100, 20, 80, 40}, c, 0, 0.5f, FillMethod::Horizontal);
  r().DrawRect({200, 20, 60, 60}, c, 0, 0.25f, FillMethod::Radial360);
  r().DrawRect({10, 120, 80, 80}, c, 0, 1, FillMethod::Horizontal, 30);
  r().DrawRect({150, 120, 40, 40}, {1, 1, 1, 0.5f});  // half see-through over the sky
  r().EndFrame();
  Image img = Capture();
  // Plain rect: pixel-exact edges.
  EXPECT_TRUE(Near(img.At(10, 20), c));
  EXPECT_TRUE(Near(img.At(49, 49), c));
  EXPECT_TRUE(Near(img.At(9, 30), bg));
  EXPECT_TRUE(Near(img.At(50, 30), bg));
  EXPECT_TRUE(Near(img.At(30, 50), bg));
  // Half horizontal fill.
  EXPECT_TRUE(Near(img.At(130, 40), c));
  EXPECT_TRUE(Near(img.At(150, 40), bg));
  // Radial quarter: the top-right quadrant only.
  EXPECT_TRUE(Near(img.At(245, 65), c));
  EXPECT_TRUE(Near(img.At(215, 65), bg));
  EXPECT_TRUE(Near(img.At(245, 35), bg));
  // Rounded corner: corner pixel empty, centre and edge middles filled.
  EXPECT_TRUE(Near(img.At(11, 121), bg));
  EXPECT_TRUE(Near(img.At(50, 160), c));
  EXPECT_TRUE(Near(img.At(11, 160), c));
  EXPECT_TRUE(Near(img.At(50, 121), c));
  // Alpha blends over what is there.
  EXPECT_TRUE(Near(img.At(170, 140), {0.5f, 0.5f, 0.5f}));
}

TEST_F(RendererTest, PicturesKeepTheirOrientation) {
  // 2x2: top-left red, top-right green, bottom-left blue, bottom-right white.
  const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  TextureId tex = r().CreateTexture(2, 2, px);
  ASSERT_NE(tex, 0u) << r().lastError();
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawRect({100, 100, 100, 100}, {1, 1, 1, 1}, tex);
  r().DrawRect({10, 10, 40, 40}, {1, 1, 1, 1}, tex, 1, FillMethod::Horizontal, 0);
  r().EndFrame();
  Image img = Capture();
  EXPECT_TRUE(Near(img.At(110, 190), {1, 0, 0}));
  EXPECT_TRUE(Near(img.At(190, 190), {0, 1, 0}));
  EXPECT_TRUE(Near(img.At(110, 110), {0, 0, 1}));
  EXPECT_TRUE(Near(img.At(190, 110), {1, 1, 1}));
  EXPECT_EQ(r().stats().drawCalls, 1);  // same picture twice: one batch
  r().DestroyTexture(tex);
}

// Drawn at an eighth of its size, a picture of one-pixel red and blue checks
// samples its smaller levels: an even purple. A chain with a missing level would
// leave the texture incomplete (black), a level of the wrong pixels red or blue.
TEST_F(RendererTest, PictureDrawnSmallSamplesItsSmallerLevels) {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
      const bool red = (x + y) % 2 == 0;
      p[0] = red ? 255 : 0, p[1] = 0, p[2] = red ? 0 : 255, p[3] = 255;
    }
  TextureId tex = r().CreateTexture(64, 64, px.data());
  ASSERT_NE(tex, 0u) << r().lastError();
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 1, 0}));
  r().DrawRect({100, 100, 8, 8}, {1, 1, 1, 1}, tex);
  r().EndFrame();
  Image img = Capture();
  for (auto [x, y] : {std::pair{101, 101}, {104, 104}, {106, 102}}) {
    SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
    EXPECT_TRUE(Near(img.At(x, y), {0.5f, 0, 0.5f}, 8));
  }
  r().DestroyTexture(tex);
}

TEST_F(RendererTest, TextLandsInsideItsBox) {
  const float size = 32;
  const std::string s = "Trackside 42";
  const float w = r().MeasureText(s, size);
  ASSERT_GT(w, size * 4) << "no font? " << r().lastError();
  EXPECT_NEAR(r().MeasureText(s, size * 2), w * 2, w * 0.1f);
  EXPECT_GT(r().MeasureText(s + "!!", size), w);

  struct Case {
    TextAlign align;
    float x;  // anchor
    float left;
  } cases[] = {{TextAlign::Left, 20, 20}, {TextAlign::Center, 160, 160 - w / 2}, {TextAlign::Right, 300, 300 - w}};
  for (const Case& c : cases) {
    const float baseline = 100;
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
    r().DrawText(s, c.x, baseline, size, {1, 1, 1, 1}, c.align);
    r().EndFrame();
    Image img = Capture();
    int lit = 0, minX = kW, maxX = -1, minY = kH, maxY = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (img.At(x, y).r > 128) {
          ++lit;
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    EXPECT_GT(lit, 300) << static_cast<int>(c.align);
    EXPECT_GE(minX, c.left - 2);
    EXPECT_LE(maxX, c.left + w + 2);
    EXPECT_LT(minX, c.left + 6);       // starts at the left edge ("T")
    EXPECT_GT(maxX, c.left + w - 25);  // and reaches the right ("2")
    EXPECT_GE(minY, baseline - 2);     // nothing in this string hangs below the baseline
    EXPECT_LE(maxY, baseline + size);
    EXPECT_GT(maxY, baseline + size * 0.6f);  // capitals are tall
  }
}

TEST_F(RendererTest, GlyphAtlasThatOverflowsRecoversNextFrame) {
  // A few hundred big distinct glyphs cannot share one atlas.
  std::string many;
  for (uint32_t cp = 0x100; cp < 0x500; ++cp) {
    many += static_cast<char>(0xC0 | (cp >> 6));
    many += static_cast<char>(0x80 | (cp & 0x3F));
  }
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawText(many, 0, 100, 128, {1, 1, 1, 1});
  r().EndFrame();
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawText("AB", 50, 60, 120, {1, 1, 1, 1});
  r().EndFrame();
  Image img = Capture();
  int lit = 0;
  for (int y = 60; y < 160; ++y)
    for (int x = 50; x < 200; ++x) lit += img.At(x, y).r > 128;
  EXPECT_GT(lit, 2000);
  EXPECT_TRUE(Near(img.At(40, 30), {0, 0, 0}));
}

// A glyph atlas starts small and doubles as new glyphs arrive; text queued in
// the same frame before the atlas grew still draws its own glyphs, pixel for
// pixel as it does once the atlas is grown.
TEST_F(RendererTest, GlyphAtlasGrowsAndTextQueuedBeforeStillShows) {
  const float size = 90;  // a size no other test here uses: its atlas starts fresh
  const std::string alphabet = "BCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string error = r().lastError();  // whatever an earlier test in this process left
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  const size_t before = r().textureBytes();
  r().DrawText("A", 20, 140, size, {1, 1, 1, 1});
  const size_t oneGlyph = r().textureBytes();
  r().DrawText(alphabet, 20, -400, size, {1, 1, 1, 1});  // below the frame: only fills the atlas
  r().DrawText("W", 160, 140, size, {1, 1, 1, 1});
  r().EndFrame();
  const Image grownMidFrame = Capture();
  EXPECT_GT(oneGlyph, before) << "no atlas was made";
  EXPECT_LE(oneGlyph - before, 256u * 256u) << "an atlas started big for one glyph";
  EXPECT_GT(r().textureBytes(), oneGlyph) << "the atlas did not grow";

  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawText("A", 20, 140, size, {1, 1, 1, 1});
  r().DrawText("W", 160, 140, size, {1, 1, 1, 1});
  r().EndFrame();
  const Image settled = Capture();
  int lit = 0, differ = 0;
  for (int y = 100; y < 240; ++y)
    for (int x = 0; x < kW; ++x) {
      lit += settled.At(x, y).r > 128;
      differ += std::abs(settled.At(x, y).r - grownMidFrame.At(x, y).r) > 2;
    }
  EXPECT_GT(lit, 1500) << "the text is missing";
  EXPECT_EQ(differ, 0) << "text queued before the atlas grew drew other pixels";
  EXPECT_EQ(r().lastError(), error);
}

// Text made ahead (as a loading screen does) draws without the heap, even as
// a counter's digits change to pairs it has not shown yet.
TEST_F(RendererTest, PreparedCountersChangeTheirDigitsWithoutTheHeap) {
  if (!test::AllocWatch::Installed()) GTEST_SKIP() << "needs the sanitizer build (test preset) to watch allocations";
  const float size = 72;  // a size no other test here uses: nothing is remembered for it yet
  r().PrepareText("Coins: 1000\n12:30", size);
  // The last two put digits before a space, which no prepared text did.
  const std::vector<std::string> later = {"Coins: 7", "Coins: 98", "Coins: 4756", "Coins: 31052",
                                          "47:19",    "8:06",      "30 12",       "5 8"};
  // Once with the prepared text alone, so the frame's own buffers have grown.
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  for (size_t i = 0; i < later.size(); ++i) r().DrawText(i < 4 ? "Coins: 1000" : "12:30", 10, 100, size, {1, 1, 1, 1});
  r().EndFrame();
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  int events = 0;
  {
    test::AllocWatch watch;
    for (const std::string& s : later) r().DrawText(s, 10, 100, size, {1, 1, 1, 1});
    events = watch.count();
  }
  r().EndFrame();
  EXPECT_EQ(events, 0) << "drawing the changed counters went to the heap";
}

TEST_F(RendererTest, OverlayDrawsInCallOrderOverTheScene) {
  MeshId box = r().CreateMesh(Box({5, 5, 1}, {1, 0, 0}));
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawMesh(box, Mat4::Identity());
  r().RenderView(Front());
  r().DrawRect({100, 80, 120, 80}, {0, 1, 0, 1});
  r().DrawText("HH", 110, 100, 40, {0, 0, 1, 1});
  r().DrawRect({100, 80, 120, 10}, {1, 1, 1, 1});  // covers the bottom of the letters
  r().EndFrame();
  Image img = Capture();
  int blue = 0, blueUnderBar = 0;
  for (int y = 80; y < 160; ++y)
    for (int x = 100; x < 220; ++x) {
      const Rgb p = img.At(x, y);
      if (p.b > 200 && p.g < 60 && p.r < 60) {
        ++blue;
        if (y < 90) ++blueUnderBar;
      }
    }
  EXPECT_GT(blue, 100);  // the text is over the first rect
  EXPECT_EQ(blueUnderBar, 0);
  EXPECT_TRUE(Near(img.At(105, 85), {1, 1, 1}));
  EXPECT_TRUE(Near(img.At(215, 150), {0, 1, 0}));
  EXPECT_TRUE(Near(img.At(kW / 2, 60), {1, 0, 0}));  // the scene below the overlay
  r().DestroyMesh(box);
}

// Plain, see-through, picture, rounded and text shapes each take their own
// shader and only the see-through ones blend: the call order must still hold.
TEST_F(RendererTest, OpaqueAndSeeThroughShapesOfEveryKindKeepTheirOrder) {
  const uint8_t white[4] = {255, 255, 255, 255};
  TextureId opaque = r().CreateTexture(1, 1, white);
  const uint8_t halfWhite[4] = {255, 255, 255, 128};
  TextureId clear = r().CreateTexture(1, 1, halfWhite);
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawRect({0, 0, 200, 100}, {0, 1, 0, 1});          // opaque green
  r().DrawRect({0, 0, 100, 100}, {1, 0, 0, 0.5f});       // half red over its left half
  r().DrawRect({20, 20, 20, 20}, {0, 0, 1, 1}, opaque);  // an opaque picture over both
  r().DrawRect({60, 20, 20, 20}, {1, 1, 1, 1}, clear);   // a see-through picture
  r().DrawRect({120, 10, 60, 60}, {0, 0, 1, 1}, 0, 1, FillMethod::Horizontal, 10);
  r().DrawRect({140, 30, 20, 20}, {1, 1, 0, 1});  // plain again, over the rounded one
  r().DrawText("H", 210, 10, 60, {1, 1, 1, 1});
  r().DrawRect({210, 0, 60, 30}, {0, 0, 0, 1});  // hides the bottom of the letter
  r().EndFrame();
  Image img = Capture();
  EXPECT_TRUE(Near(img.At(150, 90), {0, 1, 0}));
  EXPECT_TRUE(Near(img.At(90, 90), {0.5f, 0.5f, 0}));
  EXPECT_TRUE(Near(img.At(30, 30), {0, 0, 1}));
  EXPECT_TRUE(Near(img.At(70, 30), {0.75f, 0.75f, 0.5f}, 4));  // half white over (0.5, 0.5, 0)
  EXPECT_TRUE(Near(img.At(121, 11), {0, 1, 0}));               // the rounded corner lets green through
  EXPECT_TRUE(Near(img.At(130, 40), {0, 0, 1}));
  EXPECT_TRUE(Near(img.At(150, 40), {1, 1, 0}));
  int letter = 0, letterUnderBar = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 210; x < 280; ++x)
      if (img.At(x, y).r > 200 && img.At(x, y).g > 200) (y < 30 ? letterUnderBar : letter) += 1;
  EXPECT_GT(letter, 50);
  EXPECT_EQ(letterUnderBar, 0);
  r().DestroyTexture(opaque);
  r().DestroyTexture(clear);
}

// A shape shares the draw call of an earlier one of its kind when nothing drawn
// between them overlaps it: a row of buttons with their labels costs the calls
// of one button. Where something between does overlap, the call order holds:
// the frame matches the same calls kept apart by see-through barriers over the
// whole frame, across which nothing can move.
TEST_F(RendererTest, OverlayShapesShareCallsOnlyWhereNothingBetweenOverlaps) {
  // A button face: flat inside, a darker ring, see-through corners; drawn in parts.
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float qx = std::max(std::fabs(x - 31.5f) - 18, 0.0f), qy = std::max(std::fabs(y - 31.5f) - 18, 0.0f);
      const float d = std::hypot(qx, qy) - 12;
      uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
      const bool ring = d > -4;
      p[0] = ring ? 60 : 220;
      p[1] = ring ? 40 : 150;
      p[2] = ring ? 20 : 50;
      p[3] = d < 0 ? 255 : 0;
    }
  const TextureId button = r().CreateTexture(64, 64, px.data());
  ASSERT_TRUE(button) << r().lastError();
  int draws = 0;
  auto frame = [&](int buttons, bool apart) {
    auto barrier = [&] {
      if (apart) r().DrawRect({0, 0, kW, kH}, {0, 0, 0, 0});
    };
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
    r().DrawRect({0, 0, kW, kH}, {0.1f, 0.3f, 0.5f, 1});
    barrier();
    for (int i = 0; i < buttons; ++i) {
      const float x = 4 + static_cast<float>(i) * 52;
      r().DrawRect({x, 180, 48, 48}, {1, 1, 1, 1}, button);
      barrier();
      r().DrawText("8", x + 14, 194, 20, {0, 0, 0, 0.45f});  // its shadow
      barrier();
      r().DrawText("8", x + 12, 196, 20, {1, 1, 1, 1});
      barrier();
    }
    // A see-through panel over a picture and under a second copy of it.
    r().DrawRect({10, 20, 80, 80}, {1, 1, 1, 1}, button);
    barrier();
    r().DrawRect({50, 40, 100, 30}, {1, 0.2f, 0.2f, 0.5f});
    barrier();
    r().DrawRect({110, 20, 80, 80}, {1, 1, 1, 1}, button);
    barrier();
    // Text, a bar over its foot, text of the same size over the bar.
    r().DrawText("HUD", 200, 30, 30, {1, 1, 0, 1});
    barrier();
    r().DrawRect({195, 25, 100, 10}, {0, 0, 0, 1});
    barrier();
    r().DrawText("HUD", 205, 28, 30, {0, 1, 1, 1});
    barrier();
    // A rounded panel and a needle turned over it.
    r().DrawRect({230, 60, 60, 60}, {0.2f, 1, 0.2f, 1}, 0, 1, FillMethod::Horizontal, 12);
    barrier();
    r().DrawRectRotated({240, 80, 60, 8}, {1, 1, 1, 1}, 0, 30, 240, 84);
    barrier();
    r().EndFrame();
    draws = r().stats().drawCalls;
    return Capture();
  };
  frame(1, false);
  const int oneButton = draws;
  const Image shared = frame(6, false);
  const int sixButtons = draws;
  const Image kept = frame(6, true);
  const int keptApart = draws;
  EXPECT_EQ(sixButtons, oneButton) << "the buttons of a row and their labels should share their calls";
  EXPECT_LT(sixButtons * 3, keptApart);
  int worst = 0, differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgb a = shared.At(x, y), b = kept.At(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      worst = std::max(worst, d);
      differing += d > 0;
    }
  EXPECT_EQ(worst, 0) << differing << " pixels differ from the frame drawn in call order";
  // A new shape is checked against a bounded number of earlier ones: a rounded
  // rect that shares its kind with the first shape but lies on the 291st of 300
  // small panels after it stays over that panel.
  auto many = [&](bool apart) {
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
    r().DrawRect({0, 0, 10, 10}, {0.1f, 0.3f, 1, 1}, 0, 1, FillMethod::Horizontal, 2);
    for (int i = 0; i < 300; ++i) {
      r().DrawRect({static_cast<float>(i % 30) * 10 + 1, static_cast<float>(i / 30) * 10 + 20, 8, 8},
                   {0.9f, 0.2f, 0.1f, 0.6f});
      if (apart) r().DrawRect({0, 0, kW, kH}, {0, 0, 0, 0});
    }
    r().DrawRect({0, 108, 12, 12}, {0.1f, 0.3f, 1, 1}, 0, 1, FillMethod::Horizontal, 2);
    r().EndFrame();
    draws = r().stats().drawCalls;
    return Capture();
  };
  const Image manyShared = many(false);
  EXPECT_EQ(draws, 3) << "the first rect, the panels, the last rect";
  const Image manyKept = many(true);
  EXPECT_TRUE(Near(manyShared.At(5, 114), {0.1f, 0.3f, 1}));
  worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgb a = manyShared.At(x, y), b = manyKept.At(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  EXPECT_EQ(worst, 0) << "three hundred panels and a rect over one of them";
  // The second copy of the picture is over the panel, the first under it.
  EXPECT_FALSE(Near(shared.At(60, 60), {220 / 255.0f, 150 / 255.0f, 50 / 255.0f}, 8));
  EXPECT_TRUE(Near(shared.At(140, 60), {220 / 255.0f, 150 / 255.0f, 50 / 255.0f}, 2));
  r().DestroyTexture(button);
}

// Pictures are drawn in parts: nothing where every texel a pixel can read is
// see-through, plain colour where they are all one colour, the picture only
// for the rest. At every size, position and tint the pixels match the picture
// drawn whole (the turned-by-nothing rect is never split). The pictures: a
// button (flat inside, a darker ring, see-through rounded corners), a white
// icon with soft edges on nothing, and a badge whose sides are not powers of two.
TEST_F(RendererTest, PicturesLookTheSameDrawnInParts) {
  auto picture = [](int w, int h, auto texel) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::array<uint8_t, 4> c = texel(static_cast<float>(x), static_cast<float>(y));
        std::copy(c.begin(), c.end(), &px[(static_cast<size_t>(y) * w + x) * 4]);
      }
    return r().CreateTexture(w, h, px.data());
  };
  const TextureId button = picture(128, 128, [](float x, float y) -> std::array<uint8_t, 4> {
    // Distance to a square of side 124 with corners rounded by 24.
    const float qx = std::max(std::fabs(x - 63.5f) - 38, 0.0f), qy = std::max(std::fabs(y - 63.5f) - 38, 0.0f);
    const float d = std::hypot(qx, qy) - 24;
    const uint8_t a = d < -1 ? 255 : d < 1 ? 128 : 0;
    const bool ring = d > -5;
    return {static_cast<uint8_t>(ring ? 90 : 200), static_cast<uint8_t>(ring ? 50 : 120),
            static_cast<uint8_t>(ring ? 20 : 40), a};
  });
  const TextureId icon = picture(128, 128, [](float x, float y) -> std::array<uint8_t, 4> {
    // An arrow: a bar and a head, edges two texels soft.
    const float bar = std::max(std::fabs(y - 64) - 14, std::fabs(x - 50) - 34);
    const float head = std::max(x - 110 + std::fabs(y - 64), 70 - x);
    const float d = std::min(bar, head);
    return {255, 255, 255, static_cast<uint8_t>(std::clamp(0.5f - d / 2, 0.0f, 1.0f) * 255)};
  });
  const TextureId badge = picture(100, 60, [](float x, float y) -> std::array<uint8_t, 4> {
    // A framed panel on a see-through margin, a gradient stripe across it.
    const float edge = std::min({x - 12, 87 - x, y - 8, 51 - y});
    if (edge < 0) return {0, 0, 0, 0};
    if (edge < 5) return {250, 200, 40, 255};
    if (std::fabs(y - 17.5f) < 3) return {static_cast<uint8_t>(x * 2), 120, 60, 255};
    return {40, 120, 60, 255};
  });
  ASSERT_TRUE(button && icon && badge) << r().lastError();
  struct Case {
    TextureId tex;
    Rect rect;
    Color tint;
  } cases[] = {
      {button, {20.3f, 30.6f, 128, 128}, {1, 1, 1, 1}},  // texel for pixel, off the pixel grid
      {button, {50, 40, 70, 70}, {0.5f, 1, 0.8f, 1}},    // shrunk, tinted
      {button, {60, 60, 40, 40}, {1, 1, 1, 0.6f}},       // shrunk three times, see-through
      {button, {10, 10, 220, 200}, {0.9f, 0.9f, 1, 1}},  // stretched
      {icon, {30.5f, 20.5f, 78, 78}, {0.2f, 0.9f, 1, 1}},  // as the driving screen shows it
      {icon, {40, 30, 65, 65}, {1, 1, 1, 0.8f}},           // just short of half size
      {icon, {40, 30, 130, 130}, {1, 0.5f, 0.5f, 1}},      // just over full size
      {badge, {15.25f, 12, 122, 73}, {1, 1, 1, 1}},
      {badge, {15, 12, 170, 100}, {0.7f, 0.7f, 0.7f, 0.9f}},
  };
  for (const Case& c : cases) {
    Image split, whole;
    int splitTriangles = 0;
    for (bool parts : {true, false}) {
      r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
      r().DrawRect({0, 0, kW, kH}, {0.1f, 0.6f, 0.3f, 1});  // something to see through to
      if (parts) r().DrawRect(c.rect, c.tint, c.tex);
      else r().DrawRectRotated(c.rect, c.tint, c.tex, 0, 0, 0);
      r().EndFrame();
      (parts ? split : whole) = Capture();
      if (parts) splitTriangles = r().stats().triangles;
    }
    EXPECT_GT(splitTriangles, 4) << "the picture at " << c.rect.w << " px was not drawn in parts";
    int worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgb a = split.At(x, y), b = whole.At(x, y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    EXPECT_LE(worst, 1) << "picture " << c.tex << " at " << c.rect.w << " px";
  }
  for (TextureId t : {button, icon, badge}) r().DestroyTexture(t);
}

// A picture that is white wherever it is not see-through keeps one byte a
// texel and still reads as white with its alpha: drawn whole or in parts, at
// any size, it shows the same pixels as the same picture kept in full (forced
// by one off-white texel where nothing can read it), and on a mesh it leaves
// the mesh's colours as they are.
TEST_F(RendererTest, WhitePicturesKeepOneByteATexelAndLookTheSame) {
  constexpr int kSide = 64;
  std::vector<uint8_t> px(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // A ring with soft edges; the corners are see-through.
      const float d = std::fabs(std::hypot(x - 31.5f, y - 31.5f) - 20) - 6;
      uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::clamp(0.5f - d / 2, 0.0f, 1.0f) * 255);
    }
  const size_t before = r().textureBytes();
  const TextureId white = r().CreateTexture(kSide, kSide, px.data());
  const size_t whiteBytes = r().textureBytes() - before;
  px[0] = 254;  // the corner texel: see-through, far from anything shown
  const TextureId full = r().CreateTexture(kSide, kSide, px.data());
  const size_t fullBytes = r().textureBytes() - before - whiteBytes;
  ASSERT_TRUE(white && full) << r().lastError();
  EXPECT_NEAR(static_cast<double>(fullBytes) / static_cast<double>(whiteBytes), 4, 0.01);

  for (const Rect rect : {Rect{20.5f, 30.25f, 40, 40}, Rect{40, 40, 64, 64}, Rect{30, 20, 150, 150}})
    for (bool whole : {false, true}) {
      Image shot[2];
      for (int k = 0; k < 2; ++k) {
        r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
        r().DrawRect({0, 0, kW, kH}, {0.1f, 0.6f, 0.3f, 1});
        const TextureId t = k == 0 ? white : full;
        if (whole) r().DrawRectRotated(rect, {1, 0.8f, 0.3f, 0.9f}, t, 0, 0, 0);
        else r().DrawRect(rect, {1, 0.8f, 0.3f, 0.9f}, t);
        r().EndFrame();
        shot[k] = Capture();
      }
      int worst = 0, ringPixels = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Rgb a = shot[0].At(x, y), b = shot[1].At(x, y);
          worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          ringPixels += a.r > 200;  // the tint shows where the ring is
        }
      EXPECT_LE(worst, 1) << rect.w << " px" << (whole ? ", whole" : ", in parts");
      EXPECT_GT(ringPixels, static_cast<int>(rect.w * rect.h / 8)) << rect.w << " px: the ring is not drawn";
    }

  const Color red{0.9f, 0.1f, 0.2f};
  const std::vector<uint8_t> opaqueWhite(4 * 4 * 4, 255);
  const TextureId plain = r().CreateTexture(4, 4, opaqueWhite.data());
  const MeshId box = r().CreateMesh(Box({1, 1, 1}, red));
  r().SetMeshTexture(box, plain, 1);
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0.2f, 0.5f, 0.9f}));
  r().DrawMesh(box, Mat4::Identity());
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_TRUE(Near(Capture().At(kW / 2, kH / 2), red));
  r().DestroyMesh(box);
  for (TextureId t : {white, full, plain}) r().DestroyTexture(t);
}

// A frame of the window's size goes straight into the window; kept frames and
// frames of another size go through a target of their own. All three show the
// same picture, and the kept one can still be saved after the swap.
// Told to, a renderer draws every overlay shape with the one general shader
// until its warm-up (a cold first frame then builds one program): the same
// pixels from fewer runs. The warm-up brings the cheap variants back.
TEST_F(RendererTest, GeneralOverlayShaderBeforeWarmUpDrawsTheSamePixels) {
  auto frame = [](Renderer& rr, FrameStats* stats) {
    const uint8_t white[4] = {255, 255, 255, 255}, halfWhite[4] = {255, 255, 255, 128};
    const TextureId opaque = rr.CreateTexture(1, 1, white), clear = rr.CreateTexture(1, 1, halfWhite);
    rr.BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
    rr.DrawRect({0, 0, 200, 100}, {0, 1, 0, 1});
    rr.DrawRect({0, 0, 100, 100}, {1, 0, 0, 0.5f});
    rr.DrawRect({20, 20, 20, 20}, {0, 0, 1, 1}, opaque);
    rr.DrawRect({60, 20, 20, 20}, {1, 1, 1, 1}, clear);
    rr.DrawRect({120, 10, 60, 60}, {0, 0, 1, 1}, 0, 1, FillMethod::Horizontal, 10);
    rr.DrawRectRotated({200, 120, 60, 30}, {1, 0.5f, 0, 1}, opaque, 30, 230, 135);
    rr.DrawText("Hg", 210, 40, 60, {1, 1, 1, 1});
    rr.DrawRect({210, 0, 60, 30}, {0, 0, 0, 1});
    rr.EndFrame();
    *stats = rr.stats();
    const std::string path = ::testing::TempDir() + "ts_render_general_" + std::to_string(::getpid()) + ".png";
    std::string err;
    Image img;
    EXPECT_TRUE(rr.SaveScreenshot(path, &err)) << err;
    EXPECT_TRUE(ReadPng(path, &img.w, &img.h, &img.px, &err)) << err;
    std::remove(path.c_str());
    rr.DestroyTexture(opaque);
    rr.DestroyTexture(clear);
    return img;
  };
  FrameStats usual, general, warm;
  const Image want = frame(r(), &usual);
  std::string err;
  auto fresh = Renderer::Create(&err);  // one never warmed up, on the same window
  ASSERT_TRUE(fresh) << err;
  fresh->OneOverlayShaderUntilWarm(true);
  const Image got = frame(*fresh, &general);
  fresh->WarmUp();
  const Image after = frame(*fresh, &warm);
  ASSERT_EQ(got.px.size(), want.px.size());
  int differ = 0;
  for (size_t i = 0; i < want.px.size(); ++i) differ += std::abs(got.px[i] - want.px[i]) > 1;
  EXPECT_EQ(differ, 0) << "the general shader drew other pixels";
  EXPECT_LT(general.drawCalls, usual.drawCalls) << "the shapes were not drawn through one shader";
  EXPECT_EQ(warm.drawCalls, usual.drawCalls) << "the warm-up did not bring the variants back";
  EXPECT_TRUE(after.px == want.px);
}

TEST_F(RendererTest, FramesLookTheSameStraightInTheWindowOrKept) {
  MeshId box = r().CreateMesh(Box({1, 0.5f, 2}, {0.3f, 0.6f, 0.9f}));
  auto frame = [&](int w, int h) {
    r().BeginFrame(w, h, Light{}, Fog{}, Sky{});
    r().DrawMesh(box, Mat4::TRS({0.3f, 0, 1}, Quat::Euler(20, 35, 5), Vec3::One()));
    r().DrawBlobShadow({0, -0.5f, 1}, 1.5f);
    r().RenderView(Front());
    r().DrawRect({10, 10, 100, 30}, {0.2f, 0.2f, 0.3f, 0.7f}, 0, 1, FillMethod::Horizontal, 8);
    r().DrawText("Speed 88 km/h", 14, 18, 18, {1, 1, 0, 1});
    r().EndFrame();
    return Capture();
  };
  const Image direct = frame(kW, kH);
  r().KeepFrames(true);
  const Image kept = frame(kW, kH);
  window_->Swap();
  const Image afterSwap = Capture();
  r().KeepFrames(false);
  // Colour only: the window keeps no alpha of its own. Its pixel format may round
  // the shaded colours a step differently from the target's.
  auto differing = [](const Image& a, const Image& b, int tol = 0) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        const Rgb p = a.At(x, y), q = b.At(x, y);
        if (std::abs(p.r - q.r) > tol || std::abs(p.g - q.g) > tol || std::abs(p.b - q.b) > tol) ++n;
      }
    return n;
  };
  ASSERT_EQ(direct.px.size(), kept.px.size());
  EXPECT_EQ(differing(direct, kept, 1), 0);
  EXPECT_EQ(differing(kept, afterSwap), 0);
  // Taller than the window: drawn aside, saved whole, overlay and all.
  const Image tall = frame(kW, kH + 100);
  ASSERT_EQ(tall.h, kH + 100);
  const Rgb panel = direct.At(15, 12);
  EXPECT_TRUE(Near(tall.At(15, 12), {panel.r / 255.0f, panel.g / 255.0f, panel.b / 255.0f}, 12));
  r().DestroyMesh(box);
}

// At half scale the 3D view is drawn at half the size and stretched (its edges
// blur over two pixels), while the overlay on top keeps one-pixel edges.
TEST_F(RendererTest, RenderScaleStretchesTheSceneAndKeepsTheOverlaySharp) {
  const Color red{1, 0, 0}, sky{0, 0, 1};
  MeshId box = r().CreateMesh(Box({1, 1, 1}, red));
  auto blurred = [](const Image& img, int y) {
    int n = 0;
    for (int x = 0; x < kW; ++x) {
      const Rgb p = img.At(x, y);
      if (p.r > 8 && p.r < 247 && p.b > 8 && p.b < 247) ++n;  // neither box nor sky
    }
    return n;
  };
  auto frame = [&] {
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain(sky));
    r().DrawMesh(box, Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, 17), Vec3::One()));
    r().RenderView(Front());
    r().DrawRect({50.0f, 0, 1, static_cast<float>(kH)}, {1, 1, 1, 1});  // a one-pixel line
    r().EndFrame();
    return Capture();
  };
  const Image full = frame();
  r().SetRenderScale(0.5f);
  EXPECT_FLOAT_EQ(r().renderScale(), 0.5f);
  const Image half = frame();
  r().SetRenderScale(1);
  EXPECT_EQ(blurred(full, kH / 2), 0);
  EXPECT_GE(blurred(half, kH / 2), 2) << "the scene was not stretched";
  EXPECT_TRUE(Near(half.At(kW / 2, kH / 2), red));
  EXPECT_TRUE(Near(half.At(kW - 1, kH - 1), sky)) << "the stretched view does not reach the corner";
  for (const Image* img : {&full, &half}) {
    EXPECT_TRUE(Near(img->At(50, 10), {1, 1, 1}));
    EXPECT_TRUE(Near(img->At(49, 10), sky));
    EXPECT_TRUE(Near(img->At(51, 10), sky));
  }
  r().DestroyMesh(box);
}

// The smaller 3D view's target lives only while frames use it: back at full
// size (a setting, or the automatic scale stepping up) its megabytes go, and
// the picture is the one a renderer that never scaled draws.
TEST_F(RendererTest, TheSmallerViewsTargetGoesOnceTheScaleIsBackAtOne) {
  MeshId box = r().CreateMesh(Box({1, 1, 1}, {1, 0, 0}));
  auto frame = [&] {
    r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 1}));
    r().DrawMesh(box, Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, 17), Vec3::One()));
    r().RenderView(Front());
    r().EndFrame();
    return Capture();
  };
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "frames kept in a target" : "frames into the window");
    r().KeepFrames(kept);
    const Image full = frame();
    const size_t fullBytes = r().targetBytes();
    for (const float scale : {0.5f, 0.75f}) {
      SCOPED_TRACE(scale);
      r().SetRenderScale(scale);
      frame();
      const size_t w = static_cast<size_t>(std::lround(kW * scale)), h = static_cast<size_t>(std::lround(kH * scale));
      EXPECT_EQ(r().targetBytes(), fullBytes + w * h * 8);
      r().SetRenderScale(1);
      const Image again = frame();
      EXPECT_EQ(r().targetBytes(), fullBytes) << "the smaller view's target stayed";
      EXPECT_TRUE(again.px == full.px);
    }
  }
  r().DestroyMesh(box);
}

// Warming the shaders up draws off the screen and leaves nothing behind: the
// last frame's figures, the settings, the error text and the next frame's
// pixels are as they would have been without it; done all at once or a piece
// a frame, with frames drawn between the pieces.
TEST_F(RendererTest, WarmUpLeavesNoTrace) {
  for (const bool stepwise : {false, true}) {
    SCOPED_TRACE(stepwise ? "a piece a frame" : "all at once");
    std::string err;
    auto fresh = Renderer::Create(&err);  // never warmed up, on the same window
    ASSERT_TRUE(fresh) << err;
    Renderer& rr = *fresh;
    MeshId box = rr.CreateMesh(Box({1, 0.5f, 2}, {0.3f, 0.6f, 0.9f}));
    auto frame = [&] {
      rr.BeginFrame(kW, kH, Light{}, Fog{}, Sky{});
      rr.DrawMesh(box, Mat4::TRS({0.3f, 0, 1}, Quat::Euler(20, 35, 5), Vec3::One()));
      rr.RenderView(Front());
      rr.DrawRect({10, 10, 100, 30}, {0.2f, 0.2f, 0.3f, 0.7f}, 0, 1, FillMethod::Horizontal, 8);
      rr.EndFrame();
      const std::string path = ::testing::TempDir() + "ts_render_warm_" + std::to_string(::getpid()) + ".png";
      Image img;
      EXPECT_TRUE(rr.SaveScreenshot(path, &err)) << err;
      EXPECT_TRUE(ReadPng(path, &img.w, &img.h, &img.px, &err)) << err;
      std::remove(path.c_str());
      return img;
    };
    rr.SetQuality(Quality::Medium);
    rr.SetRenderScale(0.75f);
    const Image before = frame();
    const FrameStats stats = rr.stats();
    const size_t bytes = rr.meshBytes(), textures = rr.textureBytes();
    auto noTrace = [&] {
      EXPECT_EQ(rr.stats().drawCalls, stats.drawCalls);
      EXPECT_EQ(rr.stats().triangles, stats.triangles);
      EXPECT_EQ(rr.quality(), Quality::Medium);
      EXPECT_FLOAT_EQ(rr.renderScale(), 0.75f);
      EXPECT_EQ(rr.meshBytes(), bytes) << "the warm-up's own meshes stayed";
      EXPECT_EQ(rr.textureBytes(), textures) << "the warm-up's own picture stayed";
      EXPECT_EQ(rr.lastError(), "");
      EXPECT_TRUE(frame().px == before.px);
    };
    if (stepwise) {
      int pieces = 1;
      for (; !rr.WarmUpStep() && pieces < 100; ++pieces) noTrace();
      EXPECT_GT(pieces, 4) << "the warm-up was not spread";
      EXPECT_LT(pieces, 100) << "the warm-up never ends";
      EXPECT_TRUE(rr.WarmUpStep()) << "done, and stays done";
    } else {
      rr.WarmUp();
      EXPECT_TRUE(rr.WarmUpStep()) << "WarmUp left pieces to do";
    }
    noTrace();
    rr.DestroyMesh(box);
  }
}

// After the warm-up, the first frame with an inset view (the rear-view mirror,
// shown when reversing) costs the heap no more than the frames after it: the
// rasteriser's code for clearing part of the target is built already.
TEST_F(RendererTest, WarmUpCoversTheFirstInsetView) {
  if (!test::AllocWatch::Installed()) GTEST_SKIP() << "needs the sanitizer build (test preset) to watch allocations";
  std::string err;
  auto fresh = Renderer::Create(&err);
  ASSERT_TRUE(fresh) << err;
  Renderer& rr = *fresh;
  const MeshId box = rr.CreateMesh(Box({1, 0.5f, 2}, {0.3f, 0.6f, 0.9f}));
  rr.WarmUp();
  auto frame = [&](bool inset) {
    test::AllocWatch watch;
    rr.BeginFrame(kW, kH, Light{}, Fog{}, Sky{});
    rr.DrawMesh(box, Mat4::TRS({0.3f, 0, 1}, Quat::Euler(20, 35, 5), Vec3::One()));
    rr.RenderView(Front());
    if (inset) {
      CameraView mirror = Front();
      mirror.vx = 0.05f;
      mirror.vy = 0.6f;
      mirror.vw = 0.3f;
      mirror.vh = 0.3f;
      rr.RenderView(mirror);
    }
    rr.EndFrame();
    return watch.count();
  };
  frame(false);
  frame(false);
  // Building that code costs the heap thousands of times; a few hundred come and
  // go with the driver's own bookkeeping.
  const int first = frame(true), next = frame(true);
  EXPECT_LE(first, next + 1000) << "the first inset view built code the warm-up did not";
  EXPECT_EQ(rr.lastError(), "");
  rr.DestroyMesh(box);
}

TEST_F(RendererTest, ScreenshotIsAValidPngOfTheFrameSize) {
  const Color c{1, 0.5f, 0};
  r().KeepFrames(true);
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 0, 0}));
  r().DrawRect({0, 0, 10, 10}, c);  // bottom-left corner
  r().EndFrame();
  window_->Swap();  // a kept frame outlives the swap
  const std::string path = ::testing::TempDir() + "ts_render_shot_" + std::to_string(::getpid()) + ".png";
  std::string err;
  ASSERT_TRUE(r().SaveScreenshot(path, &err)) << err;
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  unsigned char sig[8] = {};
  ASSERT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(sig, png, 8), 0);
  Image img;
  ASSERT_TRUE(ReadPng(path, &img.w, &img.h, &img.px, &err)) << err;
  EXPECT_EQ(img.w, kW);
  EXPECT_EQ(img.h, kH);
  EXPECT_TRUE(Near(img.At(0, 0), c));  // bottom rows of the frame are the last rows of the file
  EXPECT_TRUE(Near(img.At(0, kH - 1), {0, 0, 0}));
  std::remove(path.c_str());

  EXPECT_FALSE(r().SaveScreenshot("/nonexistent-dir/shot.png", &err));
  EXPECT_NE(err.find("/nonexistent-dir/shot.png"), std::string::npos) << err;
}

TEST_F(RendererTest, SameFrameTwiceGivesSamePixels) {
  MeshId box = r().CreateMesh(Box({1, 0.5f, 2}, {0.3f, 0.6f, 0.9f}));
  auto frame = [&] {
    r().BeginFrame(kW, kH, Light{}, Fog{}, Sky{});
    r().DrawMesh(box, Mat4::TRS({0.3f, 0, 1}, Quat::Euler(20, 35, 5), Vec3::One()));
    r().DrawBlobShadow({0, -0.5f, 1}, 1.5f);
    r().RenderView(Front());
    r().DrawText("Speed 88 km/h", 10, 10, 20, {1, 1, 0, 1});
    r().EndFrame();
    return Capture();
  };
  Image a = frame(), b = frame();
  ASSERT_EQ(a.px.size(), b.px.size());
  EXPECT_TRUE(a.px == b.px);
  r().DestroyMesh(box);
}

TEST_F(RendererTest, BadInputIsRefusedWithAReason) {
  MeshData bad = Box({1, 1, 1}, {1, 1, 1});
  bad.indices[5] = 99;
  EXPECT_EQ(r().CreateMesh(bad), 0u);
  EXPECT_NE(r().lastError().find("value 99"), std::string::npos) << r().lastError();
  EXPECT_EQ(r().CreateStaticBatch({{&bad, Mat4{}}}), 0u);
  EXPECT_NE(r().lastError().find("entry 0"), std::string::npos) << r().lastError();
  EXPECT_EQ(r().CreateTexture(0, 4, nullptr), 0u);
  EXPECT_NE(r().lastError().find("0x4"), std::string::npos) << r().lastError();
  EXPECT_EQ(r().CreateTexture(1 << 20, 4, reinterpret_cast<const uint8_t*>("xxxx")), 0u);

  // Unknown or destroyed ids are skipped; the frame still renders.
  MeshId gone = r().CreateMesh(Box({1, 1, 1}, {1, 0, 0}));
  r().DestroyMesh(gone);
  r().DestroyMesh(gone);
  r().BeginFrame(kW, kH, Flat(), NoFog(), Plain({0, 1, 0}));
  r().DrawMesh(gone, Mat4::Identity());
  EXPECT_NE(r().lastError().find("no mesh with id"), std::string::npos);
  r().DrawMesh(12345, Mat4::Identity());
  r().DrawRect({0, 0, 10, 10}, {1, 1, 1, 1}, 777);
  EXPECT_NE(r().lastError().find("no texture with id 777"), std::string::npos);
  r().RenderView(Front());
  r().EndFrame();
  EXPECT_TRUE(Near(Capture().At(kW / 2, kH / 2), {0, 1, 0}));
}

TEST_F(RendererTest, WindowTurnsSdlInputIntoBottomLeftPixels) {
  using T = WindowEvent::Type;
  WindowEvent e;
  while (window_->PollEvent(e)) {}
  const int w = window_->width(), h = window_->height();
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);

  SDL_Event ev{};
  ev.type = SDL_FINGERDOWN;
  ev.tfinger.fingerId = 7;
  ev.tfinger.x = 0.25f;
  ev.tfinger.y = 0.25f;  // SDL: from the top
  SDL_PushEvent(&ev);
  ev = {};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = 10;
  ev.button.y = 0;  // top row
  SDL_PushEvent(&ev);
  ev.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: dropped
  SDL_PushEvent(&ev);
  ev = {};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_SPACE;
  ev.key.repeat = 1;
  SDL_PushEvent(&ev);
  ev = {};
  ev.type = SDL_KEYUP;
  ev.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&ev);
  ev = {};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);

  std::vector<WindowEvent> got;
  while (window_->PollEvent(e)) {
    if (e.type == T::FocusGained || e.type == T::FocusLost || e.type == T::Resized) continue;
    got.push_back(e);
  }
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].type, T::FingerDown);
  EXPECT_EQ(got[0].finger, 7);
  EXPECT_FLOAT_EQ(got[0].x, w * 0.25f);
  EXPECT_FLOAT_EQ(got[0].y, h * 0.75f);
  EXPECT_EQ(got[1].type, T::MouseDown);
  EXPECT_EQ(got[1].finger, -1);
  EXPECT_FLOAT_EQ(got[1].x, 10.5f);
  EXPECT_FLOAT_EQ(got[1].y, h - 0.5f);
  EXPECT_EQ(got[2].type, T::KeyDown);
  EXPECT_EQ(got[2].key, "space");
  EXPECT_TRUE(got[2].repeat);
  EXPECT_EQ(got[3].type, T::KeyUp);
  EXPECT_EQ(got[3].key, "f11");
  EXPECT_FALSE(got[3].repeat);
  EXPECT_EQ(got[4].type, T::Quit);
}

// No window in this suite, so no context is current here.
TEST(RendererSetup, NeedsAContextAndADisplay) {
  std::string err;
  EXPECT_EQ(Renderer::Create(&err), nullptr);
  EXPECT_NE(err.find("no current GL context"), std::string::npos) << err;

  EXPECT_EQ(Window::Create(WindowDesc{"x", 0, 10}, &err), nullptr);
  EXPECT_NE(err.find("0x10"), std::string::npos) << err;

  // In a fresh process, so no earlier window's display is reused.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4321", 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        std::string e;
        auto w = Window::Create(WindowDesc{}, &e);
        std::fprintf(stderr, "%s\n", e.c_str());
        std::exit(w ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "window: cannot start SDL video");
}

TEST(RendererSetup, FindsADebianUiFont) {
  std::string err;
  const std::string path = FindUiFont(&err);
  if (path.empty()) {
    EXPECT_NE(err.find("fonts-dejavu-core"), std::string::npos) << err;
    GTEST_SKIP() << err;
  }
  EXPECT_NE(path.find("/usr/share/fonts/truetype/dejavu/DejaVuSans"), std::string::npos) << path;
}

}  // namespace
}  // namespace ts::render
