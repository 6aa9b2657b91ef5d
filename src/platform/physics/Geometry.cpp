// Collider shapes from transforms, and rays against shapes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/physics/PhysicsInternal.h"

namespace ts::physbridge {

// Climbs to the root and composes on the way back: the parent's scale stretches the local
// position, its rotation turns it, its position shifts it. Scales are multiplied per axis, so a
// rotated child under an unevenly scaled parent gets no shear.
WorldXf WorldPose(const GameObject& o) {
  if (!o.parent()) return {o.localPosition, o.localRotation, o.localScale};
  WorldXf p = WorldPose(*o.parent());
  return {p.pos + p.rot * Scale(p.scale, o.localPosition), (p.rot * o.localRotation).Normalized(),
          Scale(p.scale, o.localScale)};
}

// Degrees about the y axis, with 0 along +z and 90 along +x. A forward of -x gives -90 from atan2
// and is returned as 270. A forward that is almost vertical has no heading and gives 0.
float HeadingOf(Quat rot) {
  Vec3 f = rot * Vec3::Forward();
  if (f.x * f.x + f.z * f.z < 1e-12f) return 0;
  float h = std::atan2(f.x, f.z) * kRad2Deg;
  return h < 0 ? h + 360.0f : h;
}

namespace {
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
float Comp(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vec3 Axis(int i) { return i == 0 ? Vec3::Right() : (i == 1 ? Vec3::Up() : Vec3::Forward()); }
}  // namespace

bool ColliderShape(const Collider& c, const WorldXf& xf, phys::Shape& out, std::string& err) {
  phys::ShapeKind kind;
  if (!ShapeKindOf(c, kind)) {
    err = "has no shape";
    return false;
  }
  return ColliderShape(c, kind, xf, out, err);
}

// The kind must match the collider's real type, since the casts below are unchecked; the overload
// above gets it from ShapeKindOf. On false, err holds the reason.
bool ColliderShape(const Collider& c, phys::ShapeKind kind, const WorldXf& xf, phys::Shape& out, std::string& err) {
  const Vec3 center = xf.pos + xf.rot * Scale(xf.scale, c.center);
  try {
    switch (kind) {
      case phys::ShapeKind::Box: {
        auto& box = static_cast<const BoxCollider&>(c);
        if (box.size.x < 0 || box.size.y < 0 || box.size.z < 0) {
          err = "BoxCollider.size has a negative side";
          return false;
        }
        // Half the scaled size, taken as absolute values because a mirrored object has negative
        // scale: size 2 at scale -3 gives a half extent of 3.
        Vec3 h = Scale(box.size, xf.scale) * 0.5f;
        out = phys::Shape::Box(center, {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)}, xf.rot);
        return true;
      }
      case phys::ShapeKind::Sphere: {
        auto& sph = static_cast<const SphereCollider&>(c);
        // A sphere cannot be stretched, so the largest absolute axis scale applies to the whole
        // radius.
        out = phys::Shape::Sphere(center, sph.radius * MaxAbs(MaxAbs(xf.scale.x, xf.scale.y), xf.scale.z));
        return true;
      }
      case phys::ShapeKind::Capsule: {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        const int d = cap.direction;
        if (d < 0 || d > 2) {
          err = "CapsuleCollider.direction " + std::to_string(d) + " must be 0 (x), 1 (y) or 2 (z)";
          return false;
        }
        // Written as a negated test so that a NaN height is refused too.
        if (!(cap.height >= 0)) {
          err = "CapsuleCollider.height must not be negative";
          return false;
        }
        const float along = std::fabs(Comp(xf.scale, d));
        // The two axes other than d, wrapping round: for d = 1 these are 2 and 0.
        const float across = MaxAbs(Comp(xf.scale, (d + 1) % 3), Comp(xf.scale, (d + 2) % 3));
        const float r = cap.radius * across;
        // The height includes the round ends. With direction 1, scale (2, 3, 1), radius 0.5 and
        // height 2, r is 1 and half is 3 - 1 = 2, so the capsule spans 6 in all. A height shorter
        // than the two radii collapses to a sphere.
        const float half = std::max(0.0f, cap.height * along * 0.5f - r);
        const Vec3 ax = xf.rot * Axis(d);
        out = phys::Shape::Capsule(center - ax * half, center + ax * half, r);
        return true;
      }
    }
  } catch (const std::invalid_argument& e) {
    // Turns an invalid_argument thrown while building the shape into an ordinary failure with its
    // message.
    err = e.what();
    return false;
  }
  err = "has no shape";
  return false;
}

bool ShapeKindOf(const Collider& c, phys::ShapeKind& kind) {
  // Any other collider type returns false and leaves kind unset, so callers must check the result
  // before using it.
  if (dynamic_cast<const BoxCollider*>(&c)) kind = phys::ShapeKind::Box;
  else if (dynamic_cast<const SphereCollider*>(&c)) kind = phys::ShapeKind::Sphere;
  else if (dynamic_cast<const CapsuleCollider*>(&c)) kind = phys::ShapeKind::Capsule;
  else return false;
  return true;
}

namespace {
// Odd multipliers, one per word position: the words are mixed independently
// (no chain from one to the next), and a change in any one word changes the sum.
struct Multipliers {
  uint64_t k[64];
  Multipliers() {
    uint64_t x = 0x243f6a8885a308d3ull;
    for (uint64_t& m : k) {
      x += 0x9e3779b97f4a7c15ull;
      uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      // The low bit makes the multiplier odd. Multiplying by an odd number loses nothing modulo
      // 2^64, so two different words never give the same product.
      m = (z ^ (z >> 31)) | 1;
    }
  }
};
const Multipliers kMul;
}  // namespace

// Hashes the collider's own dimensions and the local transforms of its owner and all ancestors, so
// moving a parent changes the signature without any world pose being computed.
uint64_t ShapeSignature(const Collider& c, phys::ShapeKind kind) {
  uint64_t h = 0;
  unsigned i = 0;
  auto mix = [&](float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    // The + 1 lets a zero word count as well. Float bits are mixed, not values, so 0 and -0
    // differ. The index wraps to the first multiplier after 64 words.
    h += (static_cast<uint64_t>(w) + 1) * kMul.k[i++ & 63];
  };
  auto mix3 = [&](Vec3 v) {
    mix(v.x);
    mix(v.y);
    mix(v.z);
  };
  mix3(c.center);
  switch (kind) {
    case phys::ShapeKind::Box: mix3(static_cast<const BoxCollider&>(c).size); break;
    case phys::ShapeKind::Sphere: mix(static_cast<const SphereCollider&>(c).radius); break;
    case phys::ShapeKind::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      mix(cap.radius);
      mix(cap.height);
      mix(static_cast<float>(cap.direction));
      break;
    }
  }
  for (const GameObject* o = c.owner(); o; o = o->parent()) {
    mix3(o->localPosition);
    mix(o->localRotation.x);
    mix(o->localRotation.y);
    mix(o->localRotation.z);
    mix(o->localRotation.w);
    mix3(o->localScale);
  }
  h ^= h >> 31;
  // Zero is never returned; a sum of 0 becomes 1.
  return h ? h : 1;
}

// A capsule is held by its two segment ends, so its centre is their midpoint.
Vec3 ShapeCenter(const phys::Shape& s) { return s.kind == phys::ShapeKind::Capsule ? (s.a + s.b) * 0.5f : s.center; }

namespace {

// Entry distance of a ray into a sphere, < 0 when it misses or starts inside.
float RaySphere(Vec3 o, Vec3 d, Vec3 c, float r) {
  Vec3 m = o - c;
  float b = Dot(m, d);
  // The ray equation is solved for a unit-length d. From 5 units away straight at a radius of 1, b
  // is -5, cc is 24 and disc is 1, so the entry is at 5 - 1 = 4.
  float cc = Dot(m, m) - r * r;
  if (cc <= 0) return -1;  // inside
  if (b > 0) return -1;    // pointing away
  float disc = b * b - cc;
  if (disc < 0) return -1;
  return -b - std::sqrt(disc);
}

float RayBox(Vec3 o, Vec3 d, const phys::Shape& s) {
  // Works in the box's own frame, where each axis gives one interval of t between two faces. The
  // ray hits if the three intervals overlap, and enters at the latest of the three starts.
  Quat inv = s.rotation.Inverse();
  Vec3 lo = inv * (o - s.center), ld = inv * d;
  float tmin = -INFINITY, tmax = INFINITY;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float p = Comp(lo, i), v = Comp(ld, i), h = Comp(s.halfExtents, i);
    if (std::fabs(p) > h) inside = false;
    if (std::fabs(v) < 1e-12f) {
      // A ray parallel to this pair of faces, and outside them, can never enter; skipping the axis
      // also avoids dividing by zero.
      if (std::fabs(p) > h) return -1;
      continue;
    }
    float t1 = (-h - p) / v, t2 = (h - p) / v;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  if (inside || tmax < 0) return -1;
  return std::max(0.0f, tmin);
}

// The nearest entry among the two end spheres and the cylinder side. A start inside is ruled out
// first.
float RayCapsule(Vec3 o, Vec3 d, const phys::Shape& s) {
  Vec3 ab = s.b - s.a;
  float len2 = Dot(ab, ab);
  // Inside: closest point of the segment within the radius.
  float t0 = len2 > 1e-12f ? std::clamp(Dot(o - s.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  if ((o - (s.a + ab * t0)).LengthSq() <= s.radius * s.radius) return -1;
  float best = -1;
  auto take = [&](float t) {
    if (t >= 0 && (best < 0 || t < best)) best = t;
  };
  take(RaySphere(o, d, s.a, s.radius));
  take(RaySphere(o, d, s.b, s.radius));
  if (len2 > 1e-12f) {
    // The side of the cylinder, between the end caps.
    Vec3 axis = ab / std::sqrt(len2);
    Vec3 m = o - s.a;
    // Dropping the part along the axis reduces the side to a circle test in the plane across it.
    // Here a is not 1, so the root is divided by it.
    Vec3 dp = d - axis * Dot(d, axis), mp = m - axis * Dot(m, axis);
    float a = Dot(dp, dp), b = Dot(mp, dp), c = Dot(mp, mp) - s.radius * s.radius;
    if (a > 1e-12f) {
      float disc = b * b - a * c;
      if (disc >= 0) {
        float t = (-b - std::sqrt(disc)) / a;
        float along = Dot(m + d * t, axis);
        // The cylinder is infinite in the equation, so a hit beyond either end of the segment is
        // dropped and left to the end spheres.
        if (along >= 0 && along * along <= len2) take(t);
      }
    }
  }
  return best;
}

}  // namespace

// Distance along dir to where the ray enters the shape, or -1 for a miss or a start inside. dir
// must have unit length.
float RayShape(Vec3 origin, Vec3 dir, const phys::Shape& s) {
  switch (s.kind) {
    case phys::ShapeKind::Sphere: return RaySphere(origin, dir, s.center, s.radius);
    case phys::ShapeKind::Box: return RayBox(origin, dir, s);
    case phys::ShapeKind::Capsule: return RayCapsule(origin, dir, s);
  }
  return -1;
}

}  // namespace ts::physbridge
