// Checks on generated meshes shared by the procedural art tests.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/MeshData.h"
#include "platform/render/procedural/MeshBuilder.h"

namespace ts::test {

inline Vec3 Corner(const render::MeshData& m, size_t t, int k) { return m.vertices[m.indices[t * 3 + k]].pos; }

inline double TriangleArea(const render::MeshData& m, size_t t) {
  Vec3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
  return 0.5 * static_cast<double>(Cross(b - a, c - a).Length());
}

/// Empty when the mesh is well formed; otherwise the first fault and where it is.
/// Well formed: whole triangles, indices in range, finite positions, unit normals, colours in
/// 0..1, no sliver triangles, and every corner carrying its face's normal (flat shading whose
/// normals agree with the winding).
inline std::string MeshProblem(const render::MeshData& m) {
  if (m.indices.size() % 3 != 0) return "index count " + std::to_string(m.indices.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < m.indices.size(); ++i) {
    if (m.indices[i] >= m.vertices.size()) return "index " + std::to_string(i) + " out of range";
  }
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const render::Vertex& v = m.vertices[i];
    if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y) || !std::isfinite(v.pos.z)) {
      return "vertex " + std::to_string(i) + " position not finite";
    }
    if (std::fabs(v.normal.Length() - 1.0f) > 1e-3f) return "vertex " + std::to_string(i) + " normal not unit";
    for (float ch : {v.color.r, v.color.g, v.color.b, v.color.a}) {
      if (!(ch >= 0 && ch <= 1)) return "vertex " + std::to_string(i) + " colour outside 0..1";
    }
  }
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    Vec3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
    Vec3 n = Cross(b - a, c - a);
    if (n.Length() * 0.5f < render::MeshBuilder::kMinTriangleArea * 0.5f) {
      return "triangle " + std::to_string(t) + " is degenerate";
    }
    n = n.Normalized();
    for (int k = 0; k < 3; ++k) {
      if (Dot(n, m.vertices[m.indices[t * 3 + k]].normal) < 0.999f) {
        return "triangle " + std::to_string(t) + " corner " + std::to_string(k) + " normal disagrees with its face";
      }
    }
  }
  return {};
}

/// Volume by the divergence theorem: positive when a closed mesh's fronts face outwards.
inline double SignedVolume(const render::MeshData& m) {
  double v = 0;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    Vec3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
    v += static_cast<double>(Dot(a, Cross(b, c)));
  }
  return v / 6.0;
}

/// True when every directed edge is matched by one running the other way: the surface is
/// closed and consistently wound.
inline bool Watertight(const render::MeshData& m) {
  using Key = std::tuple<long, long, long>;
  auto key = [](Vec3 p) { return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; };
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    for (int k = 0; k < 3; ++k) {
      Key a = key(Corner(m, t, k)), b = key(Corner(m, t, (k + 1) % 3));
      edges[{a, b}] += 1;
    }
  }
  for (const auto& [e, n] : edges) {
    auto back = edges.find({e.second, e.first});
    if (back == edges.end() || back->second != n) return false;
  }
  return true;
}

}  // namespace ts::test
