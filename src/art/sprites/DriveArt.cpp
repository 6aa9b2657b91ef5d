// Cab controls, the dashboard, signal lamps and the blob shadow. White unless
// a function says otherwise.
#include "art/sprites/SpriteArt.h"

namespace ts::sprites::art {
namespace {

void Train(Raster& r) {
  // A steam engine facing right: cab at the back, boiler, chimney, drivers.
  const RoundRect boiler{{0.2f, 0.04f}, {0.56f, 0.24f}, 0.08f};
  const Polygon chimney{{0.48f, 0.26f}, {0.64f, 0.26f}, {0.68f, 0.58f}, {0.44f, 0.58f}};
  const RoundRect lip{{0.56f, 0.6f}, {0.15f, 0.05f}, 0.02f};
  const Circle dome{{0.12f, 0.3f}, 0.12f};
  const RoundRect cab{{-0.58f, 0.14f}, {0.26f, 0.42f}, 0.03f};
  const RoundRect roof{{-0.58f, 0.6f}, {0.34f, 0.05f}, 0.03f};
  const RoundRect footplate{{-0.02f, -0.28f}, {0.86f, 0.07f}, 0.02f};
  const Polygon pilot{{0.66f, -0.3f}, {0.84f, -0.3f}, {0.96f, -0.66f}, {0.66f, -0.66f}};
  r.Fill(Union(boiler, chimney, lip, dome, cab, roof, footplate, pilot), kWhite);
  r.Erase(RoundRect{{-0.58f, 0.3f}, {0.14f, 0.14f}, 0.04f});
  struct Wheel {
    Vec2 c;
    float radius;
  };
  for (Wheel w : {Wheel{{-0.52f, -0.44f}, 0.24f}, Wheel{{-0.04f, -0.44f}, 0.24f}, Wheel{{0.44f, -0.52f}, 0.16f}}) {
    r.Erase(Circle{w.c, w.radius + 0.05f});
    r.Fill(Circle{w.c, w.radius}, kWhite);
    r.Erase(Circle{w.c, 0.05f});
  }
  r.Fill(Capsule{{-0.52f, -0.54f}, {-0.04f, -0.54f}, 0.035f}, kWhite);  // coupling rod
}

void Horn(Raster& r) {
  // A trumpet flaring to the right from a mounting block.
  Polygon bell;
  constexpr int kSteps = 9;
  for (int i = 0; i < kSteps; ++i) {
    const float t = float(i) / float(kSteps - 1);
    bell.Add({-0.62f + 1.42f * t, 0.09f + 0.47f * t * t * t});
  }
  for (int i = kSteps - 1; i >= 0; --i) bell.Add({bell.v[size_t(i)].x, -bell.v[size_t(i)].y});
  r.Fill(Union(bell, RoundRect{{0.8f, 0}, {0.07f, 0.6f}, 0.05f}, RoundRect{{-0.72f, 0}, {0.14f, 0.22f}, 0.05f}),
         kWhite);
}

void Light(Raster& r) {
  // The dashboard main-beam lamp: a "D" with its beams coming off the flat side.
  const float dx = 0.1f;
  const auto lamp = Grow(And(Circle{{0.02f + dx, 0}, 0.56f}, HalfPlane{{0.08f + dx, 0}, {-1, 0}}), 0.06f);
  auto beam = [&](float y) { return Capsule{{-0.86f + dx, y}, {-0.22f + dx, y}, 0.065f}; };
  r.Fill(Union(lamp, beam(0.45f), beam(0.15f), beam(-0.15f), beam(-0.45f)), kWhite);
}

void Brake(Raster& r) {
  // A drilled disc with its calliper gripping the rim at upper right.
  r.Fill(Minus(Circle{kO, 0.8f}, Circle{kO, 0.34f}), kWhite);
  r.Fill(Circle{kO, 0.24f}, kWhite);
  r.Erase(Around(Circle{{0.56f, 0}, 0.065f}, kO, 8));
  r.Erase(Circle{kO, 0.07f});
  r.Erase(Arc(kO, 0.8f, 15, 70, 0.22f));
  r.Fill(Arc(kO, 0.8f, 22, 56, 0.15f), kWhite);
}

// Letters for the gear selector, stroked like the ring around them.
constexpr float kLetterHw = 0.09f;

void GearDrive(Raster& r) {
  const float x = -0.34f, h = 0.42f, bowl = -0.06f;
  r.Fill(Union(Outline(Circle{kO, 0.86f}, 0.075f), Capsule{{x, -h}, {x, h}, kLetterHw},
               Capsule{{x, h}, {bowl, h}, kLetterHw}, Capsule{{x, -h}, {bowl, -h}, kLetterHw},
               Arc({bowl, 0}, h, -90, 180, kLetterHw)),
         kWhite);
}

void GearReverse(Raster& r) {
  const float x = -0.3f, h = 0.44f, bowl = 0.04f, b = h * 0.5f;
  r.Fill(Union(Outline(Circle{kO, 0.86f}, 0.075f), Capsule{{x, -h}, {x, h}, kLetterHw},
               Capsule{{x, h}, {bowl, h}, kLetterHw}, Capsule{{x, 0}, {bowl, 0}, kLetterHw},
               Arc({bowl, b}, b, -90, 180, kLetterHw), Capsule{{0, 0}, {0.3f, -h}, kLetterHw}),
         kWhite);
}

// Dial angles: 0 km/h at 210 degrees, 200 at -30, clockwise like a real gauge.
constexpr float kDialFrom = 210, kDialSweep = 240, kDialMax = 200;

void SpeedoDial(Raster& r) {
  r.Fill(Arc(kO, 0.92f, kDialFrom - kDialSweep, kDialSweep, r.Thin(0.025f), false), kWhite);
  for (int v = 0; v <= int(kDialMax); v += 10) {
    const float deg = kDialFrom - kDialSweep * float(v) / kDialMax;
    const bool major = v % 20 == 0;
    const float len = major ? 0.2f : 0.11f, hw = r.Thin(major ? 0.032f : 0.018f);
    r.Fill(Capsule{Polar(kO, 0.87f - hw, deg), Polar(kO, 0.87f - len, deg), hw}, kWhite);
  }
}

// The driving screen turns its needle to 180 - speed degrees, so this dial
// reads 1 degree a unit: 0 on the left, 90 at the top, 180 on the right, with a
// long tick every 30 and a short one every 10.
void SpeedoDial180(Raster& r) {
  r.Fill(Arc(kO, 0.92f, 0, 180, r.Thin(0.025f), false), kWhite);
  for (int v = 0; v <= 180; v += 10) {
    const bool major = v % 30 == 0;
    const float len = major ? 0.22f : 0.11f, hw = r.Thin(major ? 0.034f : 0.018f);
    const float deg = 180 - float(v);
    r.Fill(Capsule{Polar(kO, 0.87f - hw, deg), Polar(kO, 0.87f - len, deg), hw}, kWhite);
  }
}

void Needle(Raster& r) {
  // Points along +x with its pivot on the sprite centre, so the widget's
  // z rotation is the needle angle; the tip reaches the dial's ticks.
  r.Fill(Union(Polygon{{-0.22f, 0.05f},
                       {0, 0.085f},
                       {0.78f, r.Thin(0.02f)},
                       {0.82f, 0},
                       {0.78f, -r.Thin(0.02f)},
                       {0, -0.085f},
                       {-0.22f, -0.05f}},
               Circle{kO, 0.13f}),
         kWhite);
}

// Signal lamps carry their own colour: a lit lens in a dark hood, glowing.
void Lamp(Raster& r, Rgba lit) {
  r.SetMatte(lit);
  r.Wash(Box::Of(kO, 1), [&](Vec2 p) {
    const float d = Len(p), fade = Clamp01((0.98f - d) / (0.98f - 0.55f));
    return WithAlpha(lit, 0.55f * fade * fade);
  });
  r.Fill(Circle{kO, 0.6f}, Rgba{0.1f, 0.1f, 0.11f, 1});
  const Rgba hot = Mix(lit, kWhite, 0.75f);
  const Vec2 spot{-0.12f, 0.14f};
  r.FillShaded(Circle{kO, 0.5f}, [&](Vec2 p) { return Mix(hot, lit, Len(p - spot) / 0.55f); });
}
void SignalRed(Raster& r) { Lamp(r, Rgba{0.95f, 0.12f, 0.08f, 1}); }
void SignalGreen(Raster& r) { Lamp(r, Rgba{0.1f, 0.9f, 0.35f, 1}); }

void ShadowBlob(Raster& r) {
  // Dark grey, opaque at the centre and fading smoothly to nothing at the rim.
  const Rgba grey{0.08f, 0.08f, 0.08f, 1};
  r.SetMatte(grey);
  r.Wash(Box::Of(kO, 1), [&](Vec2 p) {
    const float t = Clamp01(1 - Dot2(p, p) / (0.98f * 0.98f));
    return WithAlpha(grey, t * t);
  });
}

constexpr Entry kDriveEntries[] = {
    {"icon_train", Train},
    {"horn", Horn},
    {"light", Light},
    {"brake", Brake},
    {"gear_drive", GearDrive},
    {"gear_reverse", GearReverse},
    {"speedo_dial", SpeedoDial},
    {"needle", Needle},
    {"speedo_dial_180", SpeedoDial180},
    {"signal_red", SignalRed},
    {"signal_green", SignalGreen},
    {"shadow_blob", ShadowBlob},
};

}  // namespace

std::span<const Entry> DriveSprites() { return kDriveEntries; }

}  // namespace ts::sprites::art
