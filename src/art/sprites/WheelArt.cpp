// The prize wheel, its pointer, the calendar's claimed stamp and the menu's
// calendar icon. The wheel carries its own colours: segment k is centred at
// 90 - 60k degrees (segment 0 at the top), so a turn of k x 60 degrees brings
// segment k under the pointer.
#include "art/sprites/SpriteArt.h"

namespace ts::sprites::art {
namespace {

constexpr Rgba kRim{0.16f, 0.11f, 0.06f, 1};

void PrizeWheel(Raster& r) {
  // Free spin, 5000 coins, 2 bars, 1000 coins, 5 bars, nothing.
  static constexpr Rgba kSegment[6] = {
      {0.24f, 0.75f, 0.37f, 1}, {0.95f, 0.68f, 0.16f, 1}, {0.23f, 0.48f, 0.84f, 1},
      {0.93f, 0.45f, 0.21f, 1}, {0.55f, 0.33f, 0.80f, 1}, {0.45f, 0.50f, 0.58f, 1},
  };
  r.SetMatte(kRim);
  r.Fill(Circle{kO, 0.94f}, kRim);
  for (int k = 0; k < 6; ++k) {
    const Rgba c = kSegment[k];
    r.FillShaded(Pie{kO, 0.85f, 90.0f - 60.0f * float(k), 30.0f}, [c](Vec2 p) {
      return Mix(c, kWhite, 0.22f * (1 - Len(p)));  // lighter towards the hub
    });
  }
  for (int k = 0; k < 6; ++k) {  // dividers and a peg at each
    const float a = 60.0f - 60.0f * float(k);
    r.Fill(Capsule{Polar(kO, 0.16f, a), Polar(kO, 0.85f, a), r.Thin(0.012f)}, kRim);
    r.Fill(Circle{Polar(kO, 0.895f, a), 0.03f}, kGoldLight);
  }
  r.Fill(Outline(Circle{kO, 0.85f}, r.Thin(0.012f)), kRim);
  r.Fill(Circle{kO, 0.17f}, kRim);
  r.FillShaded(Circle{kO, 0.13f}, [](Vec2 p) { return Mix(kGoldLight, kGoldFace, 0.5f - 2.5f * p.y); });
}

void WheelPointer(Raster& r) {  // points down at the wheel's rim
  r.SetMatte(kRim);
  const Polygon tip{{-0.6f, 0.7f}, {0.6f, 0.7f}, {0, -0.8f}};
  r.Fill(Grow(tip, 0.08f), kRim);
  r.FillShaded(tip, [](Vec2 p) { return Mix(kGoldLight, kGoldFace, 0.5f - 0.5f * p.x); });
  r.Fill(Circle{{0, 0.42f}, 0.14f}, kRim);
}

void ClaimedStamp(Raster& r) {  // a round green seal with a tick
  constexpr Rgba kGreen{0.17f, 0.62f, 0.30f, 1};
  r.SetMatte(kGreen);
  r.Fill(Circle{kO, 0.88f}, kGreen);
  r.Fill(Outline(Circle{kO, 0.72f}, r.Thin(0.04f)), kWhite);
  r.Fill(Union(Capsule{{-0.4f, 0.02f}, {-0.1f, -0.3f}, 0.1f}, Capsule{{-0.1f, -0.3f}, {0.44f, 0.34f}, 0.1f}), kWhite);
}

void Calendar(Raster& r) {  // white, for tinting: a page with rings and a grid of days
  r.Fill(Minus(RoundRect{{0, -0.08f}, {0.8f, 0.74f}, 0.14f}, RoundRect{{0, -0.2f}, {0.66f, 0.46f}, 0.06f}), kWhite);
  for (float x : {-0.42f, 0.42f}) r.Fill(Capsule{{x, 0.6f}, {x, 0.82f}, 0.09f}, kWhite);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      r.Fill(RoundRect{{-0.45f + 0.3f * float(col), 0.06f - 0.26f * float(row)}, {0.09f, 0.08f}, 0.02f}, kWhite);
}

constexpr Entry kWheelEntries[] = {
    {"prize_wheel", PrizeWheel},
    {"wheel_pointer", WheelPointer},
    {"claimed_stamp", ClaimedStamp},
    {"calendar", Calendar},
};

}  // namespace

std::span<const Entry> WheelSprites() { return kWheelEntries; }

}  // namespace ts::sprites::art
