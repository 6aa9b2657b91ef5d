// Coins, gold, stars, gifts, trophies and the spin wheel. The gold pieces
// (coin, bar, star_full) carry their own colours; the rest are white.
#include "art/sprites/SpriteArt.h"

namespace ts::sprites::art {
namespace {

Polygon Star(Vec2 c, float outer, float inner) {
  Polygon s;
  for (int i = 0; i < 10; ++i) s.Add(Polar(c, i % 2 ? inner : outer, 90 + 36.0f * float(i)));
  return s;
}
// A five-point star drops its centre a little so it sits level in its square.
const Vec2 kStarCentre{0, -0.06f};

Rgba GoldFace(Vec2 p) { return Mix(kGoldLight, kGoldFace, 0.55f - 0.6f * p.y); }

void Coin(Raster& r) {  // gold, darker rim, embossed star
  r.SetMatte(kGoldRim);
  r.Fill(Circle{kO, 0.94f}, kGoldRim);
  r.FillShaded(Circle{kO, 0.76f}, GoldFace);
  r.Fill(Outline(Circle{kO, 0.64f}, r.Thin(0.025f)), kGoldRim);
  r.Fill(Grow(Star({0, -0.03f}, 0.4f, 0.17f), 0.02f), kGoldRim);
  r.Fill(Arc(kO, 0.85f, 105, 55, 0.035f), WithAlpha(kGoldLight, 0.85f));  // shine on the rim
}

void Bar(Raster& r) {  // a gold ingot: front face, lighter top face, dark outline
  r.SetMatte(kGoldRim);
  const Polygon front{{-0.9f, -0.46f}, {0.9f, -0.46f}, {0.68f, 0.14f}, {-0.68f, 0.14f}};
  const Polygon top{{-0.68f, 0.14f}, {0.68f, 0.14f}, {0.5f, 0.42f}, {-0.5f, 0.42f}};
  r.Fill(Grow(Union(front, top), 0.05f), kGoldRim);
  r.FillShaded(front, GoldFace);
  r.Fill(top, kGoldLight);
  r.Fill(Capsule{{-0.68f, 0.14f}, {0.68f, 0.14f}, r.Thin(0.015f)}, kGoldRim);
  r.Fill(Capsule{{-0.52f, -0.32f}, {-0.34f, 0.02f}, 0.04f}, WithAlpha(kGoldLight, 0.8f));
}

void StarFull(Raster& r) {  // gold with a darker rim
  r.SetMatte(kGoldRim);
  const Polygon star = Star(kStarCentre, 0.9f, 0.42f);
  r.Fill(Grow(star, 0.06f), kGoldRim);
  r.FillShaded(Grow(star, -0.03f), GoldFace);
}

void StarEmpty(Raster& r) { r.Fill(Outline(Star(kStarCentre, 0.9f, 0.42f), 0.075f), kWhite); }

void Gift(Raster& r) {
  // The ribbon shows as the band between two cut lines, so it survives tinting.
  const RoundRect box{{0, -0.36f}, {0.66f, 0.42f}, 0.05f};
  const RoundRect lid{{0, 0.26f}, {0.8f, 0.14f}, 0.05f};
  r.Fill(Union(box, lid), kWhite);
  for (float x : {-0.17f, 0.17f}) r.Erase(RoundRect{{x, -0.2f}, {0.035f, 0.62f}, 0});
  r.Fill(Union(Outline(Circle{{-0.24f, 0.58f}, 0.17f}, 0.06f), Outline(Circle{{0.24f, 0.58f}, 0.17f}, 0.06f),
               Circle{{0, 0.48f}, 0.09f}),
         kWhite);
}

void WheelSegment(Raster& r) {
  // One eighth of the spin wheel: a 45-degree slice opening upwards with its
  // point on the sprite centre. Eight of them, each rotated another 45
  // degrees about that centre and tinted its own colour, make the wheel.
  r.Fill(Pie{kO, 0.95f, 90, 22.5f}, kWhite);
}

void Trophy(Raster& r) {
  // White so a result screen can tint it gold, silver or bronze.
  const auto cup =
      Union(RoundRect{{0, 0.5f}, {0.5f, 0.22f}, 0.02f}, And(Circle{{0, 0.32f}, 0.5f}, HalfPlane{{0, 0.32f}, {0, 1}}));
  const auto handles = Union(Outline(Circle{{-0.5f, 0.42f}, 0.2f}, 0.06f), Outline(Circle{{0.5f, 0.42f}, 0.2f}, 0.06f));
  const Polygon stem{{-0.07f, -0.12f}, {0.07f, -0.12f}, {0.12f, -0.46f}, {-0.12f, -0.46f}};
  r.Fill(Union(cup, handles, stem, RoundRect{{0, -0.52f}, {0.26f, 0.07f}, 0.03f},
               RoundRect{{0, -0.7f}, {0.42f, 0.11f}, 0.04f}),
         kWhite);
  r.Erase(Arc({0, 0.34f}, 0.36f, 200, 50, r.Thin(0.035f)));  // a glint cut into the bowl
}

constexpr Entry kRewardEntries[] = {
    {"coin", Coin},          {"bar", Bar},
    {"star_full", StarFull}, {"star_empty", StarEmpty},
    {"gift", Gift},          {"wheel_segment", WheelSegment},
    {"trophy", Trophy},
};

}  // namespace

std::span<const Entry> RewardSprites() { return kRewardEntries; }

}  // namespace ts::sprites::art
