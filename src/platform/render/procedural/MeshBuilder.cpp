/*
 * Builds flat-shaded triangle meshes from simple shapes. The Add calls check their arguments,
 * throwing std::invalid_argument, then reduce to simpler ones: cylinders, frustums and prisms
 * become lofts, spheres become blobs, and faces end in AddTriangle or EmitPolygon, which append to
 * mesh_. Closed shapes also note their index range in solids_, which Append and Take keep in step
 * with the mesh. DropBuriedFaces reads those ranges to remove faces hidden inside earlier solids,
 * so it belongs after the last shape and before Take.
 */
#include "platform/render/procedural/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ts::render {

namespace {

// A squared distance: points within 1e-6 of each other count as one.
constexpr float kSamePointSq = 1e-12f;
// How deep inside another solid a face must lie to be left out.
constexpr float kBuriedMargin = 0.02f;

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string Str(Vec3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; }

[[noreturn]] void Fail(const char* where, const std::string& what) {
  throw std::invalid_argument(std::string("MeshBuilder::") + where + ": " + what);
}


void CheckPoint(const char* where, const char* what, Vec3 v) {
  if (!Finite(v)) Fail(where, std::string(what) + " is not finite " + Str(v));
}

void CheckPositive(const char* where, const char* what, float v) {
  if (!(std::isfinite(v) && v > 0)) Fail(where, std::string(what) + " must be > 0, got " + Num(v));
}

void CheckColor(const char* where, Color c) {
  for (float ch : {c.r, c.g, c.b, c.a}) {
    // Written as a negated range test so that a NaN channel, which fails both comparisons, is
    // refused too.
    if (!(ch >= 0.0f && ch <= 1.0f)) {
      Fail(where, "colour (" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + ") is outside 0..1");
    }
  }
}

void CheckSegments(const char* where, int segments) {
  if (segments < 3 || segments > MeshBuilder::kMaxSegments) {
    Fail(where,
         "segments must be in 3.." + std::to_string(MeshBuilder::kMaxSegments) + ", got " + std::to_string(segments));
  }
}

void CheckDetail(const char* where, int detail) {
  if (detail < 0 || detail > MeshBuilder::kMaxSphereDetail) {
    Fail(where,
         "detail must be in 0.." + std::to_string(MeshBuilder::kMaxSphereDetail) + ", got " + std::to_string(detail));
  }
}

// Returns the axis at unit length, so callers may pass a direction of any usable length and Basis
// still gets the unit vector it needs.
Vec3 CheckAxis(const char* where, Vec3 axis) {
  CheckPoint(where, "axis", axis);
  if (axis.LengthSq() < 1e-12f) Fail(where, "axis has no direction " + Str(axis));
  return axis.Normalized();
}

// Rescales to unit length, so a rotation that has drifted a little is accepted; only one with
// almost no length or a non-finite part is refused.
Quat CheckRotation(const char* where, Quat q) {
  float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!std::isfinite(l) || l < 1e-6f) Fail(where, "rotation is not a valid quaternion");
  return q.Normalized();
}

// The matrix is stored column by column: c = 0..2 are the images of the x, y and z axes, c = 3 is
// the translation.
Vec3 Col(const Mat4& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }

/// Determinant of the linear part; refuses matrices that are singular, not finite or
/// projective, since they cannot move a mesh meaningfully.
float CheckTransform(const char* where, const Mat4& m) {
  for (float v : m.m) {
    if (!std::isfinite(v)) Fail(where, "transform is not finite");
  }
  if (m.m[3] != 0 || m.m[7] != 0 || m.m[11] != 0 || m.m[15] != 1) {
    Fail(where, "transform is not affine (bottom row must be 0 0 0 1)");
  }
  // The triple product of the axis columns is the signed volume scale: stretching by (2, 3, 4)
  // gives 24. A negative value means the matrix mirrors, and callers then reverse the winding of
  // their faces.
  float det = Dot(Col(m, 0), Cross(Col(m, 1), Col(m, 2)));
  if (!(std::fabs(det) > 1e-12f)) Fail(where, "transform is singular (determinant " + Num(det) + ")");
  return det;
}

/// Normal under the inverse transpose (cofactors, sign-corrected), normalised.
Vec3 TransformNormal(const Mat4& m, float det, Vec3 n) {
  Vec3 a0 = Col(m, 0), a1 = Col(m, 1), a2 = Col(m, 2);
  // The cross products are the columns of the cofactor matrix, which keeps normals perpendicular
  // under uneven scale. With x stretched by 2, the normal (1, 1, 0) becomes (1, 2, 0) before
  // normalising, where the plain matrix would give (2, 1, 0).
  Vec3 r = Cross(a1, a2) * n.x + Cross(a2, a0) * n.y + Cross(a0, a1) * n.z;
  // Cofactors equal the inverse transpose times the determinant, so a mirror would otherwise turn
  // the normal inwards.
  if (det < 0) r = -r;
  return r.Normalized();
}

/// Orthonormal u, v with Cross(u, v) == axis (axis already unit length).
void Basis(Vec3 axis, Vec3& u, Vec3& v) {
  // Up is useless as a helper when the axis is nearly vertical, because their cross product almost
  // vanishes; Right takes over there. For the axis +z this gives u = +x and v = +y.
  Vec3 helper = std::fabs(axis.y) < 0.99f ? Vec3::Up() : Vec3::Right();
  u = Cross(helper, axis).Normalized();
  v = Cross(axis, u);
}

// Matrix taking local x, y, z to u, v, axis and the local origin to `origin`. Its determinant is
// +1, so a loft placed with it keeps its winding. `axis` must be unit length.
Mat4 FrameAlong(Vec3 origin, Vec3 axis) {
  Vec3 u, v;
  Basis(axis, u, v);
  Mat4 m;
  m.m[0] = u.x;
  m.m[1] = u.y;
  m.m[2] = u.z;
  m.m[4] = v.x;
  m.m[5] = v.y;
  m.m[6] = v.z;
  m.m[8] = axis.x;
  m.m[9] = axis.y;
  m.m[10] = axis.z;
  m.m[12] = origin.x;
  m.m[13] = origin.y;
  m.m[14] = origin.z;
  return m;
}

// Corners of a polygon inscribed in the unit circle, counter-clockwise. The radius reaches the
// corners, not the flats: with 4 segments the first corner is at 45 degrees, about (0.707, 0.707),
// and the sides are only 0.707 from the centre.
std::vector<Vec2> RegularPolygon(int segments) {
  std::vector<Vec2> p;
  p.reserve(static_cast<size_t>(segments));
  for (int k = 0; k < segments; ++k) {
    // Half-step offset so a square sits flat and an octagon has a flat top.
    float a = 2.0f * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
    p.push_back({std::cos(a), std::sin(a)});
  }
  return p;
}

// Twice the signed area of triangle abc: positive when c lies to the left of the line from a to b,
// zero when the three are in line.
float Cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Shoelace sum, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and returns 1. Doubles limit the cancellation when the outline is far from the
// origin.
float SignedArea(std::span<const Vec2> p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()];
    s += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(s * 0.5);
}

// True only for a proper crossing, with each segment's ends clearly on opposite sides of the
// other. Touching ends and overlaps in one line do not count; EarClip's search for ears deals with
// those.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float eps) {
  float o1 = Cross2(a, b, c), o2 = Cross2(a, b, d), o3 = Cross2(c, d, a), o4 = Cross2(c, d, b);
  bool ab = (o1 > eps && o2 < -eps) || (o1 < -eps && o2 > eps);
  bool cd = (o3 > eps && o4 < -eps) || (o3 < -eps && o4 > eps);
  return ab && cd;
}

/// Ear clipping of a counter-clockwise simple polygon. Collinear corners are dropped
/// without a triangle. Returns false if no ear can be found (the outline is not simple).
bool EarClip(const std::vector<Vec2>& p, std::vector<uint32_t>& out) {
  Vec2 lo = p[0], hi = p[0];
  for (Vec2 q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  Vec2 span = hi - lo;
  // Cross2 yields areas, so the tolerance scales with the squared size of the outline: a span of 2
  // by 1 gives 5e-9.
  const float eps = 1e-9f * (span.x * span.x + span.y * span.y);

  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    // Starting at i + 2 skips the next edge, which shares a corner with this one.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the wrap
      if (SegmentsCross(p[i], p[i + 1], p[j], p[(j + 1) % n], eps)) return false;
    }
  }

  std::vector<uint32_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
  auto inside = [&](Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    // The border counts as inside, so a corner that touches a candidate ear also blocks it.
    return Cross2(a, b, q) >= -eps && Cross2(b, c, q) >= -eps && Cross2(c, a, q) >= -eps;
  };
  while (idx.size() > 3) {
    const size_t m = idx.size();
    bool cut = false;
    for (size_t i = 0; i < m && !cut; ++i) {
      uint32_t a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      float cr = Cross2(p[a], p[b], p[c]);
      // A corner in line with its neighbours adds no area, so it leaves the working list without a
      // triangle. Its vertex is still emitted by EmitPolygon, which pushes each point of the
      // outline.
      if (std::fabs(cr) <= eps) {
        idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
        cut = true;
        // The erase has made m and the remaining positions stale, so the scan must restart.
        break;
      }
      if (cr < 0) continue;  // reflex corner
      bool blocked = false;
      // An ear may be cut only if no other remaining corner lies in it, else the triangle would
      // cover ground outside the outline.
      for (uint32_t j : idx) {
        if (j == a || j == b || j == c) continue;
        if (inside(p[j], p[a], p[b], p[c])) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      out.insert(out.end(), {a, b, c});
      // Each pass removes exactly one corner, so the loop ends. Five corners with none in line
      // give two ears and the final triangle, three in all.
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) return false;
  }
  // The last three corners need no ear test. Flat ones are dropped quietly, while a clockwise rest
  // means the outline was not simple.
  float cr = Cross2(p[idx[0]], p[idx[1]], p[idx[2]]);
  if (cr > eps) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  else if (cr < -eps) return false;
  return true;
}

/// Unit icosphere faces, each wound so its front faces away from the centre.
const std::vector<std::array<Vec3, 3>>& UnitIcosphere(int detail) {
  // Every level is built on the first call and then shared. Level 0 has 20 faces and each further
  // level four times as many: 80, then 320, and so on.
  static std::array<std::vector<std::array<Vec3, 3>>, MeshBuilder::kMaxSphereDetail + 1> cache = [] {
    std::array<std::vector<std::array<Vec3, 3>>, MeshBuilder::kMaxSphereDetail + 1> levels;
    // The golden ratio: the twelve points (0, ±1, ±t) and their cyclic swaps are the corners of a
    // regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const Vec3 v[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int f[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                          {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (const auto& tri : f) {
      std::array<Vec3, 3> face = {v[tri[0]].Normalized(), v[tri[1]].Normalized(), v[tri[2]].Normalized()};
      // The face normal must agree with the direction from the centre to the face; turning round
      // those that don't makes the table's corner order irrelevant.
      if (Dot(Cross(face[1] - face[0], face[2] - face[0]), face[0] + face[1] + face[2]) < 0) {
        std::swap(face[1], face[2]);
      }
      levels[0].push_back(face);
    }
    for (int d = 1; d <= MeshBuilder::kMaxSphereDetail; ++d) {
      for (const auto& face : levels[d - 1]) {
        Vec3 a = face[0], b = face[1], c = face[2];
        // Midpoints are pushed back out to the unit sphere, otherwise splitting would only divide
        // the flat faces. Two faces sharing an edge compute the same midpoint, so no gaps open
        // between them.
        Vec3 ab = ((a + b) * 0.5f).Normalized(), bc = ((b + c) * 0.5f).Normalized(), ca = ((c + a) * 0.5f).Normalized();
        // Three corner triangles and the middle one, each keeping the parent's winding.
        levels[d].push_back({a, ab, ca});
        levels[d].push_back({ab, b, bc});
        levels[d].push_back({ca, bc, c});
        levels[d].push_back({ab, bc, ca});
      }
    }
    return levels;
  }();
  // The index is not checked here; callers run CheckDetail first.
  return cache[static_cast<size_t>(detail)];
}

// Sides a solid may not hide: everything but `allowed`, and profile edges unless `edges`.
void CheckHidden(const char* where, Hidden hidden, uint8_t allowed, size_t edges) {
  if ((hidden.sides & ~allowed) != 0) Fail(where, "can leave out only its end caps, not its sides");
  // Edge bits past the profile's last edge are refused. AddCylinder passes 0 edges, so for it any
  // edge bit is an error.
  for (size_t i = edges; i < 32; ++i)
    if (hidden.HasEdge(i)) Fail(where, "hides profile edge " + std::to_string(i) + " of " + std::to_string(edges));
}

// The two ends across z, the only sides that a prism or a cylinder may leave out.
constexpr uint8_t kCaps = static_cast<uint8_t>(Side::kFront) | static_cast<uint8_t>(Side::kBack);

}  // namespace

Hidden& Hidden::Edge(int i) {
  if (i < 0 || i >= 32) Fail("Hidden::Edge", "edge index must be in 0..31, got " + std::to_string(i));
  edges |= 1u << i;
  return *this;
}

// Bounds of every vertex in the mesh, including ones that no triangle uses. The first vertex sets
// both corners, so the box does not stretch to the origin; a mesh without vertices returns the
// default Aabb unchanged.
Aabb ComputeAabb(const MeshData& mesh) {
  Aabb b;
  for (const Vertex& v : mesh.vertices) {
    if (b.empty) {
      b.min = b.max = v.pos;
      b.empty = false;
      continue;
    }
    b.min = {std::min(b.min.x, v.pos.x), std::min(b.min.y, v.pos.y), std::min(b.min.z, v.pos.z)};
    b.max = {std::max(b.max.x, v.pos.x), std::max(b.max.y, v.pos.y), std::max(b.max.z, v.pos.z)};
  }
  return b;
}

// Common path for flat faces: merges repeated corners, finds the plane, triangulates, then appends
// one vertex per remaining corner, all sharing the same normal and colour. Callers check points
// and colour beforehand. Every refusal happens before mesh_ is touched, so a bad outline adds
// nothing.
void MeshBuilder::EmitPolygon(std::span<const Vec3> in, Color color, const char* where) {
  std::vector<Vec3> pts;
  pts.reserve(in.size());
  for (Vec3 p : in) {
    // Merging neighbours lets collapsed faces through: at the tip of a cone two corners of a side
    // quad coincide, and it goes on as a triangle.
    if (pts.empty() || (p - pts.back()).LengthSq() > kSamePointSq) pts.push_back(p);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).LengthSq() <= kSamePointSq) pts.pop_back();
  // What is left is a point or a line, which has nothing to draw and is not an error.
  if (pts.size() < 3) return;

  // Newell's normal: its length is twice the area, its direction the winding's front.
  Vec3 n{};
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec3 a = pts[i], b = pts[(i + 1) % pts.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  float len = n.Length();
  // len is twice the area, hence the factor 2.
  if (len < 2.0f * kMinTriangleArea) {
    // No net area: fine if the points lie on one line (a collapsed face), but an outline
    // that spreads out and still has no area must fold over itself.
    size_t far = 0;
    // The point farthest from the first gives the steadiest direction for the line test below.
    for (size_t i = 1; i < pts.size(); ++i) {
      if ((pts[i] - pts[0]).LengthSq() > (pts[far] - pts[0]).LengthSq()) far = i;
    }
    Vec3 dir = (pts[far] - pts[0]).Normalized();
    float reach = (pts[far] - pts[0]).Length();
    for (Vec3 p : pts) {
      Vec3 off = p - pts[0];
      // The distance from the line may be a ten-thousandth of the reach. The bow-tie (0,0), (1,1),
      // (1,0), (0,1) has zero net area, but (1,0) lies 0.707 off the diagonal, so it is refused.
      if ((off - dir * Dot(off, dir)).Length() > 1e-4f * reach + 1e-6f) Fail(where, "outline crosses itself");
    }
    return;
  }
  n = n / len;

  float extent = 0;
  for (Vec3 p : pts) extent = std::max(extent, (p - pts[0]).Length());
  for (size_t i = 0; i < pts.size(); ++i) {
    // The tolerance grows with the face: one reaching 2 from its first point may stray 0.00201
    // from the plane.
    if (std::fabs(Dot(pts[i] - pts[0], n)) > 1e-3f * extent + 1e-5f) {
      Fail(where, "points are not in one plane (point " + std::to_string(i) + " " + Str(pts[i]) + ")");
    }
  }

  std::vector<uint32_t> tris;
  if (pts.size() == 3) {
    tris = {0, 1, 2};
  } else {
    // Any helper not nearly parallel to n will do. Since Cross(u, v) == n, the outline runs
    // counter-clockwise in (u, v), as EarClip requires.
    Vec3 helper = std::fabs(n.x) < 0.9f ? Vec3::Right() : Vec3::Up();
    Vec3 u = Cross(helper, n).Normalized();
    Vec3 v = Cross(n, u);
    std::vector<Vec2> flat;
    flat.reserve(pts.size());
    for (Vec3 p : pts) flat.push_back({Dot(p - pts[0], u), Dot(p - pts[0], v)});
    if (!EarClip(flat, tris)) Fail(where, "outline crosses itself");
  }

  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  // These vertices belong to this face alone. Sharing them with a neighbour would blend normals
  // and lose the flat shading.
  for (Vec3 p : pts) mesh_.vertices.push_back({p, n, color});
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    Vec3 a = pts[tris[t]], b = pts[tris[t + 1]], c = pts[tris[t + 2]];
    // Slivers are left out of the indices only; the vertices stay, so the numbering from `base`
    // still holds.
    if (Cross(b - a, c - a).Length() * 0.5f < kMinTriangleArea) continue;
    mesh_.indices.insert(mesh_.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
  }
}

// The front is the side from which a, b, c run counter-clockwise. Arguments are checked before the
// area, so a NaN corner throws, while a triangle that is merely too small is skipped and leaves
// the mesh as it was.
MeshBuilder& MeshBuilder::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  CheckPoint("AddTriangle", "a", a);
  CheckPoint("AddTriangle", "b", b);
  CheckPoint("AddTriangle", "c", c);
  CheckColor("AddTriangle", color);
  Vec3 n = Cross(b - a, c - a);
  float len = n.Length();
  if (len * 0.5f < kMinTriangleArea) return *this;
  n = n / len;
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back({a, n, color});
  mesh_.vertices.push_back({b, n, color});
  mesh_.vertices.push_back({c, n, color});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
  return *this;
}

// Corners run counter-clockwise seen from the front. A flat quad goes to EmitPolygon and may be
// concave; a bent one becomes two triangles along the diagonal a to c, with a normal each.
MeshBuilder& MeshBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  const Vec3 p[4] = {a, b, c, d};
  for (Vec3 q : p) CheckPoint("AddQuad", "corner", q);
  CheckColor("AddQuad", color);
  // A twisted quad has no single normal: split it so each half is shaded flat.
  Vec3 n{};
  for (int i = 0; i < 4; ++i) {
    Vec3 s = p[i], e = p[(i + 1) % 4];
    n.x += (s.y - e.y) * (s.z + e.z);
    n.y += (s.z - e.z) * (s.x + e.x);
    n.z += (s.x - e.x) * (s.y + e.y);
  }
  n = n.Normalized();
  float extent = std::max({(b - a).Length(), (c - a).Length(), (d - a).Length()});
  bool bent = false;
  // This limit is tighter than the one in EmitPolygon, so a slightly twisted quad is split here
  // instead of being refused there.
  for (Vec3 q : p) bent = bent || std::fabs(Dot(q - a, n)) > 1e-4f * extent;
  // A zero normal means that the halves cancel out or the quad has collapsed; AddTriangle then
  // judges each half by itself.
  if (bent || n.LengthSq() == 0) {
    AddTriangle(a, b, c, color);
    return AddTriangle(a, c, d, color);
  }
  EmitPolygon(p, color, "AddQuad");
  return *this;
}

// The outline may be concave and may have corners in line, but must be flat and must not cross
// itself. Its front is the side from which it runs counter-clockwise.
MeshBuilder& MeshBuilder::AddPolygon(std::span<const Vec3> points, Color color) {
  if (points.size() < 3) Fail("AddPolygon", "needs at least 3 points, got " + std::to_string(points.size()));
  for (Vec3 q : points) CheckPoint("AddPolygon", "point", q);
  CheckColor("AddPolygon", color);
  EmitPolygon(points, color, "AddPolygon");
  return *this;
}

MeshBuilder& MeshBuilder::AddBox(Vec3 center, Vec3 size, Color color, Quat rotation, Hidden hidden) {
  CheckPoint("AddBox", "center", center);
  CheckPositive("AddBox", "size.x", size.x);
  CheckPositive("AddBox", "size.y", size.y);
  CheckPositive("AddBox", "size.z", size.z);
  CheckColor("AddBox", color);
  Quat r = CheckRotation("AddBox", rotation);
  if (hidden.edges != 0) Fail("AddBox", "a box has no profile edges to hide");
  if (hidden.sides == 0x3f) Fail("AddBox", "hides every face");
  Vec3 h = size * 0.5f;
  // Corners are given as -1 or 1 per axis, scaled to half the size, rotated and then moved, so the
  // box turns about its own centre. Size (2, 4, 6) puts corner (1, 1, 1) at (1, 2, 3) before
  // rotation.
  auto at = [&](Vec3 l) { return center + r * Scale(l, h); };
  const Vec3 X = Vec3::Right(), Y = Vec3::Up(), Z = Vec3::Forward();
  // Each face: outward normal n and in-plane p, q with Cross(p, q) == n.
  const Vec3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
  const Side sides[6] = {Side::kRight, Side::kLeft, Side::kTop, Side::kBottom, Side::kFront, Side::kBack};
  const size_t first = mesh_.indices.size();
  for (int i = 0; i < 6; ++i) {
    if (hidden.Has(sides[i])) continue;
    Vec3 n = faces[i][0], p = faces[i][1], q = faces[i][2];
    // Going round through -p-q, +p-q, +p+q, -p+q is counter-clockwise about Cross(p, q), which is
    // the outward normal.
    Vec3 quad[4] = {at(n - p - q), at(n + p - q), at(n + p + q), at(n - p + q)};
    EmitPolygon(quad, color, "AddBox");
  }
  // Only a closed box may hide other faces: through a missing side the camera could see what is
  // inside.
  if (hidden.empty()) AddSolid(first);
  return *this;
}

// A box cut along its diagonal: full height at the back (-z), sloping down to the bottom edge at
// the front (+z). Two rectangles, the slope and two triangular sides close it, so it is always
// recorded as a solid.
MeshBuilder& MeshBuilder::AddWedge(Vec3 center, Vec3 size, Color color, Quat rotation) {
  CheckPoint("AddWedge", "center", center);
  CheckPositive("AddWedge", "size.x", size.x);
  CheckPositive("AddWedge", "size.y", size.y);
  CheckPositive("AddWedge", "size.z", size.z);
  CheckColor("AddWedge", color);
  Quat r = CheckRotation("AddWedge", rotation);
  Vec3 h = size * 0.5f;
  auto at = [&](float x, float y, float z) { return center + r * Vec3{x * h.x, y * h.y, z * h.z}; };
  Vec3 b0 = at(-1, -1, -1), b1 = at(1, -1, -1), b2 = at(1, -1, 1), b3 = at(-1, -1, 1);
  Vec3 t0 = at(-1, 1, -1), t1 = at(1, 1, -1);
  const Vec3 bottom[4] = {b0, b1, b2, b3}, back[4] = {b0, t0, t1, b1}, slope[4] = {t0, b3, b2, t1};
  const Vec3 left[3] = {b0, b3, t0}, right[3] = {b1, t1, b2};
  const size_t first = mesh_.indices.size();
  EmitPolygon(bottom, color, "AddWedge");
  EmitPolygon(back, color, "AddWedge");
  EmitPolygon(slope, color, "AddWedge");
  EmitPolygon(left, color, "AddWedge");
  EmitPolygon(right, color, "AddWedge");
  AddSolid(first);
  return *this;
}

// `center` is the middle of the length, and `radius` reaches the corners of the polygon, so the
// flat sides lie slightly closer. It is a loft of two equal rings at -length/2 and +length/2.
MeshBuilder& MeshBuilder::AddCylinder(Vec3 center, Vec3 axis, float radius, float length, int segments, Color color,
                                      Hidden hidden) {
  CheckPoint("AddCylinder", "center", center);
  Vec3 a = CheckAxis("AddCylinder", axis);
  CheckPositive("AddCylinder", "radius", radius);
  CheckPositive("AddCylinder", "length", length);
  CheckSegments("AddCylinder", segments);
  CheckColor("AddCylinder", color);
  // Passing 0 edges means that only the end caps can be hidden.
  CheckHidden("AddCylinder", hidden, kCaps, 0);
  std::vector<Vec2> profile = RegularPolygon(segments);
  const LoftRing rings[2] = {{-length * 0.5f, {radius, radius}, {}}, {length * 0.5f, {radius, radius}, {}}};
  return Loft(
      profile, rings, [color](int, int) { return color; }, FrameAlong(center, a), hidden, "AddLoft");
}

// Unlike a cylinder this starts at `base` and runs `length` along the axis, from r0 to r1. A zero
// radius collapses its ring to a point: the sides become triangles and Loft leaves out that cap.
MeshBuilder& MeshBuilder::AddFrustum(Vec3 base, Vec3 axis, float r0, float r1, float length, int segments,
                                     Color color) {
  CheckPoint("AddFrustum", "base", base);
  Vec3 a = CheckAxis("AddFrustum", axis);
  if (!(std::isfinite(r0) && std::isfinite(r1) && r0 >= 0 && r1 >= 0 && r0 + r1 > 0)) {
    Fail("AddFrustum", "radii must be >= 0 and not both 0, got " + Num(r0) + " and " + Num(r1));
  }
  CheckPositive("AddFrustum", "length", length);
  CheckSegments("AddFrustum", segments);
  CheckColor("AddFrustum", color);
  std::vector<Vec2> profile = RegularPolygon(segments);
  const LoftRing rings[2] = {{0, {r0, r0}, {}}, {length, {r1, r1}, {}}};
  return AddLoft(
      profile, rings, [color](int, int) { return color; }, FrameAlong(base, a));
}

MeshBuilder& MeshBuilder::AddCone(Vec3 base, Vec3 axis, float radius, float height, int segments, Color color) {
  // Checked here because AddFrustum would accept a zero radius at one end, and so that the message
  // names AddCone.
  CheckPositive("AddCone", "radius", radius);
  CheckPositive("AddCone", "height", height);
  return AddFrustum(base, axis, radius, 0.0f, height, segments, color);
}

MeshBuilder& MeshBuilder::AddSphere(Vec3 center, float radius, int detail, Color color) {
  CheckPositive("AddSphere", "radius", radius);
  // Checked before delegating so that the error names this call; the centre and colour are left to
  // the calls below.
  CheckDetail("AddSphere", detail);
  return AddEllipsoid(center, {radius, radius, radius}, detail, color);
}

MeshBuilder& MeshBuilder::AddEllipsoid(Vec3 center, Vec3 radii, int detail, Color color, Quat rotation) {
  CheckColor("AddEllipsoid", color);
  CheckDetail("AddEllipsoid", detail);
  return AddBlob(
      center, radii, detail, [](Vec3) { return 1.0f; }, [color](int) { return color; }, rotation);
}

// An icosphere whose corners are pushed in or out by radiusScale, which receives a unit direction
// before radii and rotation apply. faceColor is called once per face with its index, from 0 up to
// the face count.
MeshBuilder& MeshBuilder::AddBlob(Vec3 center, Vec3 radii, int detail, const std::function<float(Vec3)>& radiusScale,
                                  const std::function<Color(int)>& faceColor, Quat rotation) {
  CheckPoint("AddBlob", "center", center);
  CheckPositive("AddBlob", "radii.x", radii.x);
  CheckPositive("AddBlob", "radii.y", radii.y);
  CheckPositive("AddBlob", "radii.z", radii.z);
  CheckDetail("AddBlob", detail);
  if (!radiusScale || !faceColor) Fail("AddBlob", "missing radius or colour function");
  Quat r = CheckRotation("AddBlob", rotation);
  auto corner = [&](Vec3 d) {
    // Corners are not shared, so this runs again for each face that meets at a point. The function
    // must return the same value for the same direction or the surface tears open. With radii (1,
    // 2, 3), a scale of 1.2 puts direction (0, 1, 0) at (0, 2.4, 0).
    float s = radiusScale(d);
    if (!(std::isfinite(s) && s > 0)) Fail("AddBlob", "radius scale must be > 0, got " + Num(s) + " at " + Str(d));
    return center + r * Scale(radii, d * s);
  };
  const auto& faces = UnitIcosphere(detail);
  const size_t first = mesh_.indices.size();
  for (size_t i = 0; i < faces.size(); ++i) {
    Color c = faceColor(static_cast<int>(i));
    CheckColor("AddBlob", c);
    AddTriangle(corner(faces[i][0]), corner(faces[i][1]), corner(faces[i][2]), c);
  }
  // Bumps can make the blob hollow in places; DropBuriedFaces tests the shape itself before using
  // it to hide anything.
  AddSolid(first);
  return *this;
}

// Sweeps the profile, given in x and y, from z0 to z1 and then applies the placement. Bit i of the
// hidden edges stands for the side between profile points i and i + 1, the last one wrapping to
// point 0.
MeshBuilder& MeshBuilder::AddPrism(std::span<const Vec2> profile, float z0, float z1, Color color,
                                   const Mat4& placement, Hidden hidden) {
  if (!(std::isfinite(z0) && std::isfinite(z1) && z1 > z0)) {
    Fail("AddPrism", "z1 must be greater than z0, got " + Num(z0) + " .. " + Num(z1));
  }
  CheckColor("AddPrism", color);
  CheckHidden("AddPrism", hidden, kCaps, profile.size());
  // The size test keeps the shift within 32 bits. A square profile has the full mask (1 << 4) - 1
  // = 15, so hiding edges 0 to 3 and both caps leaves nothing to build.
  if (hidden.Has(Side::kFront) && hidden.Has(Side::kBack) && profile.size() < 32 &&
      hidden.edges == (1u << profile.size()) - 1)
    Fail("AddPrism", "hides every face");
  const LoftRing rings[2] = {{z0, {1, 1}, {}}, {z1, {1, 1}, {}}};
  return Loft(
      profile, rings, [color](int, int) { return color; }, placement, hidden, "AddLoft");
}

MeshBuilder& MeshBuilder::AddLoft(std::span<const Vec2> profile, std::span<const LoftRing> rings,
                                  const LoftColorFn& color, const Mat4& placement) {
  return Loft(profile, rings, color, placement, {}, "AddLoft");
}

// Joins each pair of neighbouring rings with a strip of quads, then closes the two ends. Each ring
// is the profile scaled, offset and set at its own z. `where` is the name put into error messages.
MeshBuilder& MeshBuilder::Loft(std::span<const Vec2> profile, std::span<const LoftRing> rings,
                               const LoftColorFn& color, const Mat4& placement, Hidden hidden, const char* where) {
  if (profile.size() < 3) Fail(where, "profile needs at least 3 points, got " + std::to_string(profile.size()));
  if (rings.size() < 2) Fail(where, "needs at least 2 rings, got " + std::to_string(rings.size()));
  if (!color) Fail(where, "missing colour function");
  for (size_t i = 0; i < profile.size(); ++i) {
    if (!std::isfinite(profile[i].x) || !std::isfinite(profile[i].y)) {
      Fail(where, "profile point " + std::to_string(i) + " is not finite");
    }
  }
  float area = SignedArea(profile);
  // The winding decides which way the sides face, so a clockwise profile is refused. The negated
  // test also catches a NaN area.
  if (!(area > 0)) Fail(where, "profile must run counter-clockwise (signed area " + Num(area) + ")");
  for (size_t r = 0; r < rings.size(); ++r) {
    const LoftRing& ring = rings[r];
    if (!std::isfinite(ring.z) || !std::isfinite(ring.offset.x) || !std::isfinite(ring.offset.y) ||
        !(ring.scale.x >= 0) || !(ring.scale.y >= 0) || !std::isfinite(ring.scale.x) || !std::isfinite(ring.scale.y)) {
      Fail(where, "ring " + std::to_string(r) + " has a bad z, offset or scale");
    }
    // Strictly rising z keeps the first ring at the back and the last at the front, as the caps
    // below assume.
    if (r > 0 && !(ring.z > rings[r - 1].z)) {
      Fail(where,
           "ring " + std::to_string(r) + ": z must increase (" + Num(rings[r - 1].z) + " then " + Num(ring.z) + ")");
    }
  }
  // A mirroring placement would turn each face inside out, so the corner order is reversed to make
  // up for it.
  const bool flip = CheckTransform(where, placement) < 0;

  const size_t n = profile.size();
  const size_t first = mesh_.indices.size();
  auto at = [&](size_t r, size_t i) {
    const LoftRing& ring = rings[r];
    Vec2 q = profile[i];
    return placement.TransformPoint({q.x * ring.scale.x + ring.offset.x, q.y * ring.scale.y + ring.offset.y, ring.z});
  };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    for (size_t i = 0; i < n; ++i) {
      // A hidden edge leaves its strip open along the whole length, for each pair of rings.
      if (hidden.HasEdge(i)) continue;
      size_t j = (i + 1) % n;
      // a and b lie on this ring, c and d on the next. With a counter-clockwise profile this order
      // faces outwards: the bottom edge of a square runs along +x, then +z, and faces -y.
      Vec3 a = at(r, i), b = at(r, j), c = at(r + 1, j), d = at(r + 1, i);
      Color col = color(static_cast<int>(r), static_cast<int>(i));
      if (flip) AddQuad(a, d, c, b, col);
      else AddQuad(a, b, c, d, col);
    }
  }
  std::vector<Vec3> cap(n);
  auto addCap = [&](size_t r, bool front) {
    // A ring scaled to nothing, like the tip of a cone, needs no cap.
    if (rings[r].scale.x * rings[r].scale.y * area < kMinTriangleArea) return;
    // The front cap follows the profile and the back cap runs it backwards to face -z; a mirror
    // swaps the two. Reversed, four points are taken as 3, 2, 1, 0.
    for (size_t i = 0; i < n; ++i) cap[i] = at(r, front != flip ? i : n - 1 - i);
    // Edge -1 tells the colour function that this is a cap and not a side.
    Color col = color(static_cast<int>(r), -1);
    // EmitPolygon does not check colours, whereas the side quads have theirs checked in AddQuad.
    CheckColor(where, col);
    EmitPolygon(cap, col, where);
  };
  if (!hidden.Has(Side::kBack)) addCap(0, false);
  if (!hidden.Has(Side::kFront)) addCap(rings.size() - 1, true);
  // A loft with an opening is not recorded, as its inside can be seen.
  if (hidden.empty()) AddSolid(first);
  return *this;
}

MeshBuilder& MeshBuilder::Append(const MeshData& other, const Mat4& transform) {
  // Appending the builder's own mesh would read from vectors that are growing, so it works from a
  // copy.
  if (&other == &mesh_) {
    MeshData copy = other;
    return Append(copy, transform);
  }
  // The whole input is checked before anything is added, so a refused mesh leaves the builder
  // unchanged. This overload records no solids, since a bare mesh does not say which of its faces
  // form a closed shape.
  if (other.indices.size() % 3 != 0) {
    Fail("Append", "index count " + std::to_string(other.indices.size()) + " is not a multiple of 3");
  }
  for (size_t i = 0; i < other.indices.size(); ++i) {
    if (other.indices[i] >= other.vertices.size()) {
      Fail("Append", "index " + std::to_string(i) + " = " + std::to_string(other.indices[i]) + " is past the " +
                         std::to_string(other.vertices.size()) + " vertices");
    }
  }
  const float det = CheckTransform("Append", transform);
  // The new vertices follow those already present, so each incoming index moves up by this amount.
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.reserve(mesh_.vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    mesh_.vertices.push_back({transform.TransformPoint(v.pos), TransformNormal(transform, det, v.normal), v.color});
  }
  mesh_.indices.reserve(mesh_.indices.size() + other.indices.size());
  for (size_t t = 0; t < other.indices.size(); t += 3) {
    uint32_t a = other.indices[t], b = other.indices[t + 1], c = other.indices[t + 2];
    // A mirror turns the winding inside out; swap two corners to keep fronts outside.
    if (det < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {base + a, base + b, base + c});
  }
  return *this;
}

MeshBuilder& MeshBuilder::Append(const MeshBuilder& other, const Mat4& transform) {
  // Moved, mirrored or stretched, a closed convex solid stays one.
  const std::vector<Solid> solids = other.solids_;
  // Taken before the geometry goes in, since solids are ranges of the index list. After one box of
  // 36 indices, a solid that began at 0 in `other` begins at 36 here.
  const size_t base = mesh_.indices.size();
  Append(other.mesh_, transform);
  for (const Solid& s : solids) solids_.push_back({base + s.first, s.count});
  return *this;
}

// Moves everything added so far; shapes added later are not affected. Triangles keep their places
// in the index list, so the recorded solids still match.
MeshBuilder& MeshBuilder::Transform(const Mat4& transform) {
  const float det = CheckTransform("Transform", transform);
  for (Vertex& v : mesh_.vertices) {
    v.pos = transform.TransformPoint(v.pos);
    v.normal = TransformNormal(transform, det, v.normal);
  }
  if (det < 0) {
    // Swapping two corners within each triangle restores the outward winding after a mirror.
    for (size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) std::swap(mesh_.indices[t + 1], mesh_.indices[t + 2]);
  }
  return *this;
}

MeshData MeshBuilder::Take() {
  MeshData out = std::move(mesh_);
  // Moving out leaves the old mesh in an unspecified state, so it is reset; the builder can then
  // start on a new mesh.
  mesh_ = MeshData{};
  solids_.clear();
  return out;
}

// Records the indices from firstIndex to the end as one closed solid. Call it directly after
// adding the faces. An empty range is skipped, so DropBuriedFaces can rely on each solid having at
// least one triangle.
void MeshBuilder::AddSolid(size_t firstIndex) {
  if (mesh_.indices.size() > firstIndex) solids_.push_back({firstIndex, mesh_.indices.size() - firstIndex});
}

// Works in three steps: turn each opaque recorded solid into a convex hull or an inner ball, mark
// the triangles that lie deep enough inside an earlier one, then rebuild the mesh without them. A
// solid that fits neither form hides nothing, so in doubt a face stays.
MeshBuilder& MeshBuilder::DropBuriedFaces() {
  // Holds the points x with Dot(n, x) == d; n faces out of the solid, so smaller values lie
  // inside.
  struct Plane {
    Vec3 n;
    float d;
  };
  // A convex solid as the planes of its faces. lo and hi bound it for a quick rejection, `solid`
  // is its place in solids_, and `tol` absorbs rounding in the plane tests.
  struct Hull {
    size_t solid;
    Vec3 lo, hi;
    float tol;
    std::vector<Plane> planes;
  };
  // A lumpy solid holds at least the ball round its middle that reaches no face's plane.
  struct Ball {
    size_t solid;
    Vec3 centre;
    float radius;
  };
  std::vector<Ball> balls;
  const std::vector<Vertex>& vs = mesh_.vertices;
  const std::vector<uint32_t>& ix = mesh_.indices;
  const size_t triangles = ix.size() / 3;
  std::vector<Hull> hulls;
  for (size_t si = 0; si < solids_.size(); ++si) {
    const Solid& s = solids_[si];
    Hull h{si, vs[ix[s.first]].pos, vs[ix[s.first]].pos, 0, {}};
    bool opaque = true;
    for (size_t i = s.first; i < s.first + s.count; i += 3) {
      const Vec3 a = vs[ix[i]].pos, b = vs[ix[i + 1]].pos, c = vs[ix[i + 2]].pos;
      for (size_t k = 0; k < 3; ++k) {
        const Vec3 p = vs[ix[i + k]].pos;
        h.lo = {std::min(h.lo.x, p.x), std::min(h.lo.y, p.y), std::min(h.lo.z, p.z)};
        h.hi = {std::max(h.hi.x, p.x), std::max(h.hi.y, p.y), std::max(h.hi.z, p.z)};
        opaque = opaque && vs[ix[i + k]].color.a >= 0.999f;
      }
      Vec3 n = Cross(b - a, c - a);
      const float len = n.Length();
      // A triangle without area has no plane to offer.
      if (len <= 0) continue;
      n = n / len;
      h.planes.push_back({n, Dot(n, a)});
    }
    // Something shows through a see-through solid; a flat one has no inside.
    if (!opaque || h.planes.size() < 4) continue;
    // Rounding errors grow with size: a solid with a diagonal of 10 gets a tolerance of about
    // 0.0001.
    h.tol = 1e-5f * (h.hi - h.lo).Length() + 1e-6f;
    bool convex = true;
    for (const Plane& p : h.planes) {
      // Convex means that no corner of the solid lies in front of any of its own planes.
      for (size_t i = s.first; i < s.first + s.count && convex; ++i) convex = Dot(p.n, vs[ix[i]].pos) <= p.d + h.tol;
      if (!convex) break;
    }
    if (convex) {
      hulls.push_back(std::move(h));
      continue;
    }
    // Seen from the middle every face looks outwards (a blob, a bumpy rock): nothing
    // inside the ball then reaches the surface.
    Vec3 centre{};
    // An average weighted by how often each vertex is used. It need not be the exact middle,
    // because the radius below shows whether it can serve.
    for (size_t i = s.first; i < s.first + s.count; ++i) centre = centre + vs[ix[i]].pos;
    centre = centre / static_cast<float>(s.count);
    float radius = 3.4e38f;
    // Distance from the centre to the nearest face plane. It goes negative when the centre lies in
    // front of some face, and the solid is then not used.
    for (const Plane& p : h.planes) radius = std::min(radius, p.d - Dot(p.n, centre));
    if (radius > kBuriedMargin) balls.push_back({si, centre, radius});
  }

  // A face is buried when it lies inside a hull, at least kBuriedMargin from each of the
  // hull's faces except one it rests on facing in (a sleeper's underside on the deck). Any
  // ray to its front then crosses that much of the solid first, so the solid's own face is
  // nearer.
  auto buried = [&](size_t t) {
    const Vec3 p[3] = {vs[ix[3 * t]].pos, vs[ix[3 * t + 1]].pos, vs[ix[3 * t + 2]].pos};
    Vec3 n = Cross(p[1] - p[0], p[2] - p[0]);
    const float len = n.Length();
    if (len <= 0) return false;
    n = n / len;
    // Far off, where depth is coarser than the margin, a tie goes to what was drawn
    // first: only a solid drawn before the face may hide it.
    auto before = [&](size_t solid) { return solids_[solid].first + solids_[solid].count <= 3 * t; };
    for (const Hull& h : hulls) {
      if (!before(h.solid)) continue;
      bool in = true;
      // Cheap test against the bounds before the planes are tried.
      for (int k = 0; k < 3 && in; ++k)
        in = p[k].x >= h.lo.x && p[k].y >= h.lo.y && p[k].z >= h.lo.z && p[k].x <= h.hi.x && p[k].y <= h.hi.y &&
             p[k].z <= h.hi.z;
      for (size_t f = 0; f < h.planes.size() && in; ++f) {
        const Plane& pl = h.planes[f];
        // The face rests on this plane only if it looks the opposite way and all three corners lie
        // on it; the margin is then waived for this plane alone.
        bool onIt = Dot(pl.n, n) < -0.9999f;
        for (int k = 0; k < 3 && onIt; ++k) onIt = std::fabs(Dot(pl.n, p[k]) - pl.d) <= h.tol;
        // A unit cube about the origin has its faces at 0.5, so corners must stay within 0.48. The
        // hull is convex, so three corners inside put the whole triangle inside.
        for (int k = 0; k < 3 && in && !onIt; ++k) in = Dot(pl.n, p[k]) <= pl.d - kBuriedMargin;
      }
      if (in) return true;
    }
    for (const Ball& ball : balls) {
      if (!before(ball.solid)) continue;
      // A ball is convex as well, so testing the corners is enough. A radius of 0.5 leaves a reach
      // of 0.48.
      const float reach = ball.radius - kBuriedMargin;
      if ((p[0] - ball.centre).LengthSq() <= reach * reach && (p[1] - ball.centre).LengthSq() <= reach * reach &&
          (p[2] - ball.centre).LengthSq() <= reach * reach)
        return true;
    }
    return false;
  };

  std::vector<bool> drop(triangles, false);
  size_t dropped = 0;
  // Marking comes first and removal later, because the tests read the mesh and the solids' ranges,
  // which must not shift meanwhile.
  for (size_t t = 0; t < triangles; ++t) dropped += (drop[t] = buried(t)) ? 1 : 0;
  if (dropped == 0) return *this;

  // Keep the order of what stays, and only the vertices it uses.
  MeshData out;
  // UINT32_MAX marks a vertex not yet copied; the first triangle that uses it gives it its new
  // number.
  std::vector<uint32_t> remap(vs.size(), UINT32_MAX);
  // Maps each old triangle to where its indices start in the new list, with one extra slot for the
  // end.
  std::vector<size_t> newFirst(triangles + 1, 0);
  for (size_t t = 0; t < triangles; ++t) {
    newFirst[t] = out.indices.size();
    if (drop[t]) continue;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t v = ix[3 * t + k];
      if (remap[v] == UINT32_MAX) {
        remap[v] = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(vs[v]);
      }
      out.indices.push_back(remap[v]);
    }
  }
  newFirst[triangles] = out.indices.size();
  // A solid that lost a face is no longer closed.
  std::vector<Solid> solids;
  for (const Solid& s : solids_) {
    bool whole = true;
    for (size_t t = s.first / 3; t < (s.first + s.count) / 3 && whole; ++t) whole = !drop[t];
    // An intact solid keeps its count and only moves forward: with two triangles dropped before
    // it, one that began at index 36 now begins at 30.
    if (whole) solids.push_back({newFirst[s.first / 3], s.count});
  }
  // vs and ix refer to mesh_, so from here on they show the new mesh and no longer match the old
  // numbering.
  mesh_ = std::move(out);
  solids_ = std::move(solids);
  return *this;
}

}  // namespace ts::render
