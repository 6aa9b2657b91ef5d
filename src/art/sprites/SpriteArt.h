// The drawing code behind each sprite name, grouped by where the game uses it.
#pragma once

#include <span>

#include "platform/render/sprites/Raster.h"

namespace ts::sprites::art {

struct Entry {
  const char* name;
  void (*draw)(Raster&);
};

std::span<const Entry> ControlSprites();  // buttons, panels, menu icons
std::span<const Entry> DriveSprites();    // cab controls, dashboard, signals, shadows
std::span<const Entry> RewardSprites();   // coins, stars, gifts, the spin wheel
std::span<const Entry> WheelSprites();    // the prize wheel, its pointer, the calendar's stamp and icon

// The centre of the sprite square.
constexpr Vec2 kO{0, 0};

// Gold shared by the reward pictures.
constexpr Rgba kGoldFace{1.00f, 0.80f, 0.22f, 1};
constexpr Rgba kGoldLight{1.00f, 0.94f, 0.62f, 1};
constexpr Rgba kGoldRim{0.80f, 0.54f, 0.09f, 1};

}  // namespace ts::sprites::art
