// The game's meshes leave out the faces that lie inside another of their solids (a
// sleeper's underside in the ballast, a boiler's end in the smokebox). Drawn from
// every side, near and far off, each one must look exactly as it does with every
// face. Draws real frames into a hidden window; skipped without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/procedural/Art.h"
#include "platform/render/procedural/MeshBuilder.h"
#include "support/Screenshots.h"

namespace ts {
namespace {

constexpr int kW = 512, kH = 384;
constexpr int kTiles = 4;  // a 4 x 4 grid of views a frame

class BuriedFacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; start Xvfb to run rendering tests";
    std::string err;
    render::WindowDesc d;
    d.title = "buried faces";
    d.width = kW;
    d.height = kH;
    d.hidden = true;
    window_ = render::Window::Create(d, &err);
    if (window_) renderer_ = render::Renderer::Create(&err);
    if (!renderer_) GTEST_SKIP() << err;
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
  }

  // Sixteen views of the mesh (none: the sky alone) round its middle, from below the ground up to nearly
  // overhead: close enough to fill a view, or `far` metres off through a narrow lens.
  std::vector<uint8_t> Views(render::MeshId id, Vec3 centre, float radius, float far) {
    render::Fog noFog;
    noFog.start = 5000;
    noFog.end = 6000;
    renderer_->BeginFrame(kW, kH, render::Light{}, noFog, render::Sky{});
    if (id) renderer_->DrawMesh(id, Mat4::Identity());
    const float elevations[kTiles] = {-40, 4, 30, 78};
    for (int i = 0; i < kTiles * kTiles; ++i) {
      const float yaw = 25.0f + 90.0f * static_cast<float>(i % kTiles) + 7.0f * static_cast<float>(i / kTiles);
      const float pitch = elevations[i / kTiles];
      const Quat look = Quat::Euler(pitch, yaw, 0);
      const float distance = far > 0 ? far : radius * 2.4f;
      render::CameraView v;
      v.rotation = look;
      v.position = centre - (look * Vec3::Forward()) * distance;
      v.fovY = far > 0 ? std::max(1.0f, 2.0f * std::atan(1.2f * radius / far) * kRad2Deg) : 55;
      v.farZ = distance + 2 * radius + 10;
      v.vx = static_cast<float>(i % kTiles) / kTiles;
      v.vy = static_cast<float>(i / kTiles) / kTiles;
      v.vw = v.vh = 1.0f / kTiles;
      renderer_->RenderView(v);
    }
    renderer_->EndFrame();
    return test::ScreenshotRgba(*renderer_, ::testing::TempDir() + "buried_faces.png");
  }

  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
};

size_t Triangles(const render::MeshData& m) { return m.indices.size() / 3; }

TEST_F(BuriedFacesTest, EveryMeshLooksTheSameWithoutItsBuriedFaces) {
  for (const std::string& name : art::Names()) {
    render::MeshData whole, built;
    ASSERT_TRUE(art::BuildWhole(name, whole));
    ASSERT_TRUE(art::Build(name, built));
    ASSERT_LE(Triangles(built), Triangles(whole)) << name;
    if (Triangles(built) == Triangles(whole)) continue;
    SCOPED_TRACE(name);
    const render::Aabb box = render::ComputeAabb(whole);
    const Vec3 centre = box.Center();
    const float radius = box.Size().Length() * 0.5f;
    const render::MeshId a = renderer_->CreateMesh(whole), b = renderer_->CreateMesh(built);
    ASSERT_TRUE(a && b) << renderer_->lastError();
    for (float far : {0.0f, 240.0f}) {
      const std::vector<uint8_t> all = Views(a, centre, radius, far), fewer = Views(b, centre, radius, far);
      ASSERT_EQ(all.size(), fewer.size());
      size_t differ = 0, drawn = 0;
      const std::vector<uint8_t> sky = Views(0, centre, radius, far);
      for (size_t i = 0; i < all.size(); i += 4) {
        differ += all[i] != fewer[i] || all[i + 1] != fewer[i + 1] || all[i + 2] != fewer[i + 2];
        drawn += all[i] != sky[i] || all[i + 1] != sky[i + 1] || all[i + 2] != sky[i + 2];
      }
      EXPECT_EQ(differ, 0u) << (far > 0 ? "far off" : "close up");
      EXPECT_GT(drawn, 100u) << "the views missed the mesh";
    }
    renderer_->DestroyMesh(a);
    renderer_->DestroyMesh(b);
  }
}

// Where it pays most: the track piece laid every 10 m, and the cab, seen from
// inside, keeps every face.
TEST(BuriedFaces, TheTrackLosesItsSleepersUndersidesAndTheCabKeepsAll) {
  render::MeshData whole, built;
  ASSERT_TRUE(art::BuildWhole("rail_straight_10", whole));
  ASSERT_TRUE(art::Build("rail_straight_10", built));
  // Seventeen sleepers, two triangles each, rest in the ballast.
  EXPECT_LE(Triangles(built), Triangles(whole) - 34);
  ASSERT_TRUE(art::BuildWhole("cab_1", whole));
  ASSERT_TRUE(art::Build("cab_1", built));
  EXPECT_EQ(Triangles(built), Triangles(whole));
}

}  // namespace
}  // namespace ts
