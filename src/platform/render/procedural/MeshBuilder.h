// MeshBuilder: assembles flat-shaded, vertex-coloured low-poly meshes from simple shapes.
//
// Conventions every mesh made here follows:
//  - 1 unit = 1 metre; left-handed, +y up, +z forward (a vehicle's nose points +z).
//  - Front faces are wound clockwise seen from outside. With Cross() from Math.h this means
//    the outward normal of triangle (a, b, c) is Cross(b - a, c - a); the renderer culls
//    back faces with glFrontFace(GL_CW).
//  - Flat shading: every face owns its vertices and they carry the face normal, so the
//    low-poly facets stay crisp. Colour is per vertex (in practice per face).
//
// Bad arguments (NaN, non-positive sizes, too few segments, crossing outlines, singular
// transforms...) throw std::invalid_argument naming the call and the value at fault.
// Triangles too small to see (area < kMinTriangleArea) are dropped rather than emitted.
//
// Boxes, prisms and cylinders can leave out faces nothing can ever see (resting on another
// surface, closed off by the next piece): only the faces named in a Hidden are left out, so
// the default, and any mistake that names nothing, keeps the solid closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshData.h"

namespace ts::render {

/// Axis-aligned box around a mesh (MeshBatch.h has the bounding sphere). `empty` is true
/// for a mesh without vertices.
struct Aabb {
  Vec3 min{}, max{};
  bool empty = true;
  Vec3 Size() const { return empty ? Vec3{} : max - min; }
  Vec3 Center() const { return empty ? Vec3{} : (min + max) * 0.5f; }
};

Aabb ComputeAabb(const MeshData& mesh);

/// A side of a box, in the box's own frame before it is turned; for a prism or cylinder
/// kFront and kBack are the end caps (at z1 / +axis and z0 / -axis).
enum class Side : uint8_t { kRight = 1, kLeft = 2, kTop = 4, kBottom = 8, kFront = 16, kBack = 32 };

/// Faces a solid leaves out. Empty by default: nothing is left out unless it is named.
struct Hidden {
  constexpr Hidden() = default;
  constexpr Hidden(std::initializer_list<Side> list) {
    for (Side s : list) sides |= static_cast<uint8_t>(s);
  }
  /// Also the long face of a prism over profile edge `i` (from point i to point i + 1).
  Hidden& Edge(int i);
  bool Has(Side s) const { return (sides & static_cast<uint8_t>(s)) != 0; }
  bool HasEdge(size_t i) const { return i < 32 && ((edges >> i) & 1u) != 0; }
  bool empty() const { return sides == 0 && edges == 0; }

  uint8_t sides = 0;
  uint32_t edges = 0;  // bit i: profile edge i; set through Edge(), which checks the index
};

/// One cross-section of a loft: the profile scaled by `scale`, moved by `offset`, at `z`.
struct LoftRing {
  float z = 0;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
};

/// Colour of a loft face: `ring` is the index of the ring the band starts at, `segment` the
/// profile edge (i -> i+1); caps are asked with segment -1 (ring 0 or the last ring).
using LoftColorFn = std::function<Color(int ring, int segment)>;

class MeshBuilder {
 public:
  static constexpr float kMinTriangleArea = 1e-7f;
  static constexpr int kMaxSegments = 256;
  static constexpr int kMaxSphereDetail = 3;

  /// One triangle; its front is the side Cross(b - a, c - a) points to.
  MeshBuilder& AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color);
  /// Quad a-b-c-d in winding order. A bent quad becomes two flat triangles.
  MeshBuilder& AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  /// Simple planar polygon (convex or not), in winding order. Repeated and collinear
  /// points are tolerated; a crossing outline or points off one plane are errors.
  MeshBuilder& AddPolygon(std::span<const Vec3> points, Color color);

  /// Box of full extents `size` around `center`, turned by `rotation`.
  MeshBuilder& AddBox(Vec3 center, Vec3 size, Color color, Quat rotation = Quat::Identity(), Hidden hidden = {});
  /// Ramp of full extents `size`: full height at its -z end, sloping to nothing at +z.
  MeshBuilder& AddWedge(Vec3 center, Vec3 size, Color color, Quat rotation = Quat::Identity());
  /// Closed cylinder around `axis` (any length, normalised here), centred on `center`.
  /// `hidden` may name only the caps (kFront at +axis, kBack at -axis).
  MeshBuilder& AddCylinder(Vec3 center, Vec3 axis, float radius, float length, int segments, Color color,
                           Hidden hidden = {});
  /// Closed truncated cone from `base` (radius r0) along `axis` to radius r1 at `length`.
  MeshBuilder& AddFrustum(Vec3 base, Vec3 axis, float r0, float r1, float length, int segments, Color color);
  /// Cone from a base disc at `base` to an apex at base + axis * height.
  MeshBuilder& AddCone(Vec3 base, Vec3 axis, float radius, float height, int segments, Color color);
  /// Icosphere: detail 0 = 20 faces, each step x4 (detail 1 = 80, 2 = 320).
  MeshBuilder& AddSphere(Vec3 center, float radius, int detail, Color color);
  MeshBuilder& AddEllipsoid(Vec3 center, Vec3 radii, int detail, Color color, Quat rotation = Quat::Identity());
  /// Lumpy icosphere: each corner direction d is pushed out to radiusScale(d) times the
  /// radii (corners shared by faces move together), each face coloured by faceColor(i).
  MeshBuilder& AddBlob(Vec3 center, Vec3 radii, int detail, const std::function<float(Vec3)>& radiusScale,
                       const std::function<Color(int)>& faceColor, Quat rotation = Quat::Identity());

  /// Extrudes a counter-clockwise (seen from +z) x-y profile along z from z0 to z1, capped,
  /// then moves it by `placement`. The outline may be concave. `hidden` may name the caps
  /// (kBack at z0, kFront at z1) and profile edges, nothing else.
  MeshBuilder& AddPrism(std::span<const Vec2> profile, float z0, float z1, Color color,
                        const Mat4& placement = Mat4::Identity(), Hidden hidden = {});
  /// Skins a counter-clockwise x-y profile through rings of strictly increasing z, capping
  /// both ends (a ring shrunk to a point needs no cap). Then moves it by `placement`.
  MeshBuilder& AddLoft(std::span<const Vec2> profile, std::span<const LoftRing> rings, const LoftColorFn& color,
                       const Mat4& placement = Mat4::Identity());

  /// Appends `other` moved by `transform` (mirroring transforms keep faces outward).
  MeshBuilder& Append(const MeshData& other, const Mat4& transform = Mat4::Identity());
  MeshBuilder& Append(const MeshBuilder& other, const Mat4& transform = Mat4::Identity());
  /// Moves everything built so far.
  MeshBuilder& Transform(const Mat4& transform);

  /// Leaves out every face lying inside another closed, opaque solid of this mesh added
  /// before it (a sleeper's underside in the ballast laid first): at least 2 cm inside a
  /// convex one, or resting on it facing in; for a lumpy one, inside the ball round its
  /// middle that stays clear of its faces. From a camera outside the solids such a face is
  /// always behind that solid's own faces, which are drawn first and so also win a depth
  /// tie far off: the picture stays the same with fewer triangles. Solids are the shapes added whole (boxes, prisms, cylinders, spheres,
  /// blobs...), also through Append of another builder.
  MeshBuilder& DropBuriedFaces();

  Aabb ComputeBounds() const { return ComputeAabb(mesh_); }
  size_t TriangleCount() const { return mesh_.indices.size() / 3; }
  const MeshData& Mesh() const { return mesh_; }
  /// Hands the mesh over and leaves the builder empty.
  MeshData Take();

 private:
  /// A closed solid among the triangles: indices [first, first + count).
  struct Solid {
    size_t first = 0, count = 0;
  };
  void AddSolid(size_t firstIndex);

  void EmitPolygon(std::span<const Vec3> points, Color color, const char* where);
  MeshBuilder& Loft(std::span<const Vec2> profile, std::span<const LoftRing> rings, const LoftColorFn& color,
                    const Mat4& placement, Hidden hidden, const char* where);

  MeshData mesh_;
  std::vector<Solid> solids_;
};

}  // namespace ts::render
