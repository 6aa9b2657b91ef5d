// A small anti-aliased vector rasteriser for the interface sprites.
//
// Shapes are signed-distance functions in "unit space": the sprite spans
// -1..1 on both axes, x to the right and y UP (so angles run counter-
// clockwise from +x, like a dial). A pixel's coverage is its signed distance
// measured in pixels, clamped to 0..1 around the edge: cheap, resolution-
// independent anti-aliasing. Every fill only visits the pixels inside its
// shape's bounding box, which keeps the dozens of small strokes in a dial fast.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/sprites/Sprites.h"

namespace ts::sprites {

struct Box {
  float x0, y0, x1, y1;
  Box Grow(float r) const { return {x0 - r, y0 - r, x1 + r, y1 + r}; }
  static Box Of(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
  static Box Merge(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }
  static Box Overlap(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  }
  static constexpr Box Everywhere() { return {-1e9f, -1e9f, 1e9f, 1e9f}; }
};

inline float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline Vec2 Polar(Vec2 c, float r, float deg) {
  return {c.x + r * std::cos(deg * kDeg2Rad), c.y + r * std::sin(deg * kDeg2Rad)};
}
/// Rotates `p` about `c` by `deg` counter-clockwise.
inline Vec2 RotateAbout(Vec2 p, Vec2 c, float deg) {
  const float s = std::sin(deg * kDeg2Rad), k = std::cos(deg * kDeg2Rad);
  const Vec2 d = p - c;
  return {c.x + d.x * k - d.y * s, c.y + d.x * s + d.y * k};
}

// ---- primitives ----

struct Circle {
  Vec2 c;
  float r;
  float Dist(Vec2 p) const { return Len(p - c) - r; }
  Box Bounds() const { return Box::Of(c, r); }
};

/// Axis-aligned rectangle of half-extents `half` with corner radius `r`.
struct RoundRect {
  Vec2 c, half;
  float r = 0;
  float Dist(Vec2 p) const {
    const float qx = std::abs(p.x - c.x) - half.x + r, qy = std::abs(p.y - c.y) - half.y + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  }
  Box Bounds() const { return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}; }
};

/// A segment from `a` to `b` thickened by `r` (round ends).
struct Capsule {
  Vec2 a, b;
  float r;
  float Dist(Vec2 p) const {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(Dot2(pa, ba) / std::max(Dot2(ba, ba), 1e-12f), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
  }
  Box Bounds() const { return Box::Merge(Box::Of(a, r), Box::Of(b, r)); }
};

/// Any simple polygon (convex or not), either winding.
struct Polygon {
  static constexpr int kMax = 32;
  std::array<Vec2, kMax> v{};
  std::array<float, kMax> invEdge2{};  // 1 / |v[i+1] - v[i]|^2, closing edge included
  int n = 0;
  Box box{0, 0, 0, 0};
  Polygon() = default;
  Polygon(std::initializer_list<Vec2> pts) {
    for (Vec2 p : pts) Add(p);
  }
  void Add(Vec2 p);  // drops points past kMax (art is written to stay well inside it)
  float Dist(Vec2 p) const;
  Box Bounds() const { return box; }
  Polygon Rotated(Vec2 about, float deg) const;
  Polygon Moved(Vec2 by) const;
};

/// A stroke of width 2*hw along a circle of radius r, from angle `from`
/// sweeping `sweep` degrees counter-clockwise (negative: clockwise).
/// Round caps or square-cut ends.
struct Arc {
  Vec2 c;
  float r, hw;
  float startRad, sweepRad;  // sweep >= 0 after normalising
  Vec2 end0, end1, dir0, dir1;
  bool roundCaps;
  Arc(Vec2 centre, float radius, float fromDeg, float sweepDeg, float halfWidth, bool round = true);
  /// 0 at the start of the arc, 1 at its end, for a point on (or near) it.
  float Along(Vec2 p) const;
  float Dist(Vec2 p) const;
  Box Bounds() const { return Box::Of(c, r + hw); }

 private:
  bool reversed_ = false;
};

/// A pie slice of radius r centred on direction `midDeg`, `halfDeg` to each side.
struct Pie {
  Vec2 c;
  float r;
  float midDeg, halfDeg;
  float Dist(Vec2 p) const;
  Box Bounds() const { return Box::Of(c, r); }
};

/// Everything on the side of the line through `o` that `n` (unit) points away from.
struct HalfPlane {
  Vec2 o, n;
  float Dist(Vec2 p) const { return Dot2(p - o, n); }
  Box Bounds() const { return Box::Everywhere(); }
};

// ---- combinators ----

template <class A, class B>
struct UnionOf {
  A a;
  B b;
  float Dist(Vec2 p) const { return std::min(a.Dist(p), b.Dist(p)); }
  Box Bounds() const { return Box::Merge(a.Bounds(), b.Bounds()); }
};
template <class A, class B>
struct MinusOf {
  A a;
  B b;
  float Dist(Vec2 p) const { return std::max(a.Dist(p), -b.Dist(p)); }
  Box Bounds() const { return a.Bounds(); }
};
template <class A, class B>
struct AndOf {
  A a;
  B b;
  float Dist(Vec2 p) const { return std::max(a.Dist(p), b.Dist(p)); }
  Box Bounds() const { return Box::Overlap(a.Bounds(), b.Bounds()); }
};
/// Grows a shape by r (negative shrinks); rounds its convex corners.
template <class A>
struct GrownBy {
  A a;
  float r;
  float Dist(Vec2 p) const { return a.Dist(p) - r; }
  Box Bounds() const { return a.Bounds().Grow(std::max(r, 0.0f)); }
};
/// The outline of a shape, 2*hw wide, centred on its edge.
template <class A>
struct OutlineOf {
  A a;
  float hw;
  float Dist(Vec2 p) const { return std::abs(a.Dist(p)) - hw; }
  Box Bounds() const { return a.Bounds().Grow(hw); }
};
/// `count` copies of a shape drawn around +x, spaced evenly around `c`.
/// Each copy must fit inside its own slice of the circle, or distances near
/// the slice borders come out wrong.
template <class A>
struct AroundOf {
  A a;
  Vec2 c;
  int count;
  float Dist(Vec2 p) const {
    const Vec2 d = p - c;
    const float step = 2 * kPi / float(count);
    float ang = std::atan2(d.y, d.x);
    ang -= step * std::round(ang / step);
    const float l = Len(d);
    return a.Dist({c.x + l * std::cos(ang), c.y + l * std::sin(ang)});
  }
  Box Bounds() const {
    const Box b = a.Bounds();
    float reach = 0;
    for (Vec2 q : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}})
      reach = std::max(reach, Len(q - c));
    return Box::Of(c, reach);
  }
};

template <class A, class B>
UnionOf<A, B> Union(A a, B b) {
  return {a, b};
}
template <class A, class B, class... R>
auto Union(A a, B b, R... rest) {
  return Union(UnionOf<A, B>{a, b}, rest...);
}
template <class A, class B>
MinusOf<A, B> Minus(A a, B b) {
  return {a, b};
}
template <class A, class B>
AndOf<A, B> And(A a, B b) {
  return {a, b};
}
template <class A>
GrownBy<A> Grow(A a, float r) {
  return {a, r};
}
template <class A>
OutlineOf<A> Outline(A a, float hw) {
  return {a, hw};
}
template <class A>
AroundOf<A> Around(A a, Vec2 c, int count) {
  return {a, c, count};
}

// ---- the pixel grid ----

/// Straight-alpha colour.
using Rgba = Color;
constexpr Rgba kWhite{1, 1, 1, 1};
inline Rgba Mix(Rgba x, Rgba y, float t) {
  t = Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

class Raster {
 public:
  explicit Raster(int size);

  int Size() const { return size_; }
  /// One pixel's width in unit space.
  float Px() const { return px_; }
  /// A stroke half-width that stays at least ~1.2 px wide at small sizes.
  float Thin(float hw) const { return std::max(hw, 0.6f * px_); }
  /// Colour left in fully transparent pixels, so filtering at an edge fades
  /// to the sprite's own colour rather than to black.
  void SetMatte(Rgba c) { matte_ = c; }

  /// Paints `shape` in a flat colour.
  template <class S>
  void Fill(const S& shape, Rgba c) {
    Cover(shape, [&](float* px, float cov, Vec2) { Over(px, cov, c); });
  }
  /// Paints `shape` with a colour that depends on where: shade(p) -> Rgba.
  template <class S, class F>
  void FillShaded(const S& shape, F shade) {
    Cover(shape, [&](float* px, float cov, Vec2 p) { Over(px, cov, shade(p)); });
  }
  /// Cuts `shape` out of whatever is drawn so far.
  template <class S>
  void Erase(const S& shape) {
    Cover(shape, [&](float* px, float cov, Vec2) {
      const float k = 1 - cov;
      for (int i = 0; i < 4; ++i) px[i] *= k;
    });
  }
  /// Soft paint with no edge: colour(p) -> Rgba over every pixel of `area`
  /// (glows, shadows). Pixels where alpha <= 0 are left alone.
  template <class F>
  void Wash(Box area, F colour) {
    VisitSpan(SpanOf(area), [&](float* px, Vec2 p) {
      const Rgba c = colour(p);
      if (c.a > 0) Over(px, 1, c);
    });
  }

  /// Converts to 8-bit straight alpha into `out` (reusing its storage).
  void Resolve(SpriteImage& out) const;

 private:
  template <class S, class F>
  void Cover(const S& shape, F&& apply) {
    // Tiles of 8x8 pixels first: distances change no faster than position,
    // so one sample at a tile's centre can prove the whole tile empty or
    // solid, and only tiles an edge crosses are shaded pixel by pixel.
    constexpr int kTile = 8;
    const float inv = 1 / px_;
    const Span s = SpanOf(shape.Bounds().Grow(px_));
    for (int ty = s.r0; ty <= s.r1; ty += kTile) {
      const int ey = std::min(ty + kTile - 1, s.r1);
      for (int tx = s.c0; tx <= s.c1; tx += kTile) {
        const int ex = std::min(tx + kTile - 1, s.c1);
        const float hx = float(ex - tx) * 0.5f * px_, hy = float(ey - ty) * 0.5f * px_;
        const Vec2 mid{-1 + (float(tx + ex) * 0.5f + 0.5f) * px_, 1 - (float(ty + ey) * 0.5f + 0.5f) * px_};
        const float reach = std::sqrt(hx * hx + hy * hy) + 0.5f * px_;
        const float d = shape.Dist(mid);
        if (d >= reach) continue;
        const Span tile{tx, ex, ty, ey};
        if (d <= -reach) {
          VisitSpan(tile, [&](float* px, Vec2 p) { apply(px, 1.0f, p); });
        } else {
          VisitSpan(tile, [&](float* px, Vec2 p) {
            const float cov = std::clamp(0.5f - shape.Dist(p) * inv, 0.0f, 1.0f);
            if (cov > 0) apply(px, cov, p);
          });
        }
      }
    }
  }
  struct Span {
    int c0, c1, r0, r1;  // inclusive pixel columns and rows
  };
  Span SpanOf(Box b) const {
    // unit x = -1 + (col + 0.5) * px; unit y = 1 - (row + 0.5) * px
    return {std::max(0, int(std::floor((b.x0 + 1) / px_ - 0.5f))),
            std::min(size_ - 1, int(std::ceil((b.x1 + 1) / px_ - 0.5f))),
            std::max(0, int(std::floor((1 - b.y1) / px_ - 0.5f))),
            std::min(size_ - 1, int(std::ceil((1 - b.y0) / px_ - 0.5f)))};
  }
  template <class F>
  void VisitSpan(Span s, F&& each) {
    for (int row = s.r0; row <= s.r1; ++row) {
      const float y = 1 - (float(row) + 0.5f) * px_;
      float* line = acc_.data() + size_t(row) * size_t(size_) * 4;
      for (int col = s.c0; col <= s.c1; ++col) each(line + size_t(col) * 4, Vec2{-1 + (float(col) + 0.5f) * px_, y});
    }
  }
  static void Over(float* px, float cov, Rgba c) {
    const float a = c.a * cov, k = 1 - a;
    px[0] = c.r * a + px[0] * k;
    px[1] = c.g * a + px[1] * k;
    px[2] = c.b * a + px[2] * k;
    px[3] = a + px[3] * k;
  }

  int size_;
  float px_;
  Rgba matte_ = kWhite;
  std::vector<float> acc_;  // premultiplied RGBA, row 0 at the top
};

}  // namespace ts::sprites
