// Triangles for the 2D overlay: rectangles with partial fills and rounded
// corners, and plain textured quads for glyphs. Pixels, bottom-left origin.
#pragma once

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
void AppendRect(std::vector<UiVertex>& out, Rect r, Color c, UvRect uv, float fillAmount,
                FillMethod method, float cornerRadius, UiMode mode);

/// Appends an axis-aligned quad with explicit texture coordinates.
void AppendQuad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, UvRect uv,
                Color c, UiMode mode);

}  // namespace ts::render
