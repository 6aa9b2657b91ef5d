// Triangles for the 2D overlay: rectangles with partial fills and rounded
// corners, and plain textured quads for glyphs. Pixels, bottom-left origin.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace ts::render {

/// One overlay vertex. `local`/`half`/`radius` feed the rounded-corner test in
/// the fragment shader; `mode` picks plain colour, picture or glyph alpha.
struct UiVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  float lx, ly;  // offset from the rect centre
  float hw, hh;  // half size of the whole rect (not the filled part)
  float radius;
  float mode;
};

enum class UiMode { Solid = 0, Picture = 1, Glyph = 2 };

/// Texture coordinates at the bottom-left and top-right corners of a rect.
struct UvRect {
  float u0 = 0, v0 = 1, u1 = 1, v1 = 0;  // pictures are stored top row first
};

/// Appends the filled part of `r` as a triangle list. Horizontal fills from
/// the left, Vertical from the bottom, Radial360 clockwise from 12 o'clock.
/// Nothing is added for empty rects or fill <= 0.
void AppendRect(std::vector<UiVertex>& out, Rect r, Color c, UvRect uv, float fillAmount, FillMethod method,
                float cornerRadius, UiMode mode);

/// Appends an axis-aligned quad with explicit texture coordinates.
void AppendQuad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, UvRect uv, Color c, UiMode mode);

/// The box of a picture whose texels are all one opaque colour, in texels
/// (rows top first, x1/y1 exclusive); empty when there is none worth using.
struct PictureCore {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Color color;  // of every texel in the box
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
/// Finds the largest box, inset alike from every edge, of texels equal to the
/// middle one, when that one is opaque. Sprites such as buttons and discs are
/// one flat colour inside an outline.
PictureCore FindPictureCore(int w, int h, const uint8_t* rgba);

/// Where a rect showing a whole `texW` x `texH` picture is that picture's core,
/// with room for the sampler's filtering (each pixel may read texels a few
/// pixels away once the picture is shrunk): pixels nearer the rim than that
/// still need the picture. False when no useful part of the rect is left.
bool CoreOnScreen(Rect r, int texW, int texH, const PictureCore& core, Rect* inner);

/// Appends `r` minus `inner` (which lies inside it) as up to four boxes, with
/// the texture coordinates the whole rect would have there.
void AppendRim(std::vector<UiVertex>& out, Rect r, Rect inner, Color c, UvRect uv, UiMode mode);

}  // namespace ts::render
