// Buttons, panels and menu icons. All white, tinted by the Image colour.
#include "art/sprites/SpriteArt.h"

namespace ts::sprites::art {
namespace {

void Spinner(Raster& r) {
  // The widget spins it clockwise: the head sits at the top and leads into
  // the gap, the tail trails counter-clockwise and fades out.
  const Arc tail(kO, 0.72f, 90, 270, 0.11f);
  r.FillShaded(tail, [&](Vec2 p) { return WithAlpha(kWhite, 1 - 0.85f * tail.Along(p)); });
  r.Fill(Circle{Polar(kO, 0.72f, 90), 0.15f}, kWhite);
}

// Buttons and panels reach the sprite's edges with a corner radius of a
// quarter of its size, so they 9-slice cleanly at quarter-size borders.
void Button(Raster& r) { r.Fill(RoundRect{kO, {1, 1}, 0.5f}, kWhite); }

void Panel(Raster& r) {
  r.Fill(RoundRect{kO, {1, 1}, 0.5f}, kWhite);
  r.Fill(Outline(RoundRect{kO, {0.9f, 0.9f}, 0.4f}, r.Thin(0.02f)), Rgba{0.8f, 0.8f, 0.8f, 1});
}

void Ring(Raster& r) { r.Fill(Outline(Circle{kO, 0.84f}, 0.12f), kWhite); }

void Pause(Raster& r) {
  r.Fill(Union(RoundRect{{-0.3f, 0}, {0.15f, 0.64f}, 0.06f}, RoundRect{{0.3f, 0}, {0.15f, 0.64f}, 0.06f}), kWhite);
}

void Play(Raster& r) {
  // Sits a little right of centre so the triangle looks centred.
  r.Fill(Grow(Polygon{{-0.42f, 0.64f}, {0.74f, 0}, {-0.42f, -0.64f}}, 0.08f), kWhite);
}

void Home(Raster& r) {
  const auto roof = Grow(Polygon{{-0.86f, 0.02f}, {0, 0.82f}, {0.86f, 0.02f}}, 0.05f);
  const RoundRect chimney{{0.5f, 0.5f}, {0.1f, 0.22f}, 0.02f};
  const RoundRect walls{{0, -0.36f}, {0.6f, 0.48f}, 0.05f};
  r.Fill(Union(roof, chimney, walls), kWhite);
  r.Erase(RoundRect{{0, -0.6f}, {0.17f, 0.3f}, 0.1f});
}

void Retry(Raster& r) {
  // Clockwise arrow: from the right side round the bottom and the top, the
  // head at upper right pointing back down into the gap.
  const float radius = 0.6f, headDeg = 45;
  r.Fill(Arc(kO, radius, 345, -300, 0.12f), kWhite);
  const Vec2 at = Polar(kO, radius, headDeg);
  const Vec2 along{std::sin(headDeg * kDeg2Rad), -std::cos(headDeg * kDeg2Rad)};
  const Vec2 out{std::cos(headDeg * kDeg2Rad), std::sin(headDeg * kDeg2Rad)};
  r.Fill(Grow(Polygon{at + along * 0.3f, at - along * 0.05f + out * 0.3f, at - along * 0.05f - out * 0.3f}, 0.03f),
         kWhite);
}

void Next(Raster& r) {
  r.Fill(Union(Grow(Polygon{{-0.62f, 0.6f}, {0.3f, 0}, {-0.62f, -0.6f}}, 0.07f),
               RoundRect{{0.52f, 0}, {0.12f, 0.62f}, 0.05f}),
         kWhite);
}

void Close(Raster& r) {
  r.Fill(Union(Capsule{{-0.6f, -0.6f}, {0.6f, 0.6f}, 0.13f}, Capsule{{-0.6f, 0.6f}, {0.6f, -0.6f}, 0.13f}), kWhite);
}

void Settings(Raster& r) {
  const auto teeth = Around(RoundRect{{0.76f, 0}, {0.16f, 0.15f}, 0.04f}, kO, 8);
  r.Fill(Minus(Union(Circle{kO, 0.64f}, teeth), Circle{kO, 0.26f}), kWhite);
}

Polygon Speaker(float dx) {
  return Polygon{{-0.78f, 0.24f}, {-0.42f, 0.24f}, {-0.02f, 0.6f}, {-0.02f, -0.6f}, {-0.42f, -0.24f}, {-0.78f, -0.24f}}
      .Moved({dx, 0});
}

void SoundOn(Raster& r) {
  const float dx = 0.06f;
  const Vec2 mouth{-0.02f + dx, 0};
  r.Fill(Union(Grow(Speaker(dx), 0.05f), Arc(mouth, 0.32f, -45, 90, 0.075f), Arc(mouth, 0.6f, -45, 90, 0.075f)),
         kWhite);
}

void SoundOff(Raster& r) {
  const Vec2 c{0.46f, 0};
  const float k = 0.22f;
  r.Fill(Union(Grow(Speaker(0.0f), 0.05f), Capsule{c + Vec2{-k, k}, c + Vec2{k, -k}, 0.075f},
               Capsule{c + Vec2{-k, -k}, c + Vec2{k, k}, 0.075f}),
         kWhite);
}

Polygon ArrowRight() {
  return Polygon{{-0.74f, 0.18f}, {0.08f, 0.18f},  {0.08f, 0.6f},   {0.78f, 0},
                 {0.08f, -0.6f},  {0.08f, -0.18f}, {-0.74f, -0.18f}};
}
void ArrowRightSprite(Raster& r) { r.Fill(Grow(ArrowRight(), 0.05f), kWhite); }
void ArrowLeft(Raster& r) { r.Fill(Grow(ArrowRight().Rotated(kO, 180), 0.05f), kWhite); }
void ArrowUp(Raster& r) { r.Fill(Grow(ArrowRight().Rotated(kO, 90), 0.05f), kWhite); }

void Check(Raster& r) {
  const Vec2 corner{-0.22f, -0.44f};
  r.Fill(Union(Capsule{{-0.62f, -0.02f}, corner, 0.13f}, Capsule{corner, {0.66f, 0.46f}, 0.13f}), kWhite);
}

void Padlock(Raster& r, bool open) {
  // Open, the shackle rises and its left leg comes clear of the body.
  const float cy = open ? 0.42f : 0.2f, half = 0.36f, hw = 0.1f;
  const auto shackle = Union(Arc({0, cy}, half, 0, 180, hw), Capsule{{half, cy}, {half, -0.1f}, hw},
                             Capsule{{-half, cy}, {-half, open ? cy - 0.04f : -0.1f}, hw});
  r.Fill(Union(shackle, RoundRect{{0, -0.3f}, {0.62f, 0.45f}, 0.12f}), kWhite);
  r.Erase(Circle{{0, -0.2f}, 0.11f});
  r.Erase(Grow(Polygon{{-0.05f, -0.24f}, {0.05f, -0.24f}, {0.08f, -0.5f}, {-0.08f, -0.5f}}, 0.02f));
}
void Lock(Raster& r) { Padlock(r, false); }

// Route tiles on the route map: an open one carries its number as text on
// top; a locked one has its padlock cut through so the map shows in it.
const RoundRect kTile{kO, {0.94f, 0.94f}, 0.3f};
void LevelOpen(Raster& r) { r.Fill(kTile, kWhite); }
void LevelLocked(Raster& r) {
  r.Fill(kTile, kWhite);
  const float cy = 0.14f, half = 0.26f, hw = 0.075f;
  r.Erase(Union(Arc({0, cy}, half, 0, 180, hw), Capsule{{half, cy}, {half, -0.08f}, hw},
                Capsule{{-half, cy}, {-half, -0.08f}, hw}, RoundRect{{0, -0.26f}, {0.45f, 0.33f}, 0.09f}));
}
void Unlock(Raster& r) { Padlock(r, true); }

void Share(Raster& r) {
  const Vec2 top{0.46f, 0.52f}, mid{-0.46f, 0}, low{0.46f, -0.52f};
  r.Fill(Union(Circle{top, 0.2f}, Circle{mid, 0.2f}, Circle{low, 0.2f}, Capsule{mid, top, 0.065f},
               Capsule{mid, low, 0.065f}),
         kWhite);
}

void Video(Raster& r) {
  r.Fill(Union(Outline(RoundRect{{0, 0.1f}, {0.78f, 0.56f}, 0.12f}, 0.07f),
               Grow(Polygon{{-0.2f, 0.36f}, {0.3f, 0.1f}, {-0.2f, -0.16f}}, 0.05f),
               RoundRect{{0, -0.58f}, {0.06f, 0.1f}, 0}, Capsule{{-0.32f, -0.72f}, {0.32f, -0.72f}, 0.07f}),
         kWhite);
}

void Camera(Raster& r) {
  const Vec2 lens{0, -0.1f};
  r.Fill(Union(RoundRect{lens, {0.86f, 0.56f}, 0.16f},
               Grow(Polygon{{-0.36f, 0.4f}, {-0.22f, 0.64f}, {0.22f, 0.64f}, {0.36f, 0.4f}}, 0.04f)),
         kWhite);
  r.Erase(Circle{lens, 0.38f});
  r.Fill(Circle{lens, 0.25f}, kWhite);
  r.Erase(Circle{{0.62f, 0.26f}, 0.07f});
}

constexpr Entry kControlEntries[] = {
    {"spinner", Spinner},    {"button", Button},        {"panel", Panel},
    {"ring", Ring},          {"pause", Pause},          {"play", Play},
    {"home", Home},          {"retry", Retry},          {"next", Next},
    {"close", Close},        {"settings", Settings},    {"sound_on", SoundOn},
    {"sound_off", SoundOff}, {"arrow_left", ArrowLeft}, {"arrow_right", ArrowRightSprite},
    {"arrow_up", ArrowUp},   {"check", Check},          {"lock", Lock},
    {"unlock", Unlock},      {"level_open", LevelOpen}, {"level_locked", LevelLocked},
    {"share", Share},        {"video", Video},          {"camera", Camera},
};

}  // namespace

std::span<const Entry> ControlSprites() { return kControlEntries; }

}  // namespace ts::sprites::art
