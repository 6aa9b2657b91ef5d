/*
 * Tests the collision queries on boxes, spheres and capsules: overlap with its contact, distance
 * with closest points, sweeps, bounds and the refusal of bad arguments. Tables hold answers worked
 * out by hand, and seeded random shapes are held against properties that must be true for any
 * pair. Those properties rest on two helpers written from the shapes' definitions: Inside tells
 * whether a point lies in a shape, and Support how far a shape reaches in a direction. Overlap
 * normals point from the first shape to the second, while sweep normals point from the obstacle
 * back to the mover.
 */
#include "platform/physics/core/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ts::phys {
namespace {

void ExpectNear(Vec3 got, Vec3 want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Containment checks written independently of the code under test.
float SegDist(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  // Projects p onto the line and clamps to the ends. A segment of zero length gives t = 0, which
  // avoids a division by zero.
  float t = ab.LengthSq() > 0 ? Clamp01(Dot(p - a, ab) / ab.LengthSq()) : 0;
  return Distance(p, a + ab * t);
}

// tol widens the shape on all sides, so that points on the surface pass in spite of rounding.
bool Inside(const Shape& s, Vec3 p, float tol) {
  switch (s.kind) {
    case ShapeKind::Sphere: return Distance(p, s.center) <= s.radius + tol;
    case ShapeKind::Capsule: return SegDist(p, s.a, s.b) <= s.radius + tol;
    case ShapeKind::Box: {
      // Turning the offset back by the box's rotation puts the point in the box's own axes, where
      // the test is a plain comparison for each axis.
      Vec3 l = s.rotation.Inverse() * (p - s.center);
      return std::fabs(l.x) <= s.halfExtents.x + tol && std::fabs(l.y) <= s.halfExtents.y + tol &&
             std::fabs(l.z) <= s.halfExtents.z + tol;
    }
  }
  return false;
}

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

const char* KindName(ShapeKind k) {
  return k == ShapeKind::Box ? "box" : (k == ShapeKind::Sphere ? "sphere" : "capsule");
}

const Shape kUnitBox = Shape::Box({0, 0, 0}, {1, 1, 1});
// How far a box with half extents of 1 reaches along an axis once it is turned 45 degrees about a
// perpendicular one.
const float kR2 = std::sqrt(2.0f);

// The normal points from a to b, and depth is how far the shapes must be moved apart along it.
// Touching shapes have a depth of 0 and still count as overlapping.
struct OverlapCase {
  const char* name;
  Shape a, b;
  bool overlap;
  Vec3 normal;  // checked when overlapping
  float depth;
};

TEST(CollisionOverlap, EveryPairKindApartTouchingAndDeep) {
  const Shape capX = Shape::Capsule({-5, 0, 0}, {5, 0, 0}, 1);
  const Quat yaw45 = Quat::Euler(0, 45, 0);
  // Two depths worked out: the sphere with its centre inside the box at x 0.8 is 0.2 from the face
  // and needs its radius of 0.5 more, so 0.7. The capsule through the box has its underside at y
  // 0.25 and the top face is at 1, so 0.75.
  const std::vector<OverlapCase> cases = {
      // sphere-sphere
      {"sphere-sphere apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({3, 0, 0}, 1), false, {}, 0},
      {"sphere-sphere touching", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2, 0, 0}, 1), true, {1, 0, 0}, 0},
      {"sphere-sphere deep", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({0, 0, 1}, 1), true, {0, 0, 1}, 1},
      {"small sphere inside big", Shape::Sphere({0, 0, 0}, 5), Shape::Sphere({0, 1, 0}, 1), true, {0, 1, 0}, 5},
      // sphere-capsule
      {"sphere-capsule apart", Shape::Sphere({0, 3, 0}, 1), capX, false, {}, 0},
      {"sphere-capsule touching", Shape::Sphere({2, 2, 0}, 1), capX, true, {0, -1, 0}, 0},
      {"sphere-capsule deep at the cap", Shape::Sphere({6.5f, 0, 0}, 1), capX, true, {-1, 0, 0}, 0.5f},
      // capsule-capsule
      {"crossed capsules apart", capX, Shape::Capsule({0, 3, -5}, {0, 3, 5}, 1), false, {}, 0},
      {"crossed capsules touching", capX, Shape::Capsule({0, 2, -5}, {0, 2, 5}, 1), true, {0, 1, 0}, 0},
      {"crossed capsules deep", capX, Shape::Capsule({0, 1, -5}, {0, 1, 5}, 1), true, {0, 1, 0}, 1},
      {"parallel capsules deep", capX, Shape::Capsule({-2, 0, 1.5f}, {8, 0, 1.5f}, 1), true, {0, 0, 1}, 0.5f},
      // box-sphere
      {"box-sphere apart", kUnitBox, Shape::Sphere({3, 0, 0}, 1), false, {}, 0},
      {"box-sphere touching a face", kUnitBox, Shape::Sphere({2, 0, 0}, 1), true, {1, 0, 0}, 0},
      {"box-sphere deep", kUnitBox, Shape::Sphere({0, 1.5f, 0}, 1), true, {0, 1, 0}, 0.5f},
      {"box-sphere centre inside", kUnitBox, Shape::Sphere({0.8f, 0, 0}, 0.5f), true, {1, 0, 0}, 0.7f},
      {"box-sphere at a corner", kUnitBox, Shape::Sphere({1.5f, 1.5f, 1.5f}, 1), true, Vec3{1, 1, 1}.Normalized(),
       1 - std::sqrt(0.75f)},
      {"turned box-sphere touching the edge",
       Shape::Box({0, 0, 0}, {1, 1, 1}, yaw45),
       Shape::Sphere({kR2 + 1, 0, 0}, 1),
       true,
       {1, 0, 0},
       0},
      // box-capsule
      {"box-capsule apart", kUnitBox, Shape::Capsule({-3, 2.5f, 0}, {3, 2.5f, 0}, 0.5f), false, {}, 0},
      {"box-capsule touching", kUnitBox, Shape::Capsule({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.5f), true, {0, 1, 0}, 0},
      {"box-capsule deep", kUnitBox, Shape::Capsule({-3, 1.2f, 0}, {3, 1.2f, 0}, 0.5f), true, {0, 1, 0}, 0.3f},
      {"capsule through the box", kUnitBox, Shape::Capsule({-3, 0.5f, 0}, {3, 0.5f, 0}, 0.25f), true, {0, 1, 0}, 0.75f},
      {"capsule end against a face", kUnitBox, Shape::Capsule({0, 0, 1.3f}, {0, 0, 6}, 0.5f), true, {0, 0, 1}, 0.2f},
      // box-box
      {"box-box apart", kUnitBox, Shape::Box({3, 0, 0}, {1, 1, 1}), false, {}, 0},
      {"box-box touching", kUnitBox, Shape::Box({0, 0, 2}, {1, 1, 1}), true, {0, 0, 1}, 0},
      {"box-box deep", kUnitBox, Shape::Box({1.5f, 0.2f, 0}, {1, 1, 1}), true, {1, 0, 0}, 0.5f},
      {"box-box corner into a face",
       kUnitBox,
       Shape::Box({1 + kR2 - 0.1f, 0, 0}, {1, 1, 1}, yaw45),
       true,
       {1, 0, 0},
       0.1f},
      {"box-box big on small",
       Shape::Box({0, -5, 0}, {50, 5, 50}),
       Shape::Box({3, 0.9f, -2}, {1, 1, 1}, yaw45),
       true,
       {0, 1, 0},
       0.1f},
      {"box-box edge across edge",
       Shape::Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(0, 0, 45)),
       Shape::Box({0, 2 * kR2 - 0.1f, 0}, {1, 1, 1}, Quat::Euler(45, 0, 0)),
       true,
       {0, 1, 0},
       0.1f},
      {"turned boxes apart by a gap", kUnitBox, Shape::Box({1 + kR2 + 0.01f, 0, 0}, {1, 1, 1}, yaw45), false, {}, 0},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pair runs in both orders. The answer and the depth must stay the same and the normal
    // must flip, so the result may not depend on which kind comes first.
    for (bool swapped : {false, true}) {
      SCOPED_TRACE(swapped ? "swapped" : "as written");
      const Shape& a = swapped ? c.b : c.a;
      const Shape& b = swapped ? c.a : c.b;
      Contact ct;
      ASSERT_EQ(Overlap(a, b, &ct), c.overlap);
      EXPECT_EQ(Overlap(a, b), c.overlap);
      if (!c.overlap) {
        EXPECT_GT(Distance(a, b), 0);
        continue;
      }
      ExpectNear(ct.normal, swapped ? -c.normal : c.normal, 1e-3f);
      EXPECT_NEAR(ct.depth, c.depth, 1e-3f);
      EXPECT_TRUE(Inside(a, ct.point, 1e-3f)) << ct.point.x << " " << ct.point.y << " " << ct.point.z;
      EXPECT_TRUE(Inside(b, ct.point, 1e-3f)) << ct.point.x << " " << ct.point.y << " " << ct.point.z;
      // Touching shapes may come out a rounding error apart, so the distance is held to the touch
      // tolerance and not to 0.
      EXPECT_LE(Distance(a, b), kTouchTolerance);
    }
  }
}

TEST(CollisionOverlap, ContactPointSitsWhereTheShapesMeet) {
  const Quat yaw45 = Quat::Euler(0, 45, 0);
  struct Case {
    const char* name;
    Shape a, b;
    Vec3 point;
  };
  // Face on face: the second box spans x -0.5 to 1.5 and z 0.9 to 2.9, so the shared region is x
  // -0.5 to 1 and z 0.9 to 1, with its middle at (0.25, 0, 0.95). Edge across edge: the lower box
  // tops out at kR2 and the upper one starts at kR2 - 0.1, so the middle is at kR2 - 0.05.
  const std::vector<Case> cases = {
      {"face on face", kUnitBox, Shape::Box({0.5f, 0, 1.9f}, {1, 1, 1}), {0.25f, 0, 0.95f}},
      {"corner into a face", kUnitBox, Shape::Box({1 + kR2 - 0.1f, 0, 0}, {1, 1, 1}, yaw45), {0.95f, 0, 0}},
      {"small box on the ground",
       Shape::Box({0, -5, 0}, {50, 5, 50}),
       Shape::Box({3, 0.9f, -2}, {1, 1, 1}, yaw45),
       {3, -0.05f, -2}},
      {"edge across edge",
       Shape::Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(0, 0, 45)),
       Shape::Box({0, 2 * kR2 - 0.1f, 0}, {1, 1, 1}, Quat::Euler(45, 0, 0)),
       {0, kR2 - 0.05f, 0}},
      {"sphere on a face", kUnitBox, Shape::Sphere({0.3f, 1.8f, 0}, 1), {0.3f, 0.9f, 0}},
      {"crossed capsules",
       Shape::Capsule({-5, 0, 0}, {5, 0, 0}, 1),
       Shape::Capsule({0, 1, -5}, {0, 1, 5}, 1),
       {0, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Contact ct;
    ASSERT_TRUE(Overlap(c.a, c.b, &ct));
    // Within half the overlap depth of the middle of the touching region.
    ExpectNear(ct.point, c.point, 0.5f * ct.depth + 1e-3f);
  }
}

// Random shapes, any orientation.
Shape RandomShape(std::mt19937& rng, ShapeKind kind) {
  std::uniform_real_distribution<float> pos(-2.5f, 2.5f), size(0.2f, 1.5f), ang(0, 360);
  Vec3 c{pos(rng), pos(rng), pos(rng)};
  switch (kind) {
    case ShapeKind::Box:
      return Shape::Box(c, {size(rng), size(rng), size(rng)}, Quat::Euler(ang(rng), ang(rng), ang(rng)));
    case ShapeKind::Sphere: return Shape::Sphere(c, size(rng));
    case ShapeKind::Capsule: {
      // d is half the capsule's axis, 0.2 to 1.5 long in a random direction. The radius comes out
      // between 0.12 and 0.9.
      Vec3 d = Quat::Euler(ang(rng), ang(rng), 0) * Vec3::Forward() * size(rng);
      return Shape::Capsule(c - d, c + d, size(rng) * 0.6f);
    }
  }
  return {};
}

// If the depth were too small or the normal pointed the wrong way, b would still overlap after the
// push. The extra 0.01 takes the pair past touching, which itself counts as overlap.
TEST(CollisionOverlap, PushingOutAlongTheNormalSeparates) {
  std::mt19937 rng(1234);
  const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule};
  for (ShapeKind ka : kinds)
    for (ShapeKind kb : kinds) {
      SCOPED_TRACE(std::string(KindName(ka)) + " vs " + KindName(kb));
      int hits = 0;
      for (int i = 0; i < 300; ++i) {
        Shape a = RandomShape(rng, ka), b = RandomShape(rng, kb);
        Contact c;
        if (!Overlap(a, b, &c)) continue;
        ++hits;
        EXPECT_NEAR(c.normal.Length(), 1, 1e-4f);
        EXPECT_GE(c.depth, 0);
        EXPECT_TRUE(Inside(a, c.point, 2e-3f)) << "case " << i << " depth " << c.depth;
        EXPECT_TRUE(Inside(b, c.point, 2e-3f)) << "case " << i << " depth " << c.depth;
        EXPECT_FALSE(Overlap(a, Translated(b, c.normal * (c.depth + 0.01f)))) << "case " << i << " depth " << c.depth;
      }
      EXPECT_GT(hits, 30);  // the random set must actually exercise contacts
    }
}

// Largest dot(x, n) over the shape, from the shapes' definitions.
float Support(const Shape& s, Vec3 n) {
  switch (s.kind) {
    case ShapeKind::Sphere: return Dot(s.center, n) + s.radius * n.Length();
    case ShapeKind::Capsule: return std::max(Dot(s.a, n), Dot(s.b, n)) + s.radius * n.Length();
    case ShapeKind::Box: {
      float r = 0;
      // Each half extent counts by how far its turned axis lines up with n. For half extents of 1,
      // a yaw of 45 degrees and n along x, that is 0.707 + 0 + 0.707 = 1.414. Abs picks out the
      // matching half extent whatever the sign of the axis constant.
      for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()})
        r += std::fabs(Dot(s.rotation * axis, n)) * Dot(Abs(axis), s.halfExtents);
      return Dot(s.center, n) + r;
    }
  }
  return 0;
}

TEST(CollisionDistance, GapAndClosestPointsAgreeWithTheSurfaces) {
  struct Case {
    const char* name;
    Shape a, b;
    float gap;
  };
  // Box and turned box: the centres are 4 apart, less 1 and kR2, which leaves 3 - kR2. The capsule
  // past a box edge has its axis at (2, 2) in x and y and the nearest edge at (1, 1), so the gap
  // is kR2 less the radius of 0.2.
  const std::vector<Case> cases = {
      {"spheres", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({0, 4, 0}, 1.5f), 1.5f},
      {"box and turned box", kUnitBox, Shape::Box({4, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)), 3 - kR2},
      {"box under capsule", kUnitBox, Shape::Capsule({-4, 3, 1}, {4, 3, -1}, 0.5f), 1.5f},
      {"capsule past a box edge", kUnitBox, Shape::Capsule({2, 2, -3}, {2, 2, 3}, 0.2f), kR2 - 0.2f},
      {"edge to edge", Shape::Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(0, 0, 45)),
       Shape::Box({0, 2 * kR2 + 0.5f, 0}, {1, 1, 1}, Quat::Euler(45, 0, 0)), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 pa, pb;
    EXPECT_NEAR(Distance(c.a, c.b, &pa, &pb), c.gap, 1e-3f);
    EXPECT_NEAR(Distance(pa, pb), c.gap, 1e-3f);
    EXPECT_TRUE(Inside(c.a, pa, 1e-3f));
    EXPECT_TRUE(Inside(c.b, pb, 1e-3f));
  }

  // Random separated pairs: the closest points lie on the shapes, are the
  // reported gap apart, and the planes through them across the gap bound each
  // shape (so nothing is closer).
  std::mt19937 rng(99);
  const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule};
  for (ShapeKind ka : kinds)
    for (ShapeKind kb : kinds) {
      SCOPED_TRACE(std::string(KindName(ka)) + " vs " + KindName(kb));
      int tested = 0;
      for (int i = 0; i < 400 && tested < 50; ++i) {
        // The shift along x makes separated pairs more common, so that 50 of them turn up within
        // 400 draws.
        Shape a = RandomShape(rng, ka), b = Translated(RandomShape(rng, kb), {2, 0, 0});
        Vec3 pa, pb;
        float gap = Distance(a, b, &pa, &pb);
        // n below is divided by the distance between the points, so pairs that overlap or nearly
        // touch give no usable direction.
        if (gap <= 1e-3f) continue;
        ++tested;
        EXPECT_NEAR(Distance(pa, pb), gap, 1e-4f);
        EXPECT_TRUE(Inside(a, pa, 1e-3f));
        EXPECT_TRUE(Inside(b, pb, 1e-3f));
        Vec3 n = (pb - pa) / Distance(pa, pb);
        EXPECT_LE(Support(a, n), Dot(pa, n) + 1e-3f) << "case " << i;
        // -Support(b, -n) is the smallest dot(x, n) over b, so this says that all of b lies beyond
        // the plane through pb.
        EXPECT_GE(-Support(b, -n), Dot(pb, n) - 1e-3f) << "case " << i;
      }
      EXPECT_EQ(tested, 50);
    }
}

TEST(CollisionSweep, FastMoverStopsAtTheFirstContact) {
  const Shape train = Shape::Box({0, 2, 0}, {1.5f, 2, 10});
  const Shape wall = Shape::Box({0, 2, 50}, {5, 5, 0.05f});
  struct Case {
    const char* name;
    Shape moving;
    Vec3 dir;
    float maxDist;
    Shape other;
    float expect;  // maxDist when clear
    Vec3 normal;
  };
  // The train's front is at z 10 and the wall's near face at 49.95, so it stops after 39.95. The
  // grazing spheres touch with centres 2 apart; with 1 of that across, sqrt(3) is left along the
  // path, so 10 - 1.732 = 8.268. The capsule's direction is 2 long, yet the answer is 5 - 0.5 - 1
  // = 3.5: the result is a distance, not a multiple of dir.
  const std::vector<Case> cases = {
      {"train into a thin wall in one step", train, {0, 0, 100}, 100, wall, 50 - 0.05f - 10, {0, 0, -1}},
      {"train short of the wall", train, {0, 0, 1}, 30, wall, 30, {}},
      {"train backing away", train, {0, 0, -1}, 100, wall, 100, {}},
      {"sliding past alongside", Shape::Box({6, 2, 0}, {0.5f, 1, 1}), {0, 0, 1}, 100, wall, 100, {}},
      {"sphere grazing a sphere",
       Shape::Sphere({0, 0, 0}, 1),
       {1, 0, 0},
       20,
       Shape::Sphere({10, 1, 0}, 1),
       10 - std::sqrt(3.0f),
       Vec3{-std::sqrt(3.0f), -1, 0}.Normalized()},
      {"capsule down onto a box",
       Shape::Capsule({-1, 5, 0}, {1, 5, 0}, 0.5f),
       {0, -2, 0},
       10,
       kUnitBox,
       3.5f,
       {0, 1, 0}},
      {"sphere onto a box edge",
       Shape::Sphere({0, 5, 0}, 0.5f),
       {0, -1, 0},
       10,
       Shape::Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(45, 0, 0)),
       5 - kR2 - 0.5f,
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 n;
    float t = SweepDistance(c.moving, c.dir, c.maxDist, c.other, &n);
    EXPECT_LE(t, c.expect + 1e-4f);  // never past the contact
    // The sweep may stop short of the contact by up to kSweepSkin.
    EXPECT_NEAR(t, c.expect, kSweepSkin + 1e-4f);
    // A clear sweep returns maxDist and has no normal to check.
    if (c.expect < c.maxDist) ExpectNear(n, c.normal, 2e-3f);
  }
}

TEST(CollisionSweep, NeverPastContactAndNoTunnelling) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> unit(-1, 1);
  const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule};
  for (ShapeKind ka : kinds)
    for (ShapeKind kb : kinds) {
      SCOPED_TRACE(std::string(KindName(ka)) + " vs " + KindName(kb));
      int hits = 0, misses = 0;
      for (int i = 0; i < 60; ++i) {
        Shape other = RandomShape(rng, kb);
        // 12 along x is more than the random positions and sizes can bridge, so the mover starts
        // clear and has to travel before it hits.
        Shape moving = Translated(RandomShape(rng, ka), {12, 0, 0});
        if (Overlap(moving, other)) continue;
        // Aim roughly at the other shape so about half the sweeps hit.
        Vec3 dir = (other.center - moving.center) + Vec3{unit(rng), unit(rng), unit(rng)} * 3.0f;
        const float maxDist = 25;
        float t = SweepDistance(moving, dir, maxDist, other);
        // t is a distance, so positions along the path need the unit direction and not dir.
        Vec3 u = dir.Normalized();
        Contact ct;
        if (Overlap(Translated(moving, u * t), other, &ct)) { EXPECT_LE(ct.depth, kTouchTolerance) << "case " << i; }
        if (t < maxDist) {
          ++hits;
          EXPECT_LE(Distance(Translated(moving, u * t), other), kSweepSkin + 1e-4f) << "case " << i;
        } else {
          ++misses;
          // A reported miss is walked in steps of 0.05, about 500 positions. The thinnest random
          // shape has a radius of 0.12, so only a brief graze could fall between two steps.
          for (float x = 0; x <= maxDist; x += 0.05f)
            ASSERT_FALSE(Overlap(Translated(moving, u * x), other)) << "case " << i << " tunnelled at " << x;
        }
      }
      // Both outcomes must occur, or one of the branches above would go untested.
      EXPECT_GT(hits, 5);
      EXPECT_GT(misses, 5);
    }
}

TEST(CollisionSweep, AlreadyOverlappingBlocksInwardMotionOnly) {
  // Centres 1.5 apart against radii adding up to 2 give an overlap of 0.5. Moving in is stopped at
  // 0, while moving out gets the full 5, so that an overlapping pair can come apart.
  Shape a = Shape::Sphere({0, 0, 0}, 1), b = Shape::Sphere({1.5f, 0, 0}, 1);
  EXPECT_EQ(SweepDistance(a, {1, 0, 0}, 5, b), 0);
  EXPECT_EQ(SweepDistance(a, {-1, 0, 0}, 5, b), 5);
}

TEST(CollisionShapes, BoundsAreTheTightBox) {
  std::mt19937 rng(7);
  for (ShapeKind k : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule}) {
    SCOPED_TRACE(KindName(k));
    for (int i = 0; i < 20; ++i) {
      Shape s = RandomShape(rng, k);
      Aabb b = Bounds(s);
      ExpectNear(b.max, {Support(s, Vec3::Right()), Support(s, Vec3::Up()), Support(s, Vec3::Forward())}, 1e-4f);
      // The lower corner is the negated reach along each negative axis. A sphere of radius 1
      // centred at x 3 has a Support of -3 + 1 = -2 along -x, so its minimum is 2.
      ExpectNear(b.min, {-Support(s, -Vec3::Right()), -Support(s, -Vec3::Up()), -Support(s, -Vec3::Forward())}, 1e-4f);
    }
  }
}

TEST(CollisionShapes, BadSizesAreRefusedByName) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* mentions;
  };
  // mentions holds the name of the argument at fault, which the exception's text must contain.
  const std::vector<Case> cases = {
      {"negative half extent",
       [] {
         Shape::Box({}, {1, -1, 1});
       },
       "halfExtents"},
      {"nan centre",
       [] {
         Shape::Box({NAN, 0, 0}, {1, 1, 1});
       },
       "center"},
      {"zero quaternion",
       [] {
         Shape::Box({}, {1, 1, 1}, Quat{0, 0, 0, 0});
       },
       "rotation"},
      {"negative radius", [] { Shape::Sphere({}, -1); }, "radius"},
      {"infinite capsule end",
       [] {
         Shape::Capsule({}, {0, INFINITY, 0}, 1);
       },
       "end b"},
      {"zero sweep direction", [] { SweepDistance(Shape::Sphere({}, 1), {}, 1, Shape::Sphere({}, 1)); }, "direction"},
      {"negative sweep",
       [] {
         SweepDistance(Shape::Sphere({}, 1), {1, 0, 0}, -1, Shape::Sphere({}, 1));
       },
       "maxDist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.make();
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace ts::phys
