// The gear selector's faces: "D" and "R" side by side in a rounded frame, the
// gear in use bright and the other dimmed, so the button reads as a selector
// and never as a lone letter in a ring.
#include "art/sprites/SpriteArt.h"
#include "platform/render/sprites/Sprites.h"

namespace ts::sprites::art {
namespace {

constexpr float kHw = 0.075f;  // stroke half width
constexpr Rgba kDim{1, 1, 1, 0.32f};

void LetterD(Raster& r, float cx, Rgba c) {
  const float x = cx - 0.17f, h = 0.34f, bowl = cx + 0.0f;
  r.Fill(Union(Capsule{{x, -h}, {x, h}, kHw}, Capsule{{x, h}, {bowl, h}, kHw}, Capsule{{x, -h}, {bowl, -h}, kHw},
               Arc({bowl, 0}, h, -90, 180, kHw)),
         c);
}

void LetterR(Raster& r, float cx, Rgba c) {
  const float x = cx - 0.17f, h = 0.34f, bowl = cx + 0.02f, b = h * 0.5f;
  r.Fill(Union(Capsule{{x, -h}, {x, h}, kHw}, Capsule{{x, h}, {bowl, h}, kHw}, Capsule{{x, 0}, {bowl, 0}, kHw},
               Arc({bowl, b}, b, -90, 180, kHw), Capsule{{cx - 0.02f, 0}, {cx + 0.2f, -h}, kHw}),
         c);
}

void Face(Raster& r, bool reverse) {
  r.Fill(Outline(RoundRect{{0, 0}, {0.86f, 0.62f}, 0.22f}, 0.05f), kWhite);
  // A lit pad under the gear in use.
  const float lit = reverse ? 0.4f : -0.4f;
  r.Fill(RoundRect{{lit, 0}, {0.36f, 0.5f}, 0.14f}, Rgba{1, 1, 1, 0.22f});
  LetterD(r, -0.4f, reverse ? kDim : kWhite);
  LetterR(r, 0.4f, reverse ? kWhite : kDim);
}

void GearDriveLit(Raster& r) { Face(r, false); }
void GearReverseLit(Raster& r) { Face(r, true); }

[[maybe_unused]] const bool kGearsRegistered = [] {
  Register("gear_d_lit", GearDriveLit);
  Register("gear_r_lit", GearReverseLit);
  return true;
}();

}  // namespace
}  // namespace ts::sprites::art
