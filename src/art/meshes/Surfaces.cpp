// The surface pictures the game's meshes wear, registered by name.
#include <algorithm>

#include "art/meshes/ArtKit.h"
#include "platform/render/procedural/Surfaces.h"

namespace ts::art {

namespace {

using kit::Hash01;

// Courses of bricks, each course offset by half a brick; light mortar.
float Brick(int x, int y, int n) {
  const int course = n / 8, brick = n / 4, joint = std::max(1, n / 64);
  const int row = y / course;
  const int shifted = (x + (row % 2) * brick / 2) % n;
  const int col = shifted / brick;
  if (y % course < joint || shifted % brick < joint) return 0.93f;
  return 0.72f + 0.2f * Hash01(11, static_cast<uint32_t>(row), static_cast<uint32_t>(col));
}

// Square slabs with thin dark joints, each slab a slightly different shade.
float Paving(int x, int y, int n) {
  const int slab = n / 2, joint = std::max(1, n / 64);
  if (x % slab < joint || y % slab < joint) return 0.62f;
  return 0.9f + 0.1f * Hash01(12, static_cast<uint32_t>(x / slab), static_cast<uint32_t>(y / slab)) -
         0.05f * Hash01(13, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// Fine grain of stones in tar.
float Asphalt(int x, int y, int n) {
  const int cell = std::max(1, n / 32);
  const float coarse = Hash01(14, static_cast<uint32_t>(x / cell), static_cast<uint32_t>(y / cell));
  const float fine = Hash01(15, static_cast<uint32_t>(x % n), static_cast<uint32_t>(y % n));
  return 0.8f + 0.12f * coarse + 0.08f * fine;
}

[[maybe_unused]] const bool kSurfacesRegistered = [] {
  RegisterSurface("brick", Brick);
  RegisterSurface("paving", Paving);
  RegisterSurface("asphalt", Asphalt);
  return true;
}();

}  // namespace

}  // namespace ts::art
