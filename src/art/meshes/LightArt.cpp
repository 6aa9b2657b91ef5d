// Light thrown by a lamp: the pool a locomotive's head-light casts on the line
// ahead. A see-through sheet whose corners fade out, so it reads as light on
// the ballast rather than as a thing lying on it.
#include <cmath>

#include "art/meshes/ArtKit.h"
#include "art/meshes/Meshes.h"

namespace ts::art::kit {

namespace {

// Height of the track bed across the line, over the ground the track stands on
// (same cross-section as the ballast of the track pieces): rail heads in the
// middle, the bed's shoulders, then the ground.
float BedHeight(float x) {
  const float ax = std::fabs(x);
  if (ax <= 1.0f) return kRailTop;
  if (ax <= 1.5f) return kRailTop + (0.25f - kRailTop) * (ax - 1.0f) / 0.5f;
  if (ax <= 2.1f) return 0.25f * (2.1f - ax) / 0.6f;
  return 0.0f;
}

}  // namespace

void HeadlightPool(MeshBuilder& b) {
  // Origin on the ground under the lamp; the pool starts just ahead of it and
  // widens with the beam.
  constexpr float kLift = 0.04f;  // above what it lies on, so it never sinks into it
  constexpr float kStart = 0.5f, kLength = 46.0f;
  constexpr int kRows = 14, kColumns = 12;
  const Color warm = Rgb(255, 236, 190), edge = Rgb(255, 214, 150);
  auto corner = [&](int row, int col) {
    const float t = static_cast<float>(row) / kRows;
    // Rows closer together near the lamp, where the light changes fastest.
    const float z = kStart + kLength * t * t;
    const float halfWidth = 1.6f + 0.11f * z;
    const float u = -1.0f + 2.0f * static_cast<float>(col) / kColumns;
    const float x = u * halfWidth;
    // Brightest a few metres out, fading to nothing at the far end and the sides.
    const float along = Smooth(z / 5.0f) * (1.0f - Smooth((z - 12.0f) / (kStart + kLength - 12.0f)));
    const float across = 1.0f - Smooth(std::fabs(u));
    Color c = Mix(warm, edge, std::fabs(u));
    c.a = Clamp01(along * across);
    return render::Vertex{{x, BedHeight(x) + kLift, z}, {0, 1, 0}, c};
  };
  render::MeshData sheet;
  auto triangle = [&](render::Vertex p, render::Vertex q, render::Vertex r) {
    const Vec3 n = Cross(q.pos - p.pos, r.pos - p.pos).Normalized();
    for (render::Vertex v : {p, q, r}) {
      v.normal = n;
      sheet.indices.push_back(static_cast<uint32_t>(sheet.vertices.size()));
      sheet.vertices.push_back(v);
    }
  };
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const render::Vertex a = corner(row, col), bb = corner(row + 1, col), c = corner(row + 1, col + 1),
                           d = corner(row, col + 1);
      // Clockwise seen from above: near-left, far-left, far-right.
      triangle(a, bb, c);
      triangle(a, c, d);
    }
  }
  b.Append(sheet);
}

}  // namespace ts::art::kit
