// Interface pictures drawn by code: every sprite an Image widget names comes
// from here, rasterised at start-up at whatever size the screen wants. The game
// registers a drawing function per name; the engine owns the rasteriser (Raster.h).
//
// Most sprites are white on transparent so an Image's colour tints them;
// the few that carry their own colours say so where they are drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::sprites {

class Raster;

/// Straight (not premultiplied) RGBA, 4 bytes a pixel, row 0 is the TOP row.
struct SpriteImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

/// Sprites are square; sizes outside this range are clamped to it.
constexpr int kMinSize = 32;
constexpr int kMaxSize = 512;

/// Draws one sprite into a Raster of any size, in the Raster's unit coordinates.
using SpriteDrawer = void (*)(Raster&);

/// Adds the drawer for `name`, replacing one already there (the name keeps its place in
/// Names()). An empty name or a null drawer is logged (tag "render") and ignored.
void Register(std::string name, SpriteDrawer draw);

/// Draws the sprite called `name` at `size` x `size` pixels. A size outside
/// kMinSize..kMaxSize draws at the nearest end of the range (out.width says
/// which). An unknown name returns false, leaves `out` empty (0 x 0) and, if
/// `err` is given, puts the offending name in it. Same inputs, same pixels.
bool Draw(const std::string& name, int size, SpriteImage& out, std::string* err = nullptr);

/// Every sprite name, in the order registered.
std::vector<std::string> Names();

}  // namespace ts::sprites
