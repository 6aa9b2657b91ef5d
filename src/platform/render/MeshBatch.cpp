/*
 * Checks, merges and measures meshes on the CPU, and tests bounds against a camera's view.
 * MergeParts runs ValidateMesh over its parts before copying anything, so its second pass indexes
 * them without further checks. ComputeBounds gives the centre, half sides and radius that the
 * Frustum tests work on, against planes built by FromMatrix. Matrices are column-major throughout:
 * row r of column c is element c * 4 + r. No state is kept between calls.
 */
#include "platform/render/MeshBatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ts::render {

std::string ValidateMesh(const MeshData& mesh) {
  if (mesh.vertices.empty()) return "mesh has no vertices";
  if (mesh.indices.empty()) return "mesh has no indices";
  if (mesh.indices.size() % 3 != 0)
    return "mesh index count " + std::to_string(mesh.indices.size()) + " is not a multiple of 3";
  const size_t n = mesh.vertices.size();
  for (size_t i = 0; i < mesh.indices.size(); ++i) {
    // The highest valid index is n - 1: with 4 vertices, 3 passes and 4 is refused.
    if (mesh.indices[i] >= n)
      return "mesh index " + std::to_string(i) + " (value " + std::to_string(mesh.indices[i]) + ") is past the " +
             std::to_string(n) + " vertices";
  }
  // Only positions are checked here, not normals or colours. An infinite coordinate would give
  // ComputeBounds a non-finite centre.
  for (size_t i = 0; i < n; ++i) {
    if (!Finite(mesh.vertices[i].pos)) return "mesh vertex " + std::to_string(i) + " has a non-finite position";
  }
  return {};
}

MeshData MergeParts(const std::vector<std::pair<const MeshData*, Mat4>>& parts, std::string* err) {
  MeshData out;
  size_t nv = 0, ni = 0;
  // The first pass checks every part and adds up the sizes, so a bad entry returns before anything
  // is copied. An empty list passes and yields an empty mesh with no error set.
  for (size_t p = 0; p < parts.size(); ++p) {
    const MeshData* mesh = parts[p].first;
    if (!mesh) {
      if (err) *err = "static batch entry " + std::to_string(p) + " has no mesh";
      return {};
    }
    std::string why = ValidateMesh(*mesh);
    if (!why.empty()) {
      if (err) *err = "static batch entry " + std::to_string(p) + ": " + why;
      return {};
    }
    nv += mesh->vertices.size();
    ni += mesh->indices.size();
  }
  // The second pass offsets indices in uint32_t; this limit keeps both the cast of the base and
  // the sums from wrapping.
  if (nv > std::numeric_limits<uint32_t>::max()) {
    if (err) *err = "static batch has " + std::to_string(nv) + " vertices, more than 32-bit indices reach";
    return {};
  }
  out.vertices.reserve(nv);
  out.indices.reserve(ni);

  for (const auto& [mesh, m] : parts) {
    // Inverse-transpose of the upper 3x3 for the normals.
    Mat4 nm = m.Inverse();
    const float* a = m.m;
    // Determinant of the upper 3x3. Only its sign is used: a scale of (-1, 1, 1) gives -1, which
    // marks a mirroring transform.
    float det =
        a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) + a[8] * (a[1] * a[6] - a[5] * a[2]);
    // Taken before this part's vertices are added: after a first part of 4 vertices, the second
    // part's index 2 becomes 6.
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (const Vertex& v : mesh->vertices) {
      Vertex w = v;
      w.pos = m.TransformPoint(v.pos);
      // Component i of inverse-transpose * n is column i of the inverse dotted with n.
      Vec3 n{nm.m[0] * v.normal.x + nm.m[1] * v.normal.y + nm.m[2] * v.normal.z,
             nm.m[4] * v.normal.x + nm.m[5] * v.normal.y + nm.m[6] * v.normal.z,
             nm.m[8] * v.normal.x + nm.m[9] * v.normal.y + nm.m[10] * v.normal.z};
      // A scaling transform changes the normal's length, so it is brought back to unit length.
      w.normal = n.Normalized();
      out.vertices.push_back(w);
    }
    const bool mirrored = det < 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      uint32_t i0 = mesh->indices[i], i1 = mesh->indices[i + 1], i2 = mesh->indices[i + 2];
      // Swapping two corners reverses the triangle's winding: (0, 1, 2) becomes (0, 2, 1).
      if (mirrored) std::swap(i1, i2);
      out.indices.push_back(base + i0);
      out.indices.push_back(base + i1);
      out.indices.push_back(base + i2);
    }
  }
  return out;
}

Bounds ComputeBounds(const MeshData& mesh) {
  if (mesh.vertices.empty()) return {};
  Vec3 lo = mesh.vertices[0].pos, hi = lo;
  for (const Vertex& v : mesh.vertices) {
    lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y), std::min(lo.z, v.pos.z)};
    hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y), std::max(hi.z, v.pos.z)};
  }
  Bounds b;
  // For x from -1 to 3 the centre is 1 and the half side 2.
  b.center = (lo + hi) * 0.5f;
  b.half = (hi - lo) * 0.5f;
  float r2 = 0;
  // A second pass, because the centre is known only once the box is complete. Measuring to
  // vertices rather than box corners can give a smaller sphere.
  for (const Vertex& v : mesh.vertices) r2 = std::max(r2, (v.pos - b.center).LengthSq());
  b.radius = std::sqrt(r2);
  return b;
}

// Compares the squared lengths of the three axis columns and takes one square root at the end;
// translation is not read. Scales of 1, 2 and 3 give 3.
float MaxScale(const Mat4& m) {
  auto len2 = [&](int c) {
    return m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2];
  };
  return std::sqrt(std::max({len2(0), len2(1), len2(2)}));
}

Frustum Frustum::FromMatrix(const Mat4& vp) {
  // Rows of the matrix; plane = row3 +/- row k.
  auto row = [&](int r, int c) { return vp.m[c * 4 + r]; };
  Frustum f;
  // A clip-space point is inside when -w <= x <= w, that is w + x >= 0 and w - x >= 0, and
  // likewise for y and z. Plane k * 2 is the plus side, k * 2 + 1 the minus side.
  for (int k = 0; k < 3; ++k) {
    for (int s = 0; s < 2; ++s) {
      float sign = s == 0 ? 1.0f : -1.0f;
      float* p = f.plane[k * 2 + s];
      for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(k, c);
      // Dividing by the normal's length turns plane values into distances, which SphereVisible
      // compares with a radius. A near-zero normal is left undivided.
      float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 1e-12f)
        for (int c = 0; c < 4; ++c) p[c] /= len;
    }
  }
  return f;
}

bool Frustum::SphereVisible(Vec3 c, float r) const {
  for (const auto& p : plane) {
    // Culls only a sphere wholly behind one plane: at distance -2, radius 3 stays and radius 1
    // goes. One outside near a frustum corner may still pass.
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  }
  return true;
}

bool Frustum::BoxVisible(const Bounds& b, const Mat4& m) const {
  const Vec3 c = m.TransformPoint(b.center);
  // The box's axes in the world, each as long as half its side.
  const Vec3 ax{m.m[0] * b.half.x, m.m[1] * b.half.x, m.m[2] * b.half.x};
  const Vec3 ay{m.m[4] * b.half.y, m.m[5] * b.half.y, m.m[6] * b.half.y};
  const Vec3 az{m.m[8] * b.half.z, m.m[9] * b.half.z, m.m[10] * b.half.z};
  for (const auto& p : plane) {
    const Vec3 n{p[0], p[1], p[2]};
    // How far the box reaches towards the plane's inside from its centre.
    const float reach = std::fabs(Dot(n, ax)) + std::fabs(Dot(n, ay)) + std::fabs(Dot(n, az));
    if (Dot(n, c) + p[3] < -reach) return false;
  }
  return true;
}

PixelBox RisingRays(const Mat4& inv, PixelBox vp) {
  if (vp.empty()) return {};
  // The ray at a point of the far plane is inv * (x, y, 1, 1): its height and w
  // are linear across the screen, and it rises where height * sign(w) > 0.
  auto height = [&](float x, float y) { return inv.m[1] * x + inv.m[5] * y + inv.m[9] + inv.m[13]; };
  auto w = [&](float x, float y) { return inv.m[3] * x + inv.m[7] * y + inv.m[11] + inv.m[15]; };
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  int positive = 0;
  // w is linear, so if all four corners share a sign, the whole square does.
  for (const auto& c : corners) positive += w(c[0], c[1]) > 0;
  if (positive != 0 && positive != 4) return vp;  // w changes sign: keep it all
  const float s = positive ? 1.0f : -1.0f;
  // Clip the square to the rising side; the box of what is left.
  float lo[2] = {2, 2}, hi[2] = {-2, -2};
  auto take = [&](float x, float y) {
    lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
    lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
  };
  // Walks the square's edges, taking the corners that do not fall and the points where an edge
  // crosses the horizon.
  for (int i = 0; i < 4; ++i) {
    const float* a = corners[i];
    const float* b = corners[(i + 1) % 4];
    const float fa = s * height(a[0], a[1]), fb = s * height(b[0], b[1]);
    if (fa >= 0) take(a[0], a[1]);
    if ((fa > 0) != (fb > 0) && fa != fb) {
      // Linear interpolation to height zero: fa = 1 and fb = -3 give t = 0.25.
      const float t = fa / (fa - fb);
      take(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t);
    }
  }
  // Nothing was taken, so the starting values 2 and -2 still stand.
  if (lo[0] > hi[0]) return {};
  // To pixels, two wider all round for the GPU's own rounding of the rays.
  const float width = static_cast<float>(vp.x1 - vp.x0), tall = static_cast<float>(vp.y1 - vp.y0);
  PixelBox box;
  // Maps -1..1 onto the viewport: with x0 = 0 and a width of 100, lo = 0 gives 50, then 48 after
  // widening. Floor and ceil round outwards, and the clamps keep the box inside the viewport.
  box.x0 = std::max(vp.x0, static_cast<int>(std::floor(static_cast<float>(vp.x0) + (lo[0] + 1) * 0.5f * width)) - 2);
  box.x1 = std::min(vp.x1, static_cast<int>(std::ceil(static_cast<float>(vp.x0) + (hi[0] + 1) * 0.5f * width)) + 2);
  box.y0 = std::max(vp.y0, static_cast<int>(std::floor(static_cast<float>(vp.y0) + (lo[1] + 1) * 0.5f * tall)) - 2);
  box.y1 = std::min(vp.y1, static_cast<int>(std::ceil(static_cast<float>(vp.y0) + (hi[1] + 1) * 0.5f * tall)) + 2);
  return box.empty() ? PixelBox{} : box;
}

}  // namespace ts::render
