/*
 * Measures signed distance, negative inside, to polygons, arcs and pie slices, and turns painted
 * pixels into bytes. The fills call Dist at tile centres and again at pixels along an edge, so
 * Polygon and Arc work out edge lengths and end points beforehand. Painting gathers premultiplied
 * floats in acc_, which Resolve reads without changing.
 */
#include "platform/render/sprites/Raster.h"

namespace ts::sprites {

namespace {
constexpr float kTwoPi = 2 * kPi;

// Floor rather than truncation brings negative angles into range too: -90 degrees becomes 270.
float Wrap(float rad) { return rad - kTwoPi * std::floor(rad / kTwoPi); }

float SegmentDist(Vec2 p, Vec2 a, Vec2 b) { return Capsule{a, b, 0}.Dist(p); }

uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The lower bound keeps the result finite for coinciding points; such an edge then measures as a
// single point.
float InvLen2(Vec2 e) { return 1 / std::max(Dot2(e, e), 1e-12f); }
}  // namespace

void Polygon::Add(Vec2 p) {
  if (n >= kMax) return;
  if (n == 0) box = {p.x, p.y, p.x, p.y};
  box = Box::Merge(box, {p.x, p.y, p.x, p.y});
  v[size_t(n)] = p;
  // Replaces the closing edge stored by the previous Add; the next line stores the new one, so the
  // polygon is usable after every point.
  if (n > 0) invEdge2[size_t(n - 1)] = InvLen2(p - v[size_t(n - 1)]);
  invEdge2[size_t(n)] = InvLen2(v[0] - p);
  ++n;
}

float Polygon::Dist(Vec2 p) const {
  // Nearest edge for the distance, crossing count for the sign.
  float best = 1e30f;
  bool inside = false;
  for (int j = n - 1, i = 0; i < n; j = i++) {
    const Vec2 a = v[size_t(j)], b = v[size_t(i)];
    const Vec2 e = b - a, w = p - a;
    const float h = std::clamp(Dot2(w, e) * invEdge2[size_t(j)], 0.0f, 1.0f);
    const Vec2 q = w - e * h;
    best = std::min(best, Dot2(q, q));
    const bool up = p.y >= a.y, below = p.y<b.y, left = e.x * w.y> e.y * w.x;
    // The half-open test in y counts a vertex level with p for one edge only. Both edge directions
    // toggle, so winding doesn't matter.
    if ((up && below && left) || (!up && !below && !left)) inside = !inside;
  }
  const float d = std::sqrt(best);
  return inside ? -d : d;
}

Polygon Polygon::Rotated(Vec2 about, float deg) const {
  Polygon out;
  for (int i = 0; i < n; ++i) out.Add(RotateAbout(v[size_t(i)], about, deg));
  return out;
}

Polygon Polygon::Moved(Vec2 by) const {
  Polygon out;
  for (int i = 0; i < n; ++i) out.Add(v[size_t(i)] + by);
  return out;
}

Arc::Arc(Vec2 centre, float radius, float fromDeg, float sweepDeg, float halfWidth, bool round)
    : c(centre), r(radius), hw(halfWidth), roundCaps(round) {
  reversed_ = sweepDeg < 0;
  // A clockwise arc is stored from its far end: from 90 sweeping -60 becomes 30 to 90, and Along
  // flips its result.
  const float a = reversed_ ? fromDeg + sweepDeg : fromDeg;
  startRad = Wrap(a * kDeg2Rad);
  sweepRad = std::min(std::abs(sweepDeg) * kDeg2Rad, kTwoPi);
  dir0 = {std::cos(startRad), std::sin(startRad)};
  dir1 = {std::cos(startRad + sweepRad), std::sin(startRad + sweepRad)};
  end0 = c + dir0 * r;
  end1 = c + dir1 * r;
}

float Arc::Along(Vec2 p) const {
  const Vec2 d = p - c;
  const float t = Wrap(std::atan2(d.y, d.x) - startRad);
  float f;
  if (t <= sweepRad) f = sweepRad > 0 ? t / sweepRad : 0;
  else f = t > sweepRad + (kTwoPi - sweepRad) * 0.5f ? 0 : 1;  // in the gap: the nearer end
  return reversed_ ? 1 - f : f;
}

float Arc::Dist(Vec2 p) const {
  const Vec2 d = p - c;
  // A full ring has no gap, so rounding must not push t past the sweep.
  const float t = sweepRad >= kTwoPi ? 0 : Wrap(std::atan2(d.y, d.x) - startRad);
  if (t <= sweepRad) {
    const float l = Len(d), band = std::abs(l - r) - hw;
    if (roundCaps || sweepRad >= kTwoPi) return band;
    // Square ends: inside, the cut lines are edges too.
    const float toEnd = std::min(t, sweepRad - t);
    // Within 90 degrees of an end, l * sin(toEnd) is the distance to that end's cut line.
    return toEnd < kPi / 2 ? std::max(band, -l * std::sin(toEnd)) : band;
  }
  if (roundCaps) return std::min(Len(p - end0), Len(p - end1)) - hw;
  return std::min(SegmentDist(p, c + dir0 * (r - hw), c + dir0 * (r + hw)),
                  SegmentDist(p, c + dir1 * (r - hw), c + dir1 * (r + hw)));
}

float Pie::Dist(Vec2 p) const {
  // Turn the slice so it opens along +y, then fold it about the y axis.
  Vec2 q = RotateAbout(p - c, {0, 0}, 90 - midDeg);
  q.x = std::abs(q.x);
  const Vec2 sc{std::sin(halfDeg * kDeg2Rad), std::cos(halfDeg * kDeg2Rad)};
  const float l = Len(q) - r;
  // Distance to the slice's straight side, clamped to run from the centre to the rim.
  const float m = Len(q - sc * std::clamp(Dot2(q, sc), 0.0f, r));
  const float side = sc.y * q.x - sc.x * q.y > 0 ? 1.0f : -1.0f;
  return std::max(l, m * side);
}

Raster::Raster(int size) : size_(size), px_(2.0f / float(size)), acc_(size_t(size) * size_t(size) * 4, 0.0f) {}

void Raster::Resolve(SpriteImage& out) const {
  out.width = out.height = size_;
  out.rgba.resize(acc_.size());
  const uint8_t mr = ToByte(matte_.r), mg = ToByte(matte_.g), mb = ToByte(matte_.b);
  for (size_t i = 0; i < acc_.size(); i += 4) {
    const float a = acc_[i + 3];
    const uint8_t a8 = ToByte(a);
    uint8_t* o = &out.rgba[i];
    // Testing the rounded byte also keeps a zero alpha from reaching the division below.
    if (a8 == 0) {
      o[0] = mr, o[1] = mg, o[2] = mb, o[3] = 0;
      continue;
    }
    // Undoes the premultiplying: a stored 0.25 at alpha 0.5 comes out as 0.5, byte 128.
    const float inv = 1 / a;
    o[0] = ToByte(acc_[i] * inv);
    o[1] = ToByte(acc_[i + 1] * inv);
    o[2] = ToByte(acc_[i + 2] * inv);
    o[3] = a8;
  }
}

}  // namespace ts::sprites
