// Narrow-phase collision between world-space convex shapes: overlap with a
// contact, separation distance, and a swept test so fast trains cannot pass
// through thin colliders between two frames.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"

namespace ts::phys {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

/// A shape in world space. Build with the factories; they reject negative or
/// non-finite sizes with std::invalid_argument naming the value.
struct Shape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center;       // box, sphere
  Vec3 halfExtents;  // box
  Quat rotation;     // box
  Vec3 a, b;         // capsule segment end points
  float radius = 0;  // sphere, capsule

  static Shape Box(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::Identity());
  static Shape Sphere(Vec3 center, float radius);
  static Shape Capsule(Vec3 a, Vec3 b, float radius);
};

struct Aabb {
  Vec3 min, max;
};

inline bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

/// Result of Overlap. `normal` is unit and points from a towards b: moving b by
/// normal * depth (or a by -normal * depth) separates them. `point` lies on or
/// inside both shapes.
struct Contact {
  Vec3 point;
  Vec3 normal;
  float depth = 0;
};

/// Shapes closer than this count as touching.
constexpr float kTouchTolerance = 1e-4f;

Aabb Bounds(const Shape& s);
Shape Translated(const Shape& s, Vec3 offset);

/// True when the shapes touch or intersect; fills `out` if given.
bool Overlap(const Shape& a, const Shape& b, Contact* out = nullptr);

/// Gap between the shapes (0 when they touch or overlap) and the closest
/// points on each (both the contact point when overlapping).
float Distance(const Shape& a, const Shape& b, Vec3* pointA = nullptr, Vec3* pointB = nullptr);

/// How far `moving` can travel along `dir` (any length, non-zero) before it
/// touches `other`, up to maxDist. Conservative advancement on the exact
/// separation: each step goes to the plane that bounds `other`, so the result
/// is never past the contact and stops within kSweepSkin short of it. Returns
/// maxDist when the way is clear. Already overlapping: 0 if the motion goes
/// further in, maxDist if it leads out. `hitNormal` (when hit) is the surface
/// normal of `other` at the contact, facing the moving shape.
constexpr float kSweepSkin = 1e-3f;
float SweepDistance(const Shape& moving, Vec3 dir, float maxDist, const Shape& other, Vec3* hitNormal = nullptr);

}  // namespace ts::phys
