#include "platform/render/procedural/Surfaces.h"

#include <algorithm>
#include <cmath>

#include "platform/render/procedural/ArtKit.h"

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

// Each pattern gives the value at pixel (x, y) of an n x n tile, 0..1, wrapping at n.
struct Surface {
  const char* name;
  float (*value)(int, int, int);
};

constexpr Surface kSurfaces[] = {{"brick", Brick}, {"paving", Paving}, {"asphalt", Asphalt}};

}  // namespace

bool BuildSurface(const std::string& name, int size, std::vector<uint8_t>& rgba) {
  rgba.clear();
  if (size < 16 || size > 512 || (size & (size - 1)) != 0) return false;
  for (const Surface& s : kSurfaces) {
    if (name != s.name) continue;
    rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float v = std::clamp(s.value(x, y, size), 0.0f, 1.0f);
        uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255));
        p[3] = 255;
      }
    return true;
  }
  return false;
}

std::vector<std::string> SurfaceNames() {
  std::vector<std::string> names;
  for (const Surface& s : kSurfaces) names.emplace_back(s.name);
  return names;
}

}  // namespace ts::art
