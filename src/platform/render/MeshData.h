/*
 * Plain mesh data on the CPU: vertices, and the indices that pick them.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace ts::render {
struct Vertex {
  Vec3 pos;
  Vec3 normal;
  Color color;
};
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};
}  // namespace ts::render
