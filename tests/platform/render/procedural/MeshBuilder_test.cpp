/*
 * Compares meshes from MeshBuilder with geometry that can be computed by hand: volumes, areas,
 * bounds, normals and triangle counts. The shape tests build a mesh, ask MeshProblem for a
 * complaint (an empty string means none), then measure it; Watertight finds holes, and
 * SignedVolume also shows whether the faces point outward. The last tests take faces away, either
 * by naming them up front with Hidden or through DropBuriedFaces, which works from the solids a
 * builder has recorded and depends on the order they were added in.
 */
#include "platform/render/procedural/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/procedural/MeshChecks.h"

namespace ts::render {
namespace {

using test::MeshProblem;
using test::SignedVolume;
using test::Watertight;

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Area of a regular n-gon whose corners lie at distance r: n triangles of r * r * sin(2 pi / n) /
// 2 each. Round shapes are built from flat sides, so their volumes must be compared with this and
// not with pi * r * r; for n = 4, r = 1 it gives 2.
double PolygonArea(int n, double r) { return 0.5 * n * r * r * std::sin(2 * std::numbers::pi / n); }

TEST(MeshBuilder, FrontFaceIsClockwiseSeenFromOutside) {
  // Seen from -z looking along +z (x right, y up) this goes up then right: clockwise.
  MeshBuilder b;
  // The normal is the cross product of the edges from the first corner, in order: (0, 1, 0) x (1,
  // 0, 0) = (0, 0, -1). Swapping the last two corners would turn the face round.
  b.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, kGrey);
  ASSERT_EQ(b.TriangleCount(), 1u);
  for (const Vertex& v : b.Mesh().vertices) {
    EXPECT_NEAR(v.normal.x, 0, 1e-6);
    EXPECT_NEAR(v.normal.y, 0, 1e-6);
    EXPECT_NEAR(v.normal.z, -1, 1e-6);  // towards that viewer
  }
}

struct ClosedCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  double volume;     // expected enclosed volume
  size_t triangles;  // expected count, 0 = not checked
};

TEST(MeshBuilder, ClosedShapesAreWatertightOutwardAndOfTheRightVolume) {
  // Runs counter-clockwise, as a loft profile must. Its six corners give each cap 6 - 2 = 4
  // triangles and the prism six sides of two, hence 20 in the table.
  const Vec2 ell[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // L, area 4, concave
  const std::vector<ClosedCase> cases = {
      {"box",
       [](MeshBuilder& b) {
         b.AddBox({1, 2, 3}, {2, 3, 4}, kGrey);
       },
       24, 12},
      {"turned box",
       [](MeshBuilder& b) {
         b.AddBox({0, 0, 0}, {1, 2, 3}, kGrey, Quat::Euler(30, 45, 60));
       },
       6, 12},
      {"wedge",
       [](MeshBuilder& b) {
         // A wedge is half of its box: 2 * 1 * 3 / 2 = 3. Two triangular ends and three rectangles
         // make 2 + 3 * 2 = 8 triangles.
         b.AddWedge({0, 1, 0}, {2, 1, 3}, kGrey);
       },
       3, 8},
      {"cylinder along x",
       [](MeshBuilder& b) {
         // Twelve sides of two triangles, and two 12-cornered caps of 12 - 2 = 10 each.
         b.AddCylinder({0, 0, 0}, {1, 0, 0}, 0.5f, 2, 12, kGrey);
       },
       PolygonArea(12, 0.5) * 2, 12 * 2 + 2 * 10},
      {"tilted cylinder",
       [](MeshBuilder& b) {
         b.AddCylinder({1, 1, 1}, {1, 1, 0}, 1, 3, 7, kGrey);
       },
       PolygonArea(7, 1) * 3, 0},
      {"frustum",
       [](MeshBuilder& b) {
         // Volume of a cut-off pyramid: height / 3 * (A + B + sqrt(A * B)), with A and B the areas
         // of the two ends.
         b.AddFrustum({0, 0, 0}, {0, 1, 0}, 2, 1, 3, 8, kGrey);
       },
       3.0 / 3.0 * (PolygonArea(8, 2) + PolygonArea(8, 1) + std::sqrt(PolygonArea(8, 2) * PolygonArea(8, 1))), 0},
      {"cone",
       [](MeshBuilder& b) {
         // With one radius at zero each side is a single triangle, six in all, and only the base
         // has a cap, of 6 - 2 = 4.
         b.AddCone({0, 0, 0}, {0, 0, -1}, 1, 3, 6, kGrey);
       },
       PolygonArea(6, 1) * 3 / 3, 6 + 4},
      {"concave prism", [&](MeshBuilder& b) { b.AddPrism(ell, -1, 1.5f, kGrey); }, 4 * 2.5, 6 * 2 + 2 * 4},
      {"square loft",
       [](MeshBuilder& b) {
         const Vec2 sq[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
         // The ends have areas 4 and 1, and sqrt(4 * 1) = 2, so the volume is 2 / 3 * (4 + 1 + 2).
         const LoftRing rings[] = {{0, {1, 1}, {}}, {2, {0.5f, 0.5f}, {}}};
         b.AddLoft(sq, rings, [](int, int) { return kGrey; });
       },
       2.0 / 3.0 * (4 + 1 + 2), 0},
      {"loft to a point",
       [](MeshBuilder& b) {
         const Vec2 sq[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
         // A ring scaled to zero closes the shape in a point, with no cap there: four side
         // triangles and two for the base. The sideways shift of 0.5 leans the pyramid but does
         // not change its volume, 4 * 3 / 3.
         const LoftRing rings[] = {{0, {1, 1}, {}}, {3, {0, 0}, {0, 0.5f}}};
         b.AddLoft(sq, rings, [](int, int) { return kGrey; });
       },
       4.0 * 3 / 3, 4 + 2},
  };
  for (const ClosedCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    EXPECT_EQ(MeshProblem(b.Mesh()), "");
    EXPECT_TRUE(Watertight(b.Mesh()));
    // The sign matters as much as the size: a closed shape with its faces turned inward would give
    // a negative volume and fail here. The tolerance is a thousandth of the expected volume.
    EXPECT_NEAR(SignedVolume(b.Mesh()), c.volume, 1e-3 * c.volume);
    if (c.triangles) { EXPECT_EQ(b.TriangleCount(), c.triangles); }
  }
}

TEST(MeshBuilder, SpheresAreLowPolyAndRound) {
  for (int detail = 0; detail <= MeshBuilder::kMaxSphereDetail; ++detail) {
    SCOPED_TRACE(detail);
    MeshBuilder b;
    b.AddSphere({1, 2, 3}, 2, detail, kGrey);
    // Starts from 20 faces, and each detail level splits every triangle into four: 20, 80, 320.
    EXPECT_EQ(b.TriangleCount(), 20u << (2 * detail));
    EXPECT_EQ(MeshProblem(b.Mesh()), "");
    EXPECT_TRUE(Watertight(b.Mesh()));
    for (const Vertex& v : b.Mesh().vertices) EXPECT_NEAR(Distance(v.pos, {1, 2, 3}), 2.0f, 1e-4f);
    double ball = 4.0 / 3.0 * std::numbers::pi * 8;
    double vol = SignedVolume(b.Mesh());
    // All corners lie on the sphere, so the flat faces cut inside it and the volume stays below
    // the ball's. The 20-face solid fills about 60.5 % of the ball, just above the limit on the
    // next line.
    EXPECT_LT(vol, ball);
    EXPECT_GT(vol, 0.6 * ball);
  }
  // Finer spheres come closer to the ball.
  MeshBuilder coarse, fine;
  coarse.AddSphere({}, 1, 0, kGrey);
  fine.AddSphere({}, 1, 2, kGrey);
  EXPECT_LT(SignedVolume(coarse.Mesh()), SignedVolume(fine.Mesh()));
}

TEST(MeshBuilder, BlobCornersMoveTogether) {
  MeshBuilder b;
  b.AddBlob(
      {0, 0, 0}, {1, 2, 1}, 1, [](Vec3 d) { return 1.0f + 0.3f * d.x * d.x; },
      [](int f) {
        return f % 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
      });
  EXPECT_EQ(MeshProblem(b.Mesh()), "");
  EXPECT_TRUE(Watertight(b.Mesh()));  // shared corners got the same push
  Aabb bounds = b.ComputeBounds();
  // The push depends only on direction. Along x it is 1 + 0.3 * 1 = 1.3 on a radius of 1; along y
  // it is 1 on a radius of 2, giving 4. Both figures need corners lying on the axes.
  EXPECT_NEAR(bounds.Size().x, 2 * 1.3f, 1e-3f);
  EXPECT_NEAR(bounds.Size().y, 4, 1e-3f);
}

TEST(MeshBuilder, BoundsFollowRotationAndPlacement) {
  MeshBuilder b;
  // The 2 x 2 footprint turned by 45 degrees spans its diagonal, 2 * sqrt(2), in x and z, while
  // the height stays 1.
  b.AddBox({0, 0, 0}, {2, 1, 2}, kGrey, Quat::AngleAxis(45, Vec3::Up()));
  Aabb r = b.ComputeBounds();
  EXPECT_NEAR(r.Size().x, 2 * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(r.Size().y, 1, 1e-5f);
  EXPECT_NEAR(r.Size().z, 2 * std::sqrt(2.0f), 1e-4f);

  MeshBuilder c;
  // The axis gives a direction only: its length of 3 does not stretch the cylinder, which stays 4
  // long. Four corners at radius 1 make a square of side sqrt(2), and that exact width along x
  // means its sides, not its corners, face the axes.
  c.AddCylinder({5, 0, 0}, {0, 0, 3}, 1, 4, 4, kGrey);  // square section, flat sides
  Aabb cb = c.ComputeBounds();
  EXPECT_NEAR(cb.Center().x, 5, 1e-5f);
  EXPECT_NEAR(cb.Size().z, 4, 1e-5f);
  EXPECT_NEAR(cb.Size().x, std::sqrt(2.0f), 1e-5f);

  EXPECT_TRUE(ComputeAabb(MeshData{}).empty);
  // Bounds of nothing have size zero, so callers may read Size() without testing for empty first.
  EXPECT_EQ(ComputeAabb(MeshData{}).Size(), Vec3{});
}

TEST(MeshBuilder, QuadsAndPolygons) {
  MeshBuilder flat;
  // Seen from above, these corners run clockwise, so the face looks up, towards +y.
  flat.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, kGrey);
  EXPECT_EQ(flat.TriangleCount(), 2u);
  EXPECT_EQ(flat.Mesh().vertices.size(), 4u);  // one flat face shares its corners
  EXPECT_NEAR(flat.Mesh().vertices[0].normal.y, 1, 1e-6f);

  MeshBuilder bent;
  // One corner is raised by 0.5, so the four no longer share a plane. The quad becomes two
  // triangles with normals of their own; vertices 0 and 3 belong to different ones.
  bent.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0.5f, 1}, {1, 0, 0}, kGrey);
  ASSERT_EQ(bent.TriangleCount(), 2u);
  EXPECT_EQ(MeshProblem(bent.Mesh()), "");
  EXPECT_LT(Dot(bent.Mesh().vertices[0].normal, bent.Mesh().vertices[3].normal), 0.99f);

  // Repeated and collinear corners do not change the area or produce slivers.
  MeshBuilder messy;
  // The first corner comes twice, and the points at z = 1 lie on straight edges. What remains is a
  // 2 x 2 square of area 4.
  const Vec3 pts[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {2, 0, 2}, {2, 0, 1}, {2, 0, 0}};
  messy.AddPolygon(pts, kGrey);
  EXPECT_EQ(MeshProblem(messy.Mesh()), "");
  double area = 0;
  for (size_t t = 0; t < messy.TriangleCount(); ++t) area += test::TriangleArea(messy.Mesh(), t);
  EXPECT_NEAR(area, 4, 1e-5);

  // A U shape: concave, still all triangles face the same way.
  MeshBuilder u;
  // A 3 x 3 square less a 1 x 2 notch: area 7, and eight corners give 8 - 2 = 6 triangles. A
  // simple fan from one corner would cover the notch.
  const Vec3 up[] = {{0, 0, 0}, {0, 3, 0}, {1, 3, 0}, {1, 1, 0}, {2, 1, 0}, {2, 3, 0}, {3, 3, 0}, {3, 0, 0}};
  u.AddPolygon(up, kGrey);
  EXPECT_EQ(u.TriangleCount(), 6u);
  EXPECT_EQ(MeshProblem(u.Mesh()), "");
  area = 0;
  for (size_t t = 0; t < u.TriangleCount(); ++t) area += test::TriangleArea(u.Mesh(), t);
  EXPECT_NEAR(area, 7, 1e-5);

  MeshBuilder tiny;
  // Triangles without a usable area, three points in a line or sides of 1e-5, are left out
  // quietly, with no exception.
  tiny.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, kGrey);
  tiny.AddTriangle({0, 0, 0}, {1e-5f, 0, 0}, {0, 1e-5f, 0}, kGrey);
  EXPECT_EQ(tiny.TriangleCount(), 0u);
}

TEST(MeshBuilder, AppendAndTransformKeepFacesOutward) {
  MeshBuilder box;
  // Spans 0 to 1 in x, touching the plane it is later mirrored in, so a mirrored copy can be told
  // from the original by its bounds.
  box.AddBox({0.5f, 0, 0}, {1, 2, 3}, kGrey);
  struct Case {
    const char* name;
    Mat4 m;
    double volume;
  };
  // Expected volumes are 6 times the size of the scale product: 2 * 0.5 * 3 gives 18 and -1 * -2
  // gives 12. Mirroring one axis reverses the winding, which has to be undone to keep faces
  // outward; two mirrored axes cancel out.
  const Case cases[] = {
      {"shift", Mat4::TRS({3, 0, 0}, Quat::Identity(), Vec3::One()), 6},
      {"stretch", Mat4::TRS({}, Quat::Euler(10, 20, 30), {2, 0.5f, 3}), 18},
      {"mirror x", Mat4::TRS({}, Quat::Identity(), {-1, 1, 1}), 6},
      {"mirror two axes", Mat4::TRS({}, Quat::Identity(), {-1, -2, 1}), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder appended;
    appended.AddBox({0, 10, 0}, {1, 1, 1}, kGrey);
    appended.Append(box, c.m);
    EXPECT_EQ(appended.TriangleCount(), 24u);
    EXPECT_EQ(MeshProblem(appended.Mesh()), "");
    EXPECT_TRUE(Watertight(appended.Mesh()));
    // Signed volumes add up, so an appended box turned inside out would be subtracted from the 1
    // of the first box.
    EXPECT_NEAR(SignedVolume(appended.Mesh()), 1 + c.volume, 1e-3);

    MeshBuilder moved;
    moved.Append(box);
    // The same matrices applied in place must keep the same promises as Append with a matrix.
    moved.Transform(c.m);
    EXPECT_EQ(MeshProblem(moved.Mesh()), "");
    EXPECT_NEAR(SignedVolume(moved.Mesh()), c.volume, 1e-3);
  }
  // The mirror really mirrors: the box now lies on the negative side.
  MeshBuilder m;
  m.Append(box, Mat4::TRS({}, Quat::Identity(), {-1, 1, 1}));
  EXPECT_NEAR(m.ComputeBounds().max.x, 0, 1e-6f);

  MeshBuilder twice;
  twice.AddBox({}, {1, 1, 1}, kGrey);
  // The source is also the target, so the append must cope with its input growing under it. Boxes
  // at x = 0 and x = 2 span -0.5 to 2.5, a width of 3.
  twice.Append(twice, Mat4::TRS({2, 0, 0}, Quat::Identity(), Vec3::One()));
  EXPECT_EQ(twice.TriangleCount(), 24u);
  EXPECT_NEAR(twice.ComputeBounds().Size().x, 3, 1e-6f);
  EXPECT_EQ(MeshProblem(twice.Mesh()), "");

  // Take hands over the mesh and leaves the builder empty; 24 triangles have 72 indices.
  MeshData taken = twice.Take();
  EXPECT_EQ(taken.indices.size(), 72u);
  EXPECT_EQ(twice.TriangleCount(), 0u);
  EXPECT_TRUE(twice.Mesh().vertices.empty());
}

TEST(MeshBuilder, LoftColoursBandsAndCaps) {
  const Vec2 tri[] = {{0, 0}, {1, 0}, {0, 1}};
  // Three rings make two bands, each with a side face for every one of the three profile edges.
  const LoftRing rings[] = {{0, {1, 1}, {}}, {1, {1, 1}, {}}, {2, {1, 1}, {}}};
  MeshBuilder b;
  b.AddLoft(tri, rings, [](int ring, int seg) {
    // A negative segment means a cap. Sides always get blue 1 and caps blue 0, which is how the
    // loop below tells them apart.
    return seg < 0 ? Color{0, 0, 0, 1} : Color{0.25f * static_cast<float>(ring), 0.25f * static_cast<float>(seg), 1, 1};
  });
  EXPECT_EQ(MeshProblem(b.Mesh()), "");
  EXPECT_TRUE(Watertight(b.Mesh()));
  // Every face's colour tells where it is: side faces by ring and edge, caps black at the ends.
  const MeshData& m = b.Mesh();
  int caps = 0;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    Vec3 a = test::Corner(m, t, 0), c1 = test::Corner(m, t, 1), c2 = test::Corner(m, t, 2);
    Vec3 centre = (a + c1 + c2) / 3.0f;
    Color col = m.vertices[m.indices[t * 3]].color;
    if (col.b == 0) {
      ++caps;
      EXPECT_TRUE(std::fabs(centre.z) < 1e-5f || std::fabs(centre.z - 2) < 1e-5f);
      continue;
    }
    // A band is coloured with the index of its first ring. Side triangles have centres a third or
    // two thirds of the way along their band, so z < 1 picks band 0 without ties.
    EXPECT_EQ(col.r, centre.z < 1 ? 0.0f : 0.25f);
    // Finds the edge from the position: edge 0 lies on y = 0, edge 2 on x = 0, and what is left is
    // the slanted edge 1.
    int seg = centre.y < 1e-5f ? 0 : (centre.x < 1e-5f ? 2 : 1);
    EXPECT_EQ(col.g, 0.25f * static_cast<float>(seg));
  }
  EXPECT_EQ(caps, 2);
}

TEST(MeshBuilder, BadInputIsRefusedWithTheCallNamed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec2 clockwise[] = {{0, 0}, {0, 1}, {1, 0}};
  const Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vec3 bowtie[] = {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};       // no net area
  // The signed area here is 0.5, so looking for a zero area alone would miss the crossing.
  const Vec3 lopsided[] = {{0, 0, 0}, {2, 0, 1}, {2, 0, 0}, {0, 0, 1.5f}};  // some net area
  // AddQuad folds a raised corner into two flat triangles; a polygon with one is refused instead.
  const Vec3 warped[] = {{0, 0, 0}, {0, 0, 1}, {1, 0.5f, 1}, {1, 0, 0}, {0.5f, 0, -0.5f}};
  const Vec3 two[] = {{0, 0, 0}, {1, 0, 0}};
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> call;
    // Text expected right after "MeshBuilder::" in the message. It names the call that does the
    // check, which for a prism's profile and placement is AddLoft, while AddPrism itself reports a
    // bad z range or bad hidden faces.
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"too few segments",
       [](MeshBuilder& b) {
         b.AddCylinder({}, {0, 1, 0}, 1, 1, 2, kGrey);
       },
       "AddCylinder: segments"},
      {"no axis",
       [](MeshBuilder& b) {
         b.AddCylinder({}, {0, 0, 0}, 1, 1, 8, kGrey);
       },
       "AddCylinder: axis"},
      {"flat box",
       [](MeshBuilder& b) {
         b.AddBox({}, {1, 0, 1}, kGrey);
       },
       "AddBox: size.y"},
      {"nan centre",
       [nan](MeshBuilder& b) {
         b.AddBox({nan, 0, 0}, {1, 1, 1}, kGrey);
       },
       "AddBox: center"},
      {"colour",
       [](MeshBuilder& b) {
         b.AddBox({}, {1, 1, 1}, {1.5f, 0, 0, 1});
       },
       "AddBox: colour"},
      {"sphere detail", [](MeshBuilder& b) { b.AddSphere({}, 1, 9, kGrey); }, "AddSphere: detail"},
      {"negative radius", [](MeshBuilder& b) { b.AddSphere({}, -1, 1, kGrey); }, "AddSphere: radius"},
      {"no radii",
       [](MeshBuilder& b) {
         b.AddFrustum({}, {0, 1, 0}, 0, 0, 1, 8, kGrey);
       },
       "AddFrustum: radii"},
      {"two points", [&](MeshBuilder& b) { b.AddPolygon(two, kGrey); }, "AddPolygon: needs at least 3"},
      {"crossing outline", [&](MeshBuilder& b) { b.AddPolygon(bowtie, kGrey); }, "AddPolygon: outline crosses"},
      {"lopsided crossing", [&](MeshBuilder& b) { b.AddPolygon(lopsided, kGrey); }, "AddPolygon: outline crosses"},
      {"not planar", [&](MeshBuilder& b) { b.AddPolygon(warped, kGrey); }, "AddPolygon: points are not in one plane"},
      {"clockwise profile", [&](MeshBuilder& b) { b.AddPrism(clockwise, 0, 1, kGrey); },
       "AddLoft: profile must run counter-clockwise"},
      {"empty prism", [&](MeshBuilder& b) { b.AddPrism(square, 1, 1, kGrey); }, "AddPrism: z1"},
      {"rings out of order",
       [&](MeshBuilder& b) {
         const LoftRing rings[] = {{1, {1, 1}, {}}, {0, {1, 1}, {}}};
         b.AddLoft(square, rings, [](int, int) { return kGrey; });
       },
       "AddLoft: ring 1: z must increase"},
      {"singular placement",
       [&](MeshBuilder& b) {
         // A scale of 0 in y flattens everything into a plane, so the matrix has no inverse.
         b.AddPrism(square, 0, 1, kGrey, Mat4::TRS({}, Quat::Identity(), {1, 0, 1}));
       },
       "AddLoft: transform is singular"},
      {"projective transform", [](MeshBuilder& b) { b.Transform(Mat4::Perspective(60, 1, 0.1f, 10)); },
       "Transform: transform is not affine"},
      {"bad index",
       [](MeshBuilder& b) {
         MeshData bad;
         bad.vertices.resize(3);
         // The message gives the position in the index list first, then the value: entry 2 holds
         // 3, while three vertices allow only 0 to 2.
         bad.indices = {0, 1, 3};
         b.Append(bad);
       },
       "Append: index 2 = 3 is past the 3 vertices"},
      {"ragged indices",
       [](MeshBuilder& b) {
         MeshData bad;
         bad.vertices.resize(3);
         bad.indices = {0, 1};
         b.Append(bad);
       },
       "Append: index count 2"},
      {"box hiding a profile edge",
       [](MeshBuilder& b) {
         Hidden h;
         b.AddBox({}, {1, 1, 1}, kGrey, Quat::Identity(), h.Edge(0));
       },
       "AddBox: a box has no profile edges"},
      {"box hiding every face",
       [](MeshBuilder& b) {
         b.AddBox({}, {1, 1, 1}, kGrey, Quat::Identity(),
                  {Side::kRight, Side::kLeft, Side::kTop, Side::kBottom, Side::kFront, Side::kBack});
       },
       "AddBox: hides every face"},
      {"cylinder hiding a side",
       [](MeshBuilder& b) {
         b.AddCylinder({}, {0, 1, 0}, 1, 1, 8, kGrey, {Side::kTop});
       },
       "AddCylinder: can leave out only its end caps"},
      {"cylinder hiding an edge",
       [](MeshBuilder& b) {
         Hidden h;
         // A cylinder accepts no profile edges, so even a small index is reported as past a count
         // of 0.
         b.AddCylinder({}, {0, 1, 0}, 1, 1, 8, kGrey, h.Edge(2));
       },
       "AddCylinder: hides profile edge 2 of 0"},
      {"prism edge past its profile",
       [&](MeshBuilder& b) {
         Hidden h;
         // The square has edges 0 to 3, which makes 4 the first index out of range.
         b.AddPrism(square, 0, 1, kGrey, Mat4::Identity(), h.Edge(4));
       },
       "AddPrism: hides profile edge 4 of 4"},
      {"prism hiding every face",
       [&](MeshBuilder& b) {
         // Both caps and all four sides: nothing would be left to draw. Edge() can be chained,
         // each call adding one more edge.
         Hidden h{Side::kFront, Side::kBack};
         b.AddPrism(square, 0, 1, kGrey, Mat4::Identity(), h.Edge(0).Edge(1).Edge(2).Edge(3));
       },
       "AddPrism: hides every face"},
      {"edge index below 0", [](MeshBuilder&) { Hidden{}.Edge(-1); }, "Hidden::Edge: edge index must be in 0..31"},
      {"edge index past 31", [](MeshBuilder&) { Hidden{}.Edge(32); }, "Hidden::Edge: edge index must be in 0..31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    try {
      c.call(b);
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      // Checks both the prefix and the rest of the message, so an error raised by the wrong call
      // does not pass.
      EXPECT_NE(std::string(e.what()).find(std::string("MeshBuilder::") + c.mentions), std::string::npos) << e.what();
    }
  }
}

// Outward normals of a mesh's faces, one per triangle.
std::vector<Vec3> FaceNormals(const MeshData& m) {
  // Crosses the two edges in winding order, which points outward for faces that are clockwise seen
  // from outside; swapping the operands would flip every normal.
  std::vector<Vec3> n;
  for (size_t t = 0; t < m.indices.size() / 3; ++t)
    n.push_back(Cross(test::Corner(m, t, 1) - test::Corner(m, t, 0), test::Corner(m, t, 2) - test::Corner(m, t, 0))
                    .Normalized());
  return n;
}
// Counts triangles whose normal is within about 2.5 degrees of dir, which must be of unit length
// for the threshold to mean that.
size_t Facing(const MeshData& m, Vec3 dir) {
  size_t k = 0;
  for (Vec3 n : FaceNormals(m)) k += Dot(n, dir) > 0.999f ? 1 : 0;
  return k;
}

TEST(MeshBuilder, HiddenFacesAreLeftOutOnlyWhereNamed) {
  const Vec2 trapezoid[] = {{-2, 0}, {2, 0}, {1.5f, 0.5f}, {-1.5f, 0.5f}};  // edge 0 is the bottom
  const Quat turn = Quat::Euler(0, 90, 0);  // the box's own right now faces back
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    size_t triangles;
    Vec3 gone;  // no face looks this way any more (zero: nothing checked)
  };
  Hidden bottomEdge;
  bottomEdge.Edge(0);
  const std::vector<Case> cases = {
      {"box, nothing named", [](MeshBuilder& b) { b.AddBox({}, {1, 2, 3}, kGrey); }, 12, {}},
      {"box without its bottom",
       [](MeshBuilder& b) { b.AddBox({}, {1, 2, 3}, kGrey, Quat::Identity(), {Side::kBottom}); }, 10, -Vec3::Up()},
      {"box without its front and top",
       [](MeshBuilder& b) { b.AddBox({}, {1, 2, 3}, kGrey, Quat::Identity(), {Side::kFront, Side::kTop}); }, 8,
       Vec3::Forward()},
      {"turned box: sides named in its own frame",
       [&](MeshBuilder& b) { b.AddBox({}, {1, 2, 3}, kGrey, turn, {Side::kRight}); }, 10, turn * Vec3::Right()},
      {"cylinder without its far cap",
       [](MeshBuilder& b) { b.AddCylinder({}, Vec3::Up(), 1, 2, 8, kGrey, {Side::kFront}); }, 16 + 6, Vec3::Up()},
      {"prism without its bottom",
       [&](MeshBuilder& b) { b.AddPrism(trapezoid, 0, 4, kGrey, Mat4::Identity(), bottomEdge); }, 10, -Vec3::Up()},
      {"prism without its start cap",
       [&](MeshBuilder& b) { b.AddPrism(trapezoid, 0, 4, kGrey, Mat4::Identity(), {Side::kBack}); }, 10,
       -Vec3::Forward()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    EXPECT_EQ(b.TriangleCount(), c.triangles);
    // These meshes are open on purpose. A missing face is not a problem to MeshProblem; only
    // Watertight reports it.
    EXPECT_EQ(MeshProblem(b.Mesh()), "");
    // A zero direction marks the case where nothing was hidden, so the shape must still be closed
    // and there is no missing side to look for.
    if (c.gone.LengthSq() == 0) {
      EXPECT_TRUE(Watertight(b.Mesh()));
      continue;
    }
    EXPECT_FALSE(Watertight(b.Mesh()));
    EXPECT_EQ(Facing(b.Mesh(), c.gone), 0u);
    // The opposite side has to survive: leaving out both would also pass the check above.
    EXPECT_GT(Facing(b.Mesh(), -c.gone), 0u) << "the opposite face went too";
  }
}

// Buried-face fixtures: a solid, and where another one sits against it.
struct BuriedCase {
  const char* name;
  // Called twice for each case, on two builders, so it has to produce the same faces in the same
  // order both times.
  std::function<void(MeshBuilder&)> build;
  size_t kept;
  std::function<bool(Vec3 centre, Vec3 normal)> dropped;  // which faces should go
};

TEST(MeshBuilder, DropsOnlyFacesBuriedInAnotherSolid) {
  const Color glass{0.4f, 0.6f, 0.8f, 0.5f};
  auto none = [](Vec3, Vec3) { return false; };
  const Vec2 ell[] = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};  // concave
  MeshBuilder sleeper;
  sleeper.AddBox({0, 0.25f, 0}, {2, 0.5f, 0.3f}, kGrey);
  // A copy of the triangles alone. Unlike the builder it came from, plain mesh data carries no
  // record of its solids.
  MeshData rawSleeper = sleeper.Mesh();
  const std::vector<BuriedCase> cases = {
      {"box wholly inside another", [](MeshBuilder& b) {
         b.AddBox({}, {4, 4, 4}, kGrey);
         b.AddBox({0.5f, 0, 0}, {1, 1, 1}, kGrey);
       },
       12, [](Vec3 c, Vec3) { return std::fabs(c.x) < 1.5f && std::fabs(c.y) < 1.5f && std::fabs(c.z) < 1.5f; }},
      {"box resting on a slab loses only its underside", [](MeshBuilder& b) {
         b.AddBox({0, -0.5f, 0}, {4, 1, 4}, kGrey);
         // Its underside lies on the slab's top at y = 0, well inside the slab's edges. Those two
         // triangles go: 24 - 2 = 22.
         b.AddBox({0, 0.25f, 0}, {2, 0.5f, 0.3f}, kGrey);
       },
       22, [](Vec3 c, Vec3 n) { return std::fabs(c.y) < 1e-4f && n.y < -0.9f; }},
      {"overlapping boxes lose the faces inside each other", [](MeshBuilder& b) {
         b.AddBox({0, 0, 0}, {2, 2, 2}, kGrey);
         // Reaches from x = 0.5 to 2.5 against a first box ending at x = 1, so only its left face
         // is wholly inside. Its long sides stick out and stay.
         b.AddBox({1.5f, 0, 0}, {2, 1, 1}, kGrey);
       },
       22, [](Vec3 c, Vec3) { return std::fabs(c.x - 0.5f) < 1e-4f; }},
      {"a post through a slab keeps everything (each face reaches out)", [](MeshBuilder& b) {
         b.AddBox({}, {4, 0.5f, 4}, kGrey);
         b.AddBox({}, {0.2f, 3, 0.2f}, kGrey);
       },
       24, none},
      {"a face lying along the other's edge is kept (it can win a depth tie)", [](MeshBuilder& b) {
         b.AddBox({0, 0.05f, 0.5f}, {0.1f, 0.1f, 1}, kGrey);   // foot
         // Touches the foot's top at y = 0.1, but both reach from z = 0 to 1, so the underside
         // runs up to the foot's edge. That is what separates it from the box on the slab, whose
         // underside goes.
         b.AddBox({0, 0.3f, 0.5f}, {0.04f, 0.4f, 1}, kGrey);  // web on it, ends flush
       },
       24, none},
      {"faces nearer the surface than the margin stay", [](MeshBuilder& b) {
         b.AddBox({}, {2, 2, 2}, kGrey);
         // Spans z = 0.97 to 0.99 under a front face at z = 1. The back, 3 cm deep, goes and the
         // front, 1 cm deep, stays, so the margin lies between the two.
         b.AddBox({0, 0, 0.98f}, {1, 1, 0.02f}, kGrey);  // 1 and 3 cm under the big box's front
       },
       22, [](Vec3 c, Vec3 n) { return std::fabs(c.z - 0.97f) < 1e-4f && n.z < -0.9f; }},
      {"a lumpy solid buries what lies deep in its middle", [](MeshBuilder& b) {
         b.AddBlob({}, {2, 2, 2}, 1, [](Vec3 d) { return d.y > 0.5f ? 1.5f : 1.0f; },
                   [](int) { return kGrey; });
         b.AddBox({0.2f, 0, 0}, {0.6f, 0.6f, 0.6f}, kGrey);   // deep inside
         // Spans y = 2.05 to 2.35: under the bump, which rises to 3, but outside the radius 2
         // ball. The bumps do not count as cover, so its 12 triangles stay beside the blob's 80.
         b.AddBox({0, 2.2f, 0}, {0.3f, 0.3f, 0.3f}, kGrey);   // in a bump, beyond the ball
       },
       80 + 12, [](Vec3 c, Vec3) { return c.LengthSq() < 1.0f; }},
      {"a solid added after the face hides nothing (far off, a depth tie goes to the first drawn)",
       [](MeshBuilder& b) {
         // Covered completely by the next box, yet kept, because only solids added earlier can
         // bury a face.
         b.AddBox({}, {1, 1, 1}, kGrey);
         b.AddBox({}, {4, 4, 4}, kGrey);
       },
       24, none},
      {"see-through solids bury nothing", [&](MeshBuilder& b) {
         b.AddBox({}, {4, 4, 4}, glass);
         b.AddBox({}, {1, 1, 1}, kGrey);
       },
       24, none},
      {"an open solid buries nothing", [](MeshBuilder& b) {
         // Ten triangles without the top, plus the twelve of the inner box.
         b.AddBox({}, {4, 4, 4}, kGrey, Quat::Identity(), {Side::kTop});
         b.AddBox({}, {1, 1, 1}, kGrey);
       },
       22, none},
      {"a concave solid buries nothing", [&](MeshBuilder& b) {
         b.AddPrism(ell, -2, 2, kGrey);
         // Truly inside the corner of the L, and still kept: a concave solid is not used as cover
         // at all.
         b.AddBox({0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, kGrey);
       },
       20 + 12, none},
      {"solids appended from a builder, stretched and mirrored, still bury", [&](MeshBuilder& b) {
         MeshBuilder slab;
         slab.AddBox({0, -0.5f, 0}, {4, 1, 4}, kGrey);
         // The slab's record has to follow the matrix. Its top stays at y = 0 under the mirror and
         // the stretch, so the sleeper's underside is buried as before.
         b.Append(slab, Mat4::TRS({}, Quat::Identity(), {-1, 1, 2}));
         b.Append(sleeper);
       },
       22, [](Vec3 c, Vec3 n) { return std::fabs(c.y) < 1e-4f && n.y < -0.9f; }},
      {"a mesh appended as plain data is buried but buries nothing", [&](MeshBuilder& b) {
         b.AddBox({0, -0.5f, 0}, {4, 1, 4}, kGrey);
         b.Append(rawSleeper);
         MeshData rawSlab;
         MeshBuilder s2;
         s2.AddBox({0, 3, 0}, {4, 1, 4}, kGrey);
         // Take gives plain data, so the slab keeps its triangles but loses its record and can no
         // longer hide the box added below.
         rawSlab = s2.Take();
         b.Append(rawSlab);
         b.AddBox({0, 3.25f, 0}, {1, 0.5f, 1}, kGrey);  // half in the plain slab
       },
       12 + 10 + 12 + 12, [](Vec3 c, Vec3 n) { return std::fabs(c.y) < 1e-4f && n.y < -0.9f; }},
  };
  for (const BuriedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built the same way but never thinned out; it is the reference that the result is compared
    // with.
    MeshBuilder whole;
    c.build(whole);
    MeshBuilder b;
    c.build(b);
    b.DropBuriedFaces();
    EXPECT_EQ(b.TriangleCount(), c.kept);
    EXPECT_EQ(MeshProblem(b.Mesh()), "");
    // What stays is exactly the whole mesh's faces minus the expected ones, in order.
    const MeshData& w = whole.Mesh();
    const MeshData& m = b.Mesh();
    // Walks the thinned mesh alongside the whole one and moves on only at faces expected to stay,
    // so a wrong face, a missing one or a changed order all show up.
    size_t next = 0;
    for (size_t t = 0; t < w.indices.size() / 3; ++t) {
      Vec3 p[3] = {test::Corner(w, t, 0), test::Corner(w, t, 1), test::Corner(w, t, 2)};
      Vec3 n = Cross(p[1] - p[0], p[2] - p[0]).Normalized();
      if (c.dropped((p[0] + p[1] + p[2]) / 3.0f, n)) continue;
      // Stops the test before Corner would read past the end of the thinned mesh.
      ASSERT_LT(next, m.indices.size() / 3) << "face " << t << " was dropped";
      // Compared exactly: dropping faces may renumber vertices but must not move them.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(test::Corner(m, next, k), p[k]) << "face " << t;
      ++next;
    }
    // Catches faces left at the end that the reference does not account for.
    EXPECT_EQ(next, m.indices.size() / 3);
    // Only the vertices still in use stay.
    std::vector<bool> used(m.vertices.size(), false);
    for (uint32_t i : m.indices) used[i] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
  }
}

TEST(MeshBuilder, DroppingTwiceChangesNothingMoreAndTakeForgetsTheSolids) {
  MeshBuilder b;
  b.AddBox({}, {4, 4, 4}, kGrey);
  b.AddBox({}, {1, 1, 1}, kGrey);
  // Away from the others, so it takes no part in the first drop: 12 for the big box, none for the
  // buried one and 12 for this.
  b.AddBox({10, 0, 0}, {4, 4, 4}, kGrey);
  b.DropBuriedFaces();
  EXPECT_EQ(b.TriangleCount(), 24u);
  // The untouched solids still bury what is added later.
  b.AddBox({10, 0, 0}, {1, 1, 1}, kGrey);
  // The records outlive a drop. The new box sits inside the one at x = 10 and goes completely,
  // leaving 24 again.
  b.DropBuriedFaces();
  EXPECT_EQ(b.TriangleCount(), 24u);
  // Clears the recorded solids with the mesh. If the 4 wide box at the origin were still known,
  // the new box there would vanish and the count would be 0 instead of 12.
  b.Take();
  b.AddBox({}, {1, 1, 1}, kGrey);
  b.DropBuriedFaces();
  EXPECT_EQ(b.TriangleCount(), 12u);
}

}  // namespace
}  // namespace ts::render
