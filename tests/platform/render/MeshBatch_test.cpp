/*
 * Checks the helpers that validate, merge and measure meshes, and those that decide what a camera
 * can see. The mesh tests start from one small triangle and break, move or mirror copies of it.
 * The culling tests take planes from a 60-degree camera at the origin looking along +z and hold
 * hand-worked cases against them. Box culling and the rising-ray box are also compared with brute
 * force, corner by corner and pixel by pixel. No state passes between tests, so their order does
 * not matter.
 */
#include "platform/render/MeshBatch.h"

#include <gtest/gtest.h>

namespace ts::render {
namespace {

// One triangle in the xy plane facing -z, winding 0-1-2.
MeshData Triangle(Color c = {1, 0, 0, 1}) {
  MeshData m;
  m.vertices = {{{0, 0, 0}, {0, 0, -1}, c}, {{1, 0, 0}, {0, 0, -1}, c}, {{0, 1, 0}, {0, 0, -1}, c}};
  m.indices = {0, 1, 2};
  return m;
}

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RenderMeshCheck, NamesTheProblem) {
  struct Case {
    const char* name;
    MeshData mesh;
    const char* expect;  // substring, or "" for valid
  };
  MeshData ok = Triangle();
  MeshData outOfRange = Triangle();
  outOfRange.indices = {0, 1, 7};
  MeshData partial = Triangle();
  partial.indices = {0, 1};
  MeshData noVerts;
  noVerts.indices = {0, 1, 2};
  MeshData noIdx = Triangle();
  noIdx.indices.clear();
  MeshData nan = Triangle();
  nan.vertices[1].pos.y = std::nanf("");
  // Two of these meshes need a check of their own: zero indices is still a multiple of 3, and with
  // no vertices each index is out of range too, yet the message must name the missing vertices.
  const Case cases[] = {
      {"valid", ok, ""},
      {"index past end", outOfRange, "index 2 (value 7) is past the 3 vertices"},
      {"partial triangle", partial, "not a multiple of 3"},
      {"no vertices", noVerts, "no vertices"},
      {"no indices", noIdx, "no indices"},
      {"nan position", nan, "vertex 1 has a non-finite position"},
  };
  for (const Case& c : cases) {
    std::string why = ValidateMesh(c.mesh);
    // A search for an empty string succeeds in any text, so the valid case has to compare the
    // whole message instead.
    if (*c.expect == 0) EXPECT_EQ(why, "") << c.name;
    else EXPECT_NE(why.find(c.expect), std::string::npos) << c.name << ": " << why;
  }
}

TEST(StaticBatchMerge, BakesTransformsAndOffsetsIndices) {
  MeshData a = Triangle({1, 0, 0, 1}), b = Triangle({0, 1, 0, 1});
  Mat4 ta = Mat4::TRS({10, 0, 0}, Quat::Identity(), Vec3::One());
  Mat4 tb = Mat4::TRS({0, 5, 0}, Quat::AngleAxis(90, Vec3::Up()), Vec3::One());
  std::string err;
  MeshData m = MergeParts({{&a, ta}, {&b, tb}}, &err);
  ASSERT_EQ(err, "");
  ASSERT_EQ(m.vertices.size(), 6u);
  // The second part's indices move up by the 3 vertices already merged: 0, 1, 2 become 3, 4, 5.
  // Without that offset both triangles would draw the first part.
  EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  ExpectNear(m.vertices[1].pos, {11, 0, 0});
  // 90 degrees about y turns +x into -z (left-handed, y up).
  ExpectNear(m.vertices[4].pos, tb.TransformPoint({1, 0, 0}));
  // This part is turned but not scaled, so transforming its normal as a plain direction gives the
  // right answer; the next test covers scale.
  ExpectNear(m.vertices[3].normal, tb.TransformDir({0, 0, -1}));
  EXPECT_EQ(m.vertices[3].color, (Color{0, 1, 0, 1}));
}

TEST(StaticBatchMerge, NormalsStayPerpendicularUnderNonUniformScale) {
  // A slanted face: normal (1,1,0)/sqrt2 is perpendicular to the edge (1,-1,0).
  MeshData m;
  Vec3 n = Vec3{1, 1, 0}.Normalized();
  m.vertices = {{{1, 0, 0}, n, {}}, {{0, 1, 0}, n, {}}, {{0, 1, 1}, n, {}}};
  m.indices = {0, 1, 2};
  // Stretching x by 4 turns the edge direction (1,-1,0) into (4,-1,0). A normal scaled the same
  // way becomes (4,1,0), and the dot product is 15, not 0. Dividing by the scale gives (1/4,1,0),
  // whose dot product is 1 - 1 = 0. The turn that follows changes no angles.
  Mat4 squash = Mat4::TRS({}, Quat::AngleAxis(30, Vec3::Forward()), {4, 1, 1});
  std::string err;
  MeshData out = MergeParts({{&m, squash}}, &err);
  ASSERT_EQ(err, "");
  Vec3 edge = out.vertices[1].pos - out.vertices[0].pos;
  // The second edge runs along z before the transform, so it is not parallel to the first;
  // together they fix the normal's direction up to its sign.
  Vec3 edge2 = out.vertices[2].pos - out.vertices[1].pos;
  EXPECT_NEAR(Dot(out.vertices[0].normal, edge.Normalized()), 0, 1e-5f);
  EXPECT_NEAR(Dot(out.vertices[0].normal, edge2.Normalized()), 0, 1e-5f);
  // Dividing by the scale also changes the length, so the merged normal has to be normalized
  // again.
  EXPECT_NEAR(out.vertices[0].normal.Length(), 1, 1e-5f);
}

TEST(StaticBatchMerge, MirroredPartKeepsItsFrontFace) {
  MeshData t = Triangle();
  Mat4 mirror = Mat4::TRS({}, Quat::Identity(), {-1, 1, 1});
  std::string err;
  MeshData out = MergeParts({{&t, mirror}}, &err);
  ASSERT_EQ(err, "");
  // Geometric normal from the winding must agree with the stored normal.
  const Vec3 p0 = out.vertices[out.indices[0]].pos, p1 = out.vertices[out.indices[1]].pos,
             p2 = out.vertices[out.indices[2]].pos;
  const Vec3 orig = Cross(t.vertices[1].pos - t.vertices[0].pos, t.vertices[2].pos - t.vertices[0].pos);
  // Mirroring x alone would flip this cross product from +z to -z while the stored normal stays at
  // -z. The merge therefore has to reverse the winding. Reading the corners through the indices
  // accepts either swapped indices or reordered vertices.
  const Vec3 now = Cross(p1 - p0, p2 - p0);
  // Before: winding normal vs stored normal sign; after: the same sign.
  const float before = Dot(orig, t.vertices[0].normal);
  const float after = Dot(now, out.vertices[0].normal);
  EXPECT_GT(before * after, 0);
}

TEST(StaticBatchMerge, BadPartIsNamedAndNothingIsReturned) {
  MeshData good = Triangle(), bad = Triangle();
  // With 3 vertices the last valid index is 2, so 3 is the first value past the end.
  bad.indices = {0, 1, 3};
  std::string err;
  MeshData out = MergeParts({{&good, Mat4{}}, {&bad, Mat4{}}}, &err);
  // The good part comes first, so this also shows that vertices already merged are not handed back
  // when a later part fails.
  EXPECT_TRUE(out.vertices.empty());
  EXPECT_NE(err.find("entry 1"), std::string::npos) << err;
  EXPECT_NE(err.find("value 3"), std::string::npos) << err;
  err.clear();
  MergeParts({{&good, Mat4{}}, {nullptr, Mat4{}}}, &err);
  EXPECT_NE(err.find("entry 1 has no mesh"), std::string::npos) << err;
}

TEST(MeshBounds, SphereHoldsEveryVertex) {
  MeshData m;
  for (Vec3 p : {Vec3{-1, 0, 0}, Vec3{3, 0, 0}, Vec3{0, 2, 0}, Vec3{0, 0, -4}}) m.vertices.push_back({p, {}, {}});
  Bounds b = ComputeBounds(m);
  for (const Vertex& v : m.vertices) EXPECT_LE(Distance(v.pos, b.center), b.radius + 1e-5f);
  // This is the middle of the box from (-1,0,-4) to (3,2,0), not the average of the vertices,
  // which would be (0.5,0.5,-1). The farthest vertices lie 3 away, so the radius can't be less
  // than 3.
  ExpectNear(b.center, {1, 1, -2});
  // The largest axis scale counts, since a radius grown by less could leave stretched vertices
  // outside. Neither the turn nor the move may affect it.
  EXPECT_FLOAT_EQ(MaxScale(Mat4::TRS({5, 5, 5}, Quat::AngleAxis(40, {1, 1, 0}), {1, 3, 2})), 3);
}

TEST(ViewFrustum, CullsSpheresOutsideTheView) {
  const Mat4 vp = Mat4::Perspective(60, 1, 0.5f, 100) * Mat4::View({0, 0, 0}, Quat::Identity());
  const Frustum f = Frustum::FromMatrix(vp);
  struct Case {
    Vec3 c;
    float r;
    bool visible;
  } cases[] = {
      {{0, 0, 10}, 1, true},      // straight ahead
      {{0, 0, -10}, 1, false},    // behind
      {{0, 0, -1.2f}, 1, false},  // just behind the near plane
      {{0, 0, -0.2f}, 1, true},   // straddles the near plane
      {{0, 0, 150}, 1, false},    // past the far plane
      {{0, 0, 100.5f}, 1, true},  // touches the far plane
      {{30, 0, 10}, 1, false},    // far off to the right
      {{6.5f, 0, 10}, 1, true},   // right edge at 30 degrees is x = 5.77; overlaps
      {{0, -8, 10}, 1, false},    // below
  };
  // A sphere is culled once its centre lies more than its radius outside a plane. At x = 6.5 the
  // side plane is (6.5 - 5.77) * cos 30 = 0.63 away, within the radius of 1; at y = -8 it is 1.93
  // away.
  for (const Case& c : cases) EXPECT_EQ(f.SphereVisible(c.c, c.r), c.visible) << c.c.x << "," << c.c.y << "," << c.c.z;
}

// The box test culls long and flat things the sphere lets through, never one
// with a corner in view, and follows the model's turn and scale.
TEST(ViewFrustum, CullsBoxesWhollyOutsideOnePlane) {
  const Mat4 vp = Mat4::Perspective(60, 1, 0.5f, 100) * Mat4::View({0, 0, 0}, Quat::Identity());
  const Frustum f = Frustum::FromMatrix(vp);
  const Bounds rail{{0, 0, 0}, 10.0f, {10, 0.1f, 0.1f}};  // 20 m along x
  // The radius reaches the corners: 50 * sqrt(2) is 70.7, rounded up.
  const Bounds tile{{0, 0, 0}, 71.0f, {50, 0.2f, 50}};    // 100 m square, flat
  const Quat upright = Quat::AngleAxis(90, {0, 0, 1});
  struct Case {
    const char* what;
    const Bounds& b;
    Mat4 model;
    bool visible;
  } cases[] = {
      {"a rail under the view (its sphere reaches in)", rail, Mat4::TRS({0, -8, 10}, {}, {1, 1, 1}), false},
      {"a rail at the bottom edge", rail, Mat4::TRS({0, -5, 10}, {}, {1, 1, 1}), true},
      {"the rail stood up into the view", rail, Mat4::TRS({0, -8, 10}, upright, {1, 1, 1}), true},
      {"a rail behind", rail, Mat4::TRS({0, 0, -10.5f}, Quat::AngleAxis(90, {0, 1, 0}), {1, 1, 1}), false},
      {"a rail through the near plane", rail, Mat4::TRS({0, 0, -9}, Quat::AngleAxis(90, {0, 1, 0}), {1, 1, 1}), true},
      {"a tile low down whose far half is in view", tile, Mat4::TRS({0, -30, 40}, {}, {1, 1, 1}), true},
      {"a tile below everything", tile, Mat4::TRS({0, -70, 40}, {}, {1, 1, 1}), false},
      {"that tile grown twice across, still below", tile, Mat4::TRS({0, -70, 40}, {}, {2, 1, 1}), false},
      {"that tile grown tall into the view", tile, Mat4::TRS({0, -70, 40}, {}, {1, 400, 1}), true},
  };
  // At depth 90, the far edge of the tile, the view reaches down to y = -52. The tile at -30
  // therefore shows and the one at -70 does not, until a scale of 400 turns its half height of 0.2
  // into 80 and lifts its top to y = 10.
  for (const Case& c : cases) EXPECT_EQ(f.BoxVisible(c.b, c.model), c.visible) << c.what;
  // What the box test is for: the spheres of the first and the grown tile reach into the view.
  EXPECT_TRUE(f.SphereVisible({0, -8, 10}, rail.radius));
  EXPECT_TRUE(f.SphereVisible({0, -70, 40}, tile.radius * 2));
  // Boxes of every shape, turn and place: one with a corner inside is never culled.
  uint32_t seed = 7;
  // A fixed seed repeats the same numbers on each run, and the unsigned product wraps by design.
  // The top 24 bits are used because a float holds them exactly and the low bits of such a
  // generator repeat quickly.
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int inside = 0;
  for (int i = 0; i < 4000; ++i) {
    // The radius is 0, so the result has to come from the centre and half sizes alone.
    const Bounds b{{next(-2, 2), next(-2, 2), next(-2, 2)}, 0, {next(0, 20), next(0, 3), next(0, 20)}};
    const Mat4 m = Mat4::TRS({next(-60, 60), next(-60, 60), next(-20, 110)},
                             Quat::Euler(next(0, 360), next(0, 360), next(0, 360)), {next(0.2f, 3), 1, next(0.2f, 3)});
    bool cornerIn = false;
    // The bits of k pick the sign on each axis: k = 5 is +x, -y, +z.
    for (int k = 0; k < 8; ++k) {
      const Vec3 local{b.center.x + (k & 1 ? b.half.x : -b.half.x), b.center.y + (k & 2 ? b.half.y : -b.half.y),
                       b.center.z + (k & 4 ? b.half.z : -b.half.z)};
      const Vec3 p = m.TransformPoint(local);
      bool in = true;
      for (const auto& pl : f.plane) in = in && pl[0] * p.x + pl[1] * p.y + pl[2] * p.z + pl[3] >= 0;
      cornerIn = cornerIn || in;
    }
    // The check runs one way only, as a large box can cross the view with no corner inside it.
    if (!cornerIn) continue;
    ++inside;
    ASSERT_TRUE(f.BoxVisible(b, m)) << "box " << i << " has a corner in view but was culled";
  }
  // Guards against a loop that passes because hardly any box reached the assertion.
  EXPECT_GT(inside, 200);
}

// Every pixel whose ray rises is inside the box; a level camera's box is the
// upper half and a little; one looking steeply down has none.
TEST(RisingRays, HoldEveryPixelLookingAboveTheHorizon) {
  struct Case {
    const char* name;
    Quat rotation;
    PixelBox vp;
  } cases[] = {
      {"level", Quat{}, {0, 0, 320, 240}},
      {"looking up", Quat::AngleAxis(-40, {1, 0, 0}), {0, 0, 320, 240}},
      {"looking down", Quat::AngleAxis(20, {1, 0, 0}), {0, 0, 320, 240}},
      {"leaning", Quat::AngleAxis(30, {0, 0, 1}), {0, 0, 320, 240}},
      {"leaning over", Quat::AngleAxis(150, {0, 0, 1}), {0, 0, 320, 240}},
      {"inset", Quat::AngleAxis(10, {0, 1, 0}) * Quat::AngleAxis(5, {1, 0, 0}), {200, 100, 300, 180}},
  };
  for (const Case& c : cases) {
    const float w = static_cast<float>(c.vp.x1 - c.vp.x0), h = static_cast<float>(c.vp.y1 - c.vp.y0);
    const Mat4 inv = (Mat4::Perspective(60, w / h, 0.3f, 1500) * Mat4::View(Vec3{}, c.rotation)).Inverse();
    const PixelBox box = RisingRays(inv, c.vp);
    int rising = 0;
    for (int y = c.vp.y0; y < c.vp.y1; ++y)
      for (int x = c.vp.x0; x < c.vp.x1; ++x) {
        const float nx = (static_cast<float>(x - c.vp.x0) + 0.5f) / w * 2 - 1;
        const float ny = (static_cast<float>(y - c.vp.y0) + 0.5f) / h * 2 - 1;
        // Height and w of the pixel's point at clip depth 1, taken from the inverse matrix. The
        // eye is at the origin, so the height's sign after dividing by w says whether the ray
        // rises; the product of the two has the same sign and needs no division.
        const float up = inv.m[1] * nx + inv.m[5] * ny + inv.m[9] + inv.m[13];
        const float rw = inv.m[3] * nx + inv.m[7] * ny + inv.m[11] + inv.m[15];
        if (up * rw <= 0) continue;
        ++rising;
        ASSERT_TRUE(x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) << c.name << " pixel " << x << "," << y;
      }
    EXPECT_GT(rising, 0) << c.name;
    EXPECT_GE(box.x0, c.vp.x0) << c.name;
    EXPECT_LE(box.x1, c.vp.x1) << c.name;
    EXPECT_GE(box.y0, c.vp.y0) << c.name;
    EXPECT_LE(box.y1, c.vp.y1) << c.name;
  }
  const PixelBox screen{0, 0, 320, 240};
  const PixelBox level = RisingRays((Mat4::Perspective(60, 320.0f / 240, 0.3f, 1500) * Mat4::View(Vec3{}, Quat{})).Inverse(), screen);
  EXPECT_EQ(level.x0, 0);
  EXPECT_EQ(level.x1, 320);
  // Row 120 is the first whose centre is above the horizon (ny = 0.004), so the box may start no
  // later. The lower limit allows three spare rows and rejects a box that simply covers the whole
  // screen.
  EXPECT_GE(level.y0, 117);
  EXPECT_LE(level.y0, 120);
  EXPECT_EQ(level.y1, 240);
  const Mat4 down =
      (Mat4::Perspective(60, 320.0f / 240, 0.3f, 1500) * Mat4::View(Vec3{}, Quat::AngleAxis(70, {1, 0, 0}))).Inverse();
  // Pitched down 70 degrees with a half angle of 30, even the top row looks 40 degrees or so below
  // the horizon.
  EXPECT_TRUE(RisingRays(down, screen).empty());
  EXPECT_TRUE(RisingRays(Mat4{}, PixelBox{}).empty());
}

}  // namespace
}  // namespace ts::render
