// Reading drawn sprites back: tests probe the -1..1 square the art is drawn
// in, with y up, as the art itself is written.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/render/sprites/Raster.h"
#include "platform/render/sprites/Sprites.h"

namespace ts::test {

/// Alpha of the pixel under the point (ux, uy) of the sprite square.
inline int AlphaAt(const sprites::SpriteImage& s, float ux, float uy) {
  const int col = std::clamp(int((ux + 1) * 0.5f * float(s.width)), 0, s.width - 1);
  const int row = std::clamp(int((1 - uy) * 0.5f * float(s.height)), 0, s.height - 1);
  return s.rgba[(size_t(row) * size_t(s.width) + size_t(col)) * 4 + 3];
}

/// Alpha at `radius` from the centre, `deg` degrees counter-clockwise from +x.
inline int AlphaPolar(const sprites::SpriteImage& s, float radius, float deg) {
  const Vec2 p = sprites::Polar({0, 0}, radius, deg);
  return AlphaAt(s, p.x, p.y);
}

}  // namespace ts::test
