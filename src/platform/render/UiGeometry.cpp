#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ts::render {

namespace {

struct Shape {
  Rect r;
  Color c;
  UvRect uv;
  float radius;
  float mode;
};

void Push(std::vector<UiVertex>& out, const Shape& s, float px, float py) {
  const float hw = s.r.w * 0.5f, hh = s.r.h * 0.5f;
  const float tx = (px - s.r.x) / s.r.w, ty = (py - s.r.y) / s.r.h;
  UiVertex v;
  v.x = px;
  v.y = py;
  v.u = s.uv.u0 + (s.uv.u1 - s.uv.u0) * tx;
  v.v = s.uv.v0 + (s.uv.v1 - s.uv.v0) * ty;
  v.r = s.c.r;
  v.g = s.c.g;
  v.b = s.c.b;
  v.a = s.c.a;
  v.lx = px - (s.r.x + hw);
  v.ly = py - (s.r.y + hh);
  v.hw = hw;
  v.hh = hh;
  v.radius = s.radius;
  v.mode = s.mode;
  out.push_back(v);
}

void PushBox(std::vector<UiVertex>& out, const Shape& s, float x0, float y0, float x1, float y1) {
  Push(out, s, x0, y0);
  Push(out, s, x1, y0);
  Push(out, s, x1, y1);
  Push(out, s, x0, y0);
  Push(out, s, x1, y1);
  Push(out, s, x0, y1);
}

bool Usable(Rect r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h) && r.w > 0 && r.h > 0;
}

}  // namespace

void AppendRect(std::vector<UiVertex>& out, Rect r, Color c, UvRect uv, float fill, FillMethod method,
                float cornerRadius, UiMode mode) {
  if (!Usable(r) || !(fill > 0)) return;
  fill = std::min(fill, 1.0f);
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  Shape s{r, c, uv, std::clamp(cornerRadius, 0.0f, std::min(hw, hh)), static_cast<float>(mode)};
  const float x1 = r.x + r.w, y1 = r.y + r.h;
  if (fill >= 1.0f) {
    PushBox(out, s, r.x, r.y, x1, y1);
    return;
  }
  switch (method) {
    case FillMethod::Horizontal: PushBox(out, s, r.x, r.y, r.x + r.w * fill, y1); return;
    case FillMethod::Vertical: PushBox(out, s, r.x, r.y, x1, r.y + r.h * fill); return;
    case FillMethod::Radial360: break;
  }
  // A fan from the centre. Angles run clockwise from straight up; the outline
  // follows the rect edge, so the rect corners are fan vertices too.
  const float cx = r.x + hw, cy = r.y + hh;
  const float end = fill * 2.0f * kPi;
  auto edge = [&](float theta, float& px, float& py) {
    float dx = std::sin(theta), dy = std::cos(theta);
    float t = std::min(std::fabs(dx) > 1e-7f ? hw / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-7f ? hh / std::fabs(dy) : 1e30f);
    px = cx + dx * t;
    py = cy + dy * t;
  };
  const float corner = std::atan2(hw, hh);
  const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
  const float cornerX[4] = {x1, x1, r.x, r.x};
  const float cornerY[4] = {y1, r.y, r.y, y1};
  float px = cx, py = y1;
  for (int k = 0; k < 4 && corners[k] < end; ++k) {
    Push(out, s, cx, cy);
    Push(out, s, px, py);
    Push(out, s, cornerX[k], cornerY[k]);
    px = cornerX[k];
    py = cornerY[k];
  }
  float ex, ey;
  edge(end, ex, ey);
  Push(out, s, cx, cy);
  Push(out, s, px, py);
  Push(out, s, ex, ey);
}

void AppendQuad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, UvRect uv, Color c, UiMode mode) {
  if (!(x1 > x0) || !(y1 > y0)) return;
  Shape s{Rect{x0, y0, x1 - x0, y1 - y0}, c, uv, 0.0f, static_cast<float>(mode)};
  PushBox(out, s, x0, y0, x1, y1);
}

PictureCore FindPictureCore(int w, int h, const uint8_t* rgba) {
  PictureCore core;
  if (w <= 0 || h <= 0 || !rgba) return core;
  auto texel = [&](int x, int y) {
    const uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
    return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  };
  const uint32_t mid = texel(w / 2, h / 2);
  if (mid >> 24 != 255) return core;
  // Counts of texels unlike the middle one above and left of each corner, so any
  // box is checked with four look-ups.
  const size_t stride = static_cast<size_t>(w) + 1;
  std::vector<uint32_t> unlike(stride * (static_cast<size_t>(h) + 1), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      unlike[(y + 1) * stride + x + 1] =
          (texel(x, y) != mid) + unlike[y * stride + x + 1] + unlike[(y + 1) * stride + x] - unlike[y * stride + x];
  auto uniform = [&](int inset) {
    const size_t x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
    return unlike[y1 * stride + x1] - unlike[y0 * stride + x1] - unlike[y1 * stride + x0] + unlike[y0 * stride + x0] ==
           0;
  };
  // Boxes shrink towards the middle, so the smallest inset that works is found by halving.
  int lo = 0, hi = (std::min(w, h) - 1) / 2;
  if (!uniform(hi)) return core;
  while (lo < hi) {
    const int m = (lo + hi) / 2;
    if (uniform(m)) hi = m;
    else lo = m + 1;
  }
  core.x0 = core.y0 = lo;
  core.x1 = w - lo;
  core.y1 = h - lo;
  const uint8_t* p = rgba + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
  core.color = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  return core;
}

bool CoreOnScreen(Rect r, int texW, int texH, const PictureCore& core, Rect* inner) {
  if (core.empty() || !Usable(r) || texW <= 0 || texH <= 0) return false;
  // Texels a screen pixel spans; a shrunk picture is read from smaller mip levels,
  // whose texels reach twice as far for each halving, bilinear half a texel more.
  const float sx = static_cast<float>(texW) / r.w, sy = static_cast<float>(texH) / r.h;
  const float margin = 3.0f * std::max({sx, sy, 1.0f}) + 1.0f;  // in texels
  const float x0 = static_cast<float>(core.x0) + margin, x1 = static_cast<float>(core.x1) - margin;
  const float y0 = static_cast<float>(core.y0) + margin, y1 = static_cast<float>(core.y1) - margin;
  if (x1 <= x0 || y1 <= y0) return false;
  // Whole pixels inside: edges on pixel borders keep the rim and the core from
  // sharing a pixel. Rows count from the top in the picture, from the bottom on screen.
  const float left = std::ceil(r.x + x0 / sx), right = std::floor(r.x + x1 / sx);
  const float bottom = std::ceil(r.y + r.h - y1 / sy), top = std::floor(r.y + r.h - y0 / sy);
  if (right - left < 8 || top - bottom < 8) return false;
  // Splitting costs a draw or two; worth it only where the core is most of the rect.
  if ((right - left) * (top - bottom) < 0.3f * r.w * r.h) return false;
  *inner = {left, bottom, right - left, top - bottom};
  return true;
}

void AppendRim(std::vector<UiVertex>& out, Rect r, Rect inner, Color c, UvRect uv, UiMode mode) {
  if (!Usable(r)) return;
  const Shape s{r, c, uv, 0.0f, static_cast<float>(mode)};
  const float x1 = r.x + r.w, y1 = r.y + r.h, ix1 = inner.x + inner.w, iy1 = inner.y + inner.h;
  if (inner.y > r.y) PushBox(out, s, r.x, r.y, x1, inner.y);
  if (y1 > iy1) PushBox(out, s, r.x, iy1, x1, y1);
  if (inner.x > r.x) PushBox(out, s, r.x, inner.y, inner.x, iy1);
  if (x1 > ix1) PushBox(out, s, ix1, inner.y, x1, iy1);
}

}  // namespace ts::render
