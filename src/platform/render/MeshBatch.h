// CPU-side mesh helpers: validation before upload, merging static scenery,
// bounding spheres and view-frustum tests. No GL here, so it is unit-tested.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshData.h"

namespace ts::render {

/// Empty when the mesh can be uploaded; otherwise says what is wrong and where.
std::string ValidateMesh(const MeshData& mesh);

/// Bakes each part's transform into its vertices and concatenates them.
/// Normals go through the inverse-transpose; mirrored parts get their winding
/// flipped so front faces stay front faces. On bad input returns an empty
/// mesh and sets *err (naming the entry).
MeshData MergeParts(const std::vector<std::pair<const MeshData*, Mat4>>& parts, std::string* err);

struct Bounds {
  Vec3 center;
  float radius = 0;
  Vec3 half;  // half the sides of the box around every vertex, about `center`
};
/// The box around every vertex, and a sphere holding them all (about the box's
/// centre, radius to the farthest vertex).
Bounds ComputeBounds(const MeshData& mesh);

/// Largest axis scale of an affine matrix: how much a sphere radius grows.
float MaxScale(const Mat4& m);

/// Six planes pulled out of a view-projection matrix (GL clip space).
struct Frustum {
  float plane[6][4] = {};
  static Frustum FromMatrix(const Mat4& viewProj);
  bool SphereVisible(Vec3 center, float radius) const;
  /// A box `bounds` moved by the affine `model`: false only when it lies wholly
  /// outside one plane. Tighter than the sphere for long or flat things.
  bool BoxVisible(const Bounds& bounds, const Mat4& model) const;
};

/// Pixels of a viewport, bottom-left origin, x0/y0 inclusive, x1/y1 exclusive.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
/// The box of the viewport `vp` where a camera's rays may point upwards, a couple
/// of pixels wide of the horizon: everywhere else the sky shows its horizon
/// colour alone. `invViewProj` unprojects the camera's clip space through its
/// rotation only. Empty when no ray in the viewport rises.
PixelBox RisingRays(const Mat4& invViewProj, PixelBox vp);

}  // namespace ts::render
