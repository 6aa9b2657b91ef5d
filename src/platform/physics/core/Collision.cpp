#include "platform/physics/core/Collision.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ts::phys {

namespace {

constexpr float kEps = 1e-9f;


float Comp(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

[[noreturn]] void BadShape(const char* what, const char* field, Vec3 v) {
  std::ostringstream o;
  o << "Shape::" << what << ": " << field << " (" << v.x << ", " << v.y << ", " << v.z << ") must be finite"
    << (field[0] == 'h' ? " and not negative" : "");
  throw std::invalid_argument(o.str());
}

[[noreturn]] void BadRadius(const char* what, float r) {
  std::ostringstream o;
  o << "Shape::" << what << ": radius " << r << " must be finite and not negative";
  throw std::invalid_argument(o.str());
}

// A box as centre + world axes + half extents.
struct Frame {
  Vec3 c;
  Vec3 ax[3];
  Vec3 h;
  Vec3 ToLocal(Vec3 p) const {
    Vec3 d = p - c;
    return {Dot(d, ax[0]), Dot(d, ax[1]), Dot(d, ax[2])};
  }
  Vec3 ToWorld(Vec3 l) const { return c + ax[0] * l.x + ax[1] * l.y + ax[2] * l.z; }
  float Half(int i) const { return Comp(h, i); }
  // Half length of the box's shadow on a unit axis.
  float Radius(Vec3 axis) const {
    return h.x * std::fabs(Dot(ax[0], axis)) + h.y * std::fabs(Dot(ax[1], axis)) + h.z * std::fabs(Dot(ax[2], axis));
  }
  Vec3 Corner(int bits) const { return ToWorld({bits & 1 ? h.x : -h.x, bits & 2 ? h.y : -h.y, bits & 4 ? h.z : -h.z}); }
  Vec3 ClosestPoint(Vec3 p) const {
    Vec3 l = ToLocal(p);
    return ToWorld({std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)});
  }
};

Frame MakeFrame(const Shape& s) {
  Quat q = s.rotation.Normalized();
  return Frame{s.center, {q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward()}, s.halfExtents};
}

// Closest points between segments p1q1 and p2q2.
void ClosestSegSeg(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
  } else if (a <= kEps) {
    t = Clamp01(f / e);
  } else {
    float c = Dot(d1, r);
    if (e <= kEps) {
      s = Clamp01(-c / a);
    } else {
      float b = Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments: any s works, start from p1 and let t settle.
      s = denom > 1e-7f * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Part of segment a..b (box-local) inside the box, as parameters t0..t1.
bool ClipSegment(Vec3 a, Vec3 b, Vec3 h, float& t0, float& t1) {
  t0 = 0;
  t1 = 1;
  Vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    float ai = Comp(a, i), di = Comp(d, i), hi = Comp(h, i);
    if (std::fabs(di) < kEps) {
      if (std::fabs(ai) > hi) return false;
      continue;
    }
    float ta = (-hi - ai) / di, tb = (hi - ai) / di;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// The 12 edges of a box in world space.
void BoxEdges(const Frame& f, Vec3 (&from)[12], Vec3 (&to)[12]) {
  int n = 0;
  for (int axis = 0; axis < 3; ++axis) {
    int bit = 1 << axis;
    for (int bits = 0; bits < 8; ++bits) {
      if (bits & bit) continue;
      from[n] = f.Corner(bits);
      to[n] = f.Corner(bits | bit);
      ++n;
    }
  }
}

// Closest points between a segment and a box it does not pierce: either an end
// point against the box or the segment against one of the box edges.
float SegmentBoxClosest(const Frame& f, Vec3 a, Vec3 b, Vec3& onBox, Vec3& onSeg) {
  float best = INFINITY;
  auto consider = [&](Vec3 q, Vec3 p) {
    float d = (p - q).LengthSq();
    if (d < best) {
      best = d;
      onBox = q;
      onSeg = p;
    }
  };
  consider(f.ClosestPoint(a), a);
  consider(f.ClosestPoint(b), b);
  if ((b - a).LengthSq() > kEps) {
    Vec3 from[12], to[12];
    BoxEdges(f, from, to);
    for (int i = 0; i < 12; ++i) {
      Vec3 ce, cs;
      ClosestSegSeg(from[i], to[i], a, b, ce, cs);
      consider(ce, cs);
    }
  }
  return std::sqrt(best);
}

// Normal of the box face nearest a point on (or very near) its surface.
Vec3 FaceNormalAt(const Frame& f, Vec3 p) {
  Vec3 l = f.ToLocal(p);
  int best = 0;
  float bestGap = INFINITY;
  for (int i = 0; i < 3; ++i) {
    float gap = f.Half(i) - std::fabs(Comp(l, i));
    if (gap < bestGap) {
      bestGap = gap;
      best = i;
    }
  }
  return f.ax[best] * (Comp(l, best) >= 0 ? 1.0f : -1.0f);
}

// Box against a rounded shape (segment a..b grown by r; a == b for a sphere).
// The normal points from the box to the rounded shape.
bool BoxRounded(const Frame& f, Vec3 a, Vec3 b, float r, Contact* out) {
  Vec3 la = f.ToLocal(a), lb = f.ToLocal(b);
  float t0, t1;
  if (ClipSegment(la, lb, f.h, t0, t1)) {
    // The core is inside the box: push out along the shallowest of the box
    // axes and the axes across the segment.
    Vec3 d = b - a;
    Vec3 axes[6];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = f.ax[i];
    for (int i = 0; i < 3; ++i) {
      Vec3 c = Cross(d, f.ax[i]);
      if (c.LengthSq() > 1e-10f * std::max(1.0f, d.LengthSq())) axes[n++] = c.Normalized();
    }
    float bestDepth = INFINITY;
    Vec3 bestNormal = f.ax[1];
    for (int i = 0; i < n; ++i) {
      float br = f.Radius(axes[i]);
      float pa = Dot(a - f.c, axes[i]), pb = Dot(b - f.c, axes[i]);
      float lo = std::min(pa, pb) - r, hi = std::max(pa, pb) + r;
      float pushPos = br - lo, pushNeg = hi + br;
      if (pushPos < bestDepth) {
        bestDepth = pushPos;
        bestNormal = axes[i];
      }
      if (pushNeg < bestDepth) {
        bestDepth = pushNeg;
        bestNormal = -axes[i];
      }
    }
    if (out) {
      out->normal = bestNormal;
      out->depth = bestDepth;
      out->point = f.ToWorld(la + (lb - la) * (0.5f * (t0 + t1)));
    }
    return true;
  }
  Vec3 q, p;
  float dist = SegmentBoxClosest(f, a, b, q, p);
  if (dist > r + kTouchTolerance) return false;
  if (out) {
    out->normal = dist > 1e-6f ? (p - q) / dist : FaceNormalAt(f, q);
    out->depth = std::max(0.0f, r - dist);
    out->point = q;
  }
  return true;
}

struct SatAxis {
  Vec3 axis;    // unit, from A to B
  float depth;  // overlap along it (negative = gap)
  int kind;     // 0: face of A (index), 1: face of B, 2: edge pair
  int i, j;
};

// Smallest-overlap axis of two boxes; depth < 0 means separated along it.
SatAxis BoxBoxSat(const Frame& A, const Frame& B) {
  Vec3 t = B.c - A.c;
  SatAxis best{Vec3::Up(), INFINITY, 0, 0, 0};
  SatAxis bestEdge{Vec3::Up(), INFINITY, 2, 0, 0};
  auto test = [&](Vec3 axis, int kind, int i, int j) {
    float proj = Dot(t, axis);
    float depth = A.Radius(axis) + B.Radius(axis) - std::fabs(proj);
    SatAxis cand{proj < 0 ? -axis : axis, depth, kind, i, j};
    SatAxis& slot = kind == 2 ? bestEdge : best;
    if (depth < slot.depth) slot = cand;
  };
  for (int i = 0; i < 3; ++i) test(A.ax[i], 0, i, 0);
  for (int j = 0; j < 3; ++j) test(B.ax[j], 1, j, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vec3 c = Cross(A.ax[i], B.ax[j]);
      if (c.LengthSq() < 1e-8f) continue;  // parallel edges: the face axes cover it
      test(c.Normalized(), 2, i, j);
    }
  // Faces give steadier contacts; take an edge pair only when clearly shallower
  // (or separating, where any axis will do).
  if (bestEdge.depth < 0 && bestEdge.depth < best.depth) return bestEdge;
  if (best.depth >= 0 && bestEdge.depth < best.depth * 0.95f - 1e-4f) return bestEdge;
  return best;
}

// Contact point for a face contact: the incident face of `inc` clipped to the
// side planes of the reference face of `ref`. n points from ref to inc.
Vec3 FaceContactPoint(const Frame& ref, int refAxis, Vec3 n, const Frame& inc) {
  int j = 0;
  float bestDot = -1;
  for (int k = 0; k < 3; ++k) {
    float d = std::fabs(Dot(inc.ax[k], n));
    if (d > bestDot) {
      bestDot = d;
      j = k;
    }
  }
  float sign = Dot(inc.ax[j], n) > 0 ? -1.0f : 1.0f;
  int u = (j + 1) % 3, v = (j + 2) % 3;
  Vec3 fc = inc.c + inc.ax[j] * (sign * inc.Half(j));
  Vec3 du = inc.ax[u] * inc.Half(u), dv = inc.ax[v] * inc.Half(v);
  // Each of the five clip planes adds at most one corner to the quad.
  Vec3 poly[12] = {fc + du + dv, fc - du + dv, fc - du - dv, fc + du - dv};
  int count = 4;
  for (int side = 0; side < 3; ++side) {
    for (float s : {1.0f, -1.0f}) {
      // The reference face itself is not a clip plane: points above it are
      // dropped below instead.
      if (side == refAxis && Dot(ref.ax[side] * s, n) > 0) continue;
      // Keep the part with s * dot(p - c, axis) <= half.
      Vec3 axis = ref.ax[side] * s;
      float lim = ref.Half(side);
      Vec3 next[12];
      int m = 0;
      for (int k = 0; k < count; ++k) {
        Vec3 p = poly[k], q = poly[(k + 1) % count];
        float dp = Dot(p - ref.c, axis) - lim, dq = Dot(q - ref.c, axis) - lim;
        if (dp <= 0) next[m++] = p;
        if ((dp <= 0) != (dq <= 0)) next[m++] = p + (q - p) * (dp / (dp - dq));
      }
      count = m;
      for (int k = 0; k < m; ++k) poly[k] = next[k];
      if (count == 0) break;
    }
    if (count == 0) break;
  }
  Vec3 faceTop = ref.c + n * ref.Half(refAxis);
  Vec3 sum, all;
  int inside = 0;
  for (int k = 0; k < count; ++k) {
    all += poly[k];
    if (Dot(faceTop - poly[k], n) >= -kTouchTolerance) {
      sum += poly[k];
      ++inside;
    }
  }
  if (inside > 0) return sum / static_cast<float>(inside);
  if (count > 0) return all / static_cast<float>(count);
  return (ref.ClosestPoint(inc.c) + inc.ClosestPoint(ref.c)) * 0.5f;
}

bool InBox(const Frame& f, Vec3 p, float tol) {
  Vec3 l = f.ToLocal(p);
  return std::fabs(l.x) <= f.h.x + tol && std::fabs(l.y) <= f.h.y + tol && std::fabs(l.z) <= f.h.z + tol;
}

// Nudges a point into the common part of two overlapping boxes by projecting
// back and forth; only needed when a deep overlap defeats the clipping above.
Vec3 IntoBoth(const Frame& A, const Frame& B, Vec3 p) {
  for (int i = 0; i < 32 && !(InBox(A, p, 1e-4f) && InBox(B, p, 1e-4f)); ++i) p = A.ClosestPoint(B.ClosestPoint(p));
  return p;
}

bool BoxBox(const Frame& A, const Frame& B, Contact* out) {
  SatAxis s = BoxBoxSat(A, B);
  if (s.depth < -kTouchTolerance) return false;
  if (!out) return true;
  out->normal = s.axis;
  out->depth = std::max(0.0f, s.depth);
  if (s.kind == 0) {
    out->point = FaceContactPoint(A, s.i, s.axis, B);
  } else if (s.kind == 1) {
    out->point = FaceContactPoint(B, s.i, -s.axis, A);
  } else {
    // The two edges that meet: A's edge along axis i furthest towards B, and
    // B's edge along axis j furthest towards A.
    Vec3 ea = A.c, eb = B.c;
    for (int k = 0; k < 3; ++k) {
      if (k != s.i) ea += A.ax[k] * (A.Half(k) * (Dot(A.ax[k], s.axis) >= 0 ? 1.0f : -1.0f));
      if (k != s.j) eb += B.ax[k] * (B.Half(k) * (Dot(B.ax[k], s.axis) >= 0 ? -1.0f : 1.0f));
    }
    Vec3 da = A.ax[s.i] * A.Half(s.i), db = B.ax[s.j] * B.Half(s.j);
    Vec3 ca, cb;
    ClosestSegSeg(ea - da, ea + da, eb - db, eb + db, ca, cb);
    out->point = (ca + cb) * 0.5f;
  }
  out->point = IntoBoth(A, B, out->point);
  return true;
}

// Exact gap between two boxes known to be apart: vertex against box or edge
// against edge.
float BoxBoxGap(const Frame& A, const Frame& B, Vec3& pa, Vec3& pb) {
  float best = INFINITY;
  auto consider = [&](Vec3 x, Vec3 y) {
    float d = (x - y).LengthSq();
    if (d < best) {
      best = d;
      pa = x;
      pb = y;
    }
  };
  for (int k = 0; k < 8; ++k) {
    Vec3 va = A.Corner(k), vb = B.Corner(k);
    consider(va, B.ClosestPoint(va));
    consider(A.ClosestPoint(vb), vb);
  }
  Vec3 fa[12], ta[12], fb[12], tb[12];
  BoxEdges(A, fa, ta);
  BoxEdges(B, fb, tb);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      Vec3 x, y;
      ClosestSegSeg(fa[i], ta[i], fb[j], tb[j], x, y);
      consider(x, y);
    }
  return std::sqrt(best);
}

// Sphere and capsule as a core segment plus radius.
void Core(const Shape& s, Vec3& a, Vec3& b) {
  if (s.kind == ShapeKind::Capsule) {
    a = s.a;
    b = s.b;
  } else {
    a = b = s.center;
  }
}

// Any unit vector across segment d (or up for a point).
Vec3 Across(Vec3 d) {
  if (d.LengthSq() < kEps) return Vec3::Up();
  Vec3 c = Cross(d, Vec3::Up());
  if (c.LengthSq() < 1e-8f * d.LengthSq()) c = Cross(d, Vec3::Right());
  return c.Normalized();
}

bool RoundedRounded(const Shape& A, const Shape& B, Contact* out) {
  Vec3 a0, a1, b0, b1, ca, cb;
  Core(A, a0, a1);
  Core(B, b0, b1);
  ClosestSegSeg(a0, a1, b0, b1, ca, cb);
  float d = (cb - ca).Length();
  if (d > A.radius + B.radius + kTouchTolerance) return false;
  if (out) {
    Vec3 n = d > 1e-6f ? (cb - ca) / d : Across((a1 - a0).LengthSq() > kEps ? a1 - a0 : b1 - b0);
    out->normal = n;
    out->depth = std::max(0.0f, A.radius + B.radius - d);
    // Middle of the stretch of the line ca->cb that lies inside both.
    float lo = std::max(-A.radius, d - B.radius), hi = std::min(A.radius, d + B.radius);
    out->point = ca + n * (0.5f * (lo + hi));
  }
  return true;
}

}  // namespace

Shape Shape::Box(Vec3 center, Vec3 halfExtents, Quat rotation) {
  if (!Finite(center)) BadShape("Box", "center", center);
  if (!Finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0)
    BadShape("Box", "halfExtents", halfExtents);
  float qn = rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
  if (!std::isfinite(qn) || qn < 1e-12f) throw std::invalid_argument("Shape::Box: rotation is not a usable quaternion");
  Shape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.halfExtents = halfExtents;
  s.rotation = rotation.Normalized();
  return s;
}

Shape Shape::Sphere(Vec3 center, float radius) {
  if (!Finite(center)) BadShape("Sphere", "center", center);
  if (!std::isfinite(radius) || radius < 0) BadRadius("Sphere", radius);
  Shape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

Shape Shape::Capsule(Vec3 a, Vec3 b, float radius) {
  if (!Finite(a)) BadShape("Capsule", "end a", a);
  if (!Finite(b)) BadShape("Capsule", "end b", b);
  if (!std::isfinite(radius) || radius < 0) BadRadius("Capsule", radius);
  Shape s;
  s.kind = ShapeKind::Capsule;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = radius;
  return s;
}

Aabb Bounds(const Shape& s) {
  switch (s.kind) {
    case ShapeKind::Box: {
      Frame f = MakeFrame(s);
      Vec3 e{f.Radius(Vec3::Right()), f.Radius(Vec3::Up()), f.Radius(Vec3::Forward())};
      return {s.center - e, s.center + e};
    }
    case ShapeKind::Sphere: {
      Vec3 r{s.radius, s.radius, s.radius};
      return {s.center - r, s.center + r};
    }
    case ShapeKind::Capsule: {
      Vec3 r{s.radius, s.radius, s.radius};
      Vec3 lo{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)};
      Vec3 hi{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)};
      return {lo - r, hi + r};
    }
  }
  return {};
}

Shape Translated(const Shape& s, Vec3 offset) {
  Shape t = s;
  t.center += offset;
  t.a += offset;
  t.b += offset;
  return t;
}

bool Overlap(const Shape& a, const Shape& b, Contact* out) {
  const bool boxA = a.kind == ShapeKind::Box, boxB = b.kind == ShapeKind::Box;
  if (boxA && boxB) return BoxBox(MakeFrame(a), MakeFrame(b), out);
  if (boxA || boxB) {
    const Shape& box = boxA ? a : b;
    const Shape& round = boxA ? b : a;
    Vec3 c0, c1;
    Core(round, c0, c1);
    bool hit = BoxRounded(MakeFrame(box), c0, c1, round.radius, out);
    if (hit && out && !boxA) out->normal = -out->normal;
    return hit;
  }
  return RoundedRounded(a, b, out);
}

float Distance(const Shape& a, const Shape& b, Vec3* pointA, Vec3* pointB) {
  Vec3 pa, pb;
  float gap = 0;
  const bool boxA = a.kind == ShapeKind::Box, boxB = b.kind == ShapeKind::Box;
  if (boxA && boxB) {
    Frame fa = MakeFrame(a), fb = MakeFrame(b);
    if (BoxBoxSat(fa, fb).depth < 0) gap = BoxBoxGap(fa, fb, pa, pb);
  } else if (boxA || boxB) {
    const Shape& box = boxA ? a : b;
    const Shape& round = boxA ? b : a;
    Frame f = MakeFrame(box);
    Vec3 c0, c1, q, p;
    Core(round, c0, c1);
    float t0, t1;
    if (!ClipSegment(f.ToLocal(c0), f.ToLocal(c1), f.h, t0, t1)) {
      float d = SegmentBoxClosest(f, c0, c1, q, p);
      if (d > round.radius) {
        gap = d - round.radius;
        Vec3 onRound = p - (p - q) * (round.radius / d);
        pa = boxA ? q : onRound;
        pb = boxA ? onRound : q;
      }
    }
  } else {
    Vec3 a0, a1, b0, b1, ca, cb;
    Core(a, a0, a1);
    Core(b, b0, b1);
    ClosestSegSeg(a0, a1, b0, b1, ca, cb);
    float d = (cb - ca).Length();
    if (d > a.radius + b.radius) {
      gap = d - a.radius - b.radius;
      Vec3 n = (cb - ca) / d;
      pa = ca + n * a.radius;
      pb = cb - n * b.radius;
    }
  }
  if (gap <= 0) {
    Contact c;
    Overlap(a, b, &c);
    pa = pb = c.point;
    gap = 0;
  }
  if (pointA) *pointA = pa;
  if (pointB) *pointB = pb;
  return gap;
}

float SweepDistance(const Shape& moving, Vec3 dir, float maxDist, const Shape& other, Vec3* hitNormal) {
  if (!Finite(dir) || dir.LengthSq() < 1e-12f)
    throw std::invalid_argument("SweepDistance: direction must be finite and non-zero");
  if (!std::isfinite(maxDist) || maxDist < 0) {
    std::ostringstream o;
    o << "SweepDistance: maxDist " << maxDist << " must be finite and not negative";
    throw std::invalid_argument(o.str());
  }
  const Vec3 u = dir.Normalized();
  float t = 0;
  // Each step lands on the plane through the nearest point of `other` facing
  // the shape; `other` is convex, so it lies wholly beyond that plane and the
  // step cannot overshoot. Head-on hits converge in one or two steps.
  for (int iter = 0; iter < 64; ++iter) {
    Shape m = Translated(moving, u * t);
    Vec3 pa, pb;
    float d = Distance(m, other, &pa, &pb);
    Vec3 n;  // from the moving shape towards other
    if (d <= 0) {
      Contact c;
      Overlap(m, other, &c);
      n = c.normal;
    } else {
      n = (pb - pa) / d;
    }
    float closing = Dot(u, n);
    // The gap along a straight line is convex: once it stops shrinking it
    // never shrinks again.
    if (closing <= 1e-6f) return maxDist;
    if (d <= kSweepSkin) {
      if (hitNormal) *hitNormal = -n;
      return t;
    }
    t += (d - 0.5f * kSweepSkin) / closing;
    if (t >= maxDist) return maxDist;
  }
  return t;
}

}  // namespace ts::phys
