// Pictures from outside the game (downloaded PNG and JPEG files) decoded into
// RGBA, and the catalogue that lets an Image widget show one by name.
//
// The decoder reads the width and height first and refuses anything over
// the limits before it allocates a single pixel row, so a small file that
// claims a huge picture costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ts {

struct PictureLimits {
  int maxWidth = 4096;   ///< pixels
  int maxHeight = 4096;  ///< pixels
};

/// Straight RGBA, 4 bytes a pixel, row 0 is the top row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

/// Decodes a PNG or JPEG held in memory (the format is told by its first
/// bytes). On failure `out` is left empty and `err` says why.
bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& err, const PictureLimits& limits = {});

namespace Pictures {
/// Keeps a decoded picture for the run; returns the sprite name that shows it.
std::string Add(Picture picture);
/// The picture behind a sprite name from Add, or null.
const Picture* Find(const std::string& spriteName);
/// True for names Add hands out (cheap: checks the prefix only).
bool IsPictureName(const std::string& spriteName);
/// Drops every picture (tests).
void Clear();
}  // namespace Pictures

}  // namespace ts
