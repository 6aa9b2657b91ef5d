#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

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
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h) &&
         r.w > 0 && r.h > 0;
}

}  // namespace

void AppendRect(std::vector<UiVertex>& out, Rect r, Color c, UvRect uv, float fill,
                FillMethod method, float cornerRadius, UiMode mode) {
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
    case FillMethod::Horizontal:
      PushBox(out, s, r.x, r.y, r.x + r.w * fill, y1);
      return;
    case FillMethod::Vertical:
      PushBox(out, s, r.x, r.y, x1, r.y + r.h * fill);
      return;
    case FillMethod::Radial360:
      break;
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

void AppendQuad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, UvRect uv,
                Color c, UiMode mode) {
  if (!(x1 > x0) || !(y1 > y0)) return;
  Shape s{Rect{x0, y0, x1 - x0, y1 - y0}, c, uv, 0.0f, static_cast<float>(mode)};
  PushBox(out, s, x0, y0, x1, y1);
}

}  // namespace ts::render
