#include "platform/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace ts::render {
namespace {

float Area(const std::vector<UiVertex>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    a +=
        std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5f;
  return a;
}

// Point-in-triangle-list test.
bool Covers(const std::vector<UiVertex>& v, float x, float y) {
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    auto side = [&](const UiVertex& a, const UiVertex& b) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
    float d0 = side(v[i], v[i + 1]), d1 = side(v[i + 1], v[i + 2]), d2 = side(v[i + 2], v[i]);
    bool neg = d0 < 0 || d1 < 0 || d2<0, pos = d0> 0 || d1 > 0 || d2 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(UiRect, FilledAreaMatchesFillAmount) {
  const Rect r{10, 20, 100, 100};
  struct Case {
    FillMethod method;
    float fill;
    float area;
  } cases[] = {
      {FillMethod::Horizontal, 1, 10000},    {FillMethod::Horizontal, 0.3f, 3000},
      {FillMethod::Vertical, 0.75f, 7500},   {FillMethod::Radial360, 0.25f, 2500},
      {FillMethod::Radial360, 0.5f, 5000},   {FillMethod::Radial360, 0.125f, 1250},
      {FillMethod::Radial360, 0.875f, 8750}, {FillMethod::Radial360, 1, 10000},
      {FillMethod::Horizontal, 0, 0},        {FillMethod::Radial360, -1, 0},
      {FillMethod::Vertical, 3, 10000},
  };
  for (const Case& c : cases) {
    std::vector<UiVertex> v;
    AppendRect(v, r, {1, 1, 1, 1}, {}, c.fill, c.method, 0, UiMode::Solid);
    EXPECT_NEAR(Area(v), c.area, 0.5f) << static_cast<int>(c.method) << " fill " << c.fill;
    EXPECT_EQ(v.size() % 3, 0u);
  }
}

TEST(UiRect, FillsGrowFromTheirOrigin) {
  const Rect r{0, 0, 100, 50};
  std::vector<UiVertex> h, vert, rad;
  AppendRect(h, r, {}, {}, 0.5f, FillMethod::Horizontal, 0, UiMode::Solid);
  AppendRect(vert, r, {}, {}, 0.5f, FillMethod::Vertical, 0, UiMode::Solid);
  AppendRect(rad, r, {}, {}, 0.25f, FillMethod::Radial360, 0, UiMode::Solid);
  EXPECT_TRUE(Covers(h, 10, 25));
  EXPECT_FALSE(Covers(h, 90, 25));
  EXPECT_TRUE(Covers(vert, 50, 10));
  EXPECT_FALSE(Covers(vert, 50, 40));
  // A quarter, clockwise from 12 o'clock: the top-right quadrant.
  EXPECT_TRUE(Covers(rad, 75, 40));
  EXPECT_FALSE(Covers(rad, 25, 40));
  EXPECT_FALSE(Covers(rad, 75, 10));
  EXPECT_FALSE(Covers(rad, 25, 10));
}

TEST(UiRect, TextureCoordinatesPutTheTopRowAtTheTop) {
  std::vector<UiVertex> v;
  AppendRect(v, {0, 0, 10, 10}, {}, UvRect{}, 0.5f, FillMethod::Vertical, 0, UiMode::Picture);
  for (const UiVertex& p : v) {
    EXPECT_FLOAT_EQ(p.u, p.x / 10);
    EXPECT_FLOAT_EQ(p.v, 1 - p.y / 10);  // half filled from the bottom: v runs 1 .. 0.5
    EXPECT_FLOAT_EQ(p.mode, static_cast<float>(UiMode::Picture));
  }
}

TEST(UiRect, CornerDataDescribesTheWholeRect) {
  std::vector<UiVertex> v;
  AppendRect(v, {100, 200, 40, 20}, {}, {}, 0.5f, FillMethod::Horizontal, 50, UiMode::Solid);
  ASSERT_FALSE(v.empty());
  for (const UiVertex& p : v) {
    // Rounded corners belong to the full rect even when half filled.
    EXPECT_FLOAT_EQ(p.hw, 20);
    EXPECT_FLOAT_EQ(p.hh, 10);
    EXPECT_FLOAT_EQ(p.lx, p.x - 120);
    EXPECT_FLOAT_EQ(p.ly, p.y - 210);
    EXPECT_FLOAT_EQ(p.radius, 10);  // clamped to the shorter half side
  }
}

TEST(UiRect, DegenerateRectsAddNothing) {
  std::vector<UiVertex> v;
  for (Rect r : {Rect{0, 0, 0, 10}, Rect{0, 0, 10, -1}, Rect{std::nanf(""), 0, 10, 10}, Rect{0, 0, INFINITY, 10}})
    AppendRect(v, r, {}, {}, 1, FillMethod::Horizontal, 0, UiMode::Solid);
  AppendQuad(v, 5, 5, 5, 9, {}, {}, UiMode::Glyph);
  EXPECT_TRUE(v.empty());
}

// An RGBA picture from a function of the texel.
std::vector<uint8_t> Picture(int w, int h, auto texel) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::array<uint8_t, 4> c = texel(x, y);
      std::copy(c.begin(), c.end(), px.begin() + (static_cast<size_t>(y) * w + x) * 4);
    }
  return px;
}

bool BoxIsUniform(const std::vector<uint8_t>& px, int w, int x0, int y0, int x1, int y1) {
  if (x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0) return false;
  const uint8_t* first = &px[(static_cast<size_t>(y0) * w + x0) * 4];
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!std::equal(first, first + 4, &px[(static_cast<size_t>(y) * w + x) * 4])) return false;
  return true;
}

TEST(PictureCore, IsTheLargestFlatOpaqueBoxAroundTheMiddle) {
  const std::array<uint8_t, 4> clear{0, 0, 0, 0}, navy{40, 60, 90, 255}, rim{20, 30, 45, 255};
  struct Case {
    const char* name;
    int w, h;
    std::function<std::array<uint8_t, 4>(int, int)> texel;
    bool found;
  } cases[] = {
      {"flat", 16, 8, [&](int, int) { return navy; }, true},
      {"disc", 64, 64, [&](int x, int y) { return std::hypot(x - 31.5f, y - 31.5f) < 30 ? navy : clear; }, true},
      {"outlined panel", 40, 30, [&](int x, int y) { return x < 3 || y < 3 || x > 36 || y > 26 ? rim : navy; }, true},
      {"see-through middle", 32, 32,
       [&](int, int) {
         return std::array<uint8_t, 4>{255, 255, 255, 128};
       },
       false},
      {"gradient", 32, 32,
       [&](int x, int) {
         return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 8), 0, 0, 255};
       },
       false},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> px = Picture(c.w, c.h, c.texel);
    const PictureCore core = FindPictureCore(c.w, c.h, px.data());
    ASSERT_EQ(!core.empty(), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_TRUE(BoxIsUniform(px, c.w, core.x0, core.y0, core.x1, core.y1)) << c.name;
    // Inset alike from every edge, and one texel more all round is no longer flat.
    EXPECT_EQ(core.x0, core.y0) << c.name;
    EXPECT_EQ(c.w - core.x1, core.x0) << c.name;
    EXPECT_EQ(c.h - core.y1, core.y0) << c.name;
    if (core.x0 > 0) {
      EXPECT_FALSE(BoxIsUniform(px, c.w, core.x0 - 1, core.y0 - 1, core.x1 + 1, core.y1 + 1)) << c.name;
    }
    EXPECT_NEAR(core.color.r, 40 / 255.0f, 1e-6f) << c.name;
    EXPECT_NEAR(core.color.b, 90 / 255.0f, 1e-6f) << c.name;
  }
  EXPECT_TRUE(FindPictureCore(0, 4, nullptr).empty());
}

TEST(PictureCore, OnScreenItKeepsClearOfTheRimByTheFilteringReach) {
  struct Case {
    Rect r;
    int inset;  // of the core, in texels of a 256 x 256 picture
    bool split;
  } cases[] = {
      {{10.5f, 20.25f, 130, 130}, 20, true},  // shrunk about twice, as sprites are
      {{0, 0, 256, 256}, 20, true},           // texel for pixel
      {{0, 0, 600, 400}, 20, true},           // stretched
      {{0, 0, 64, 64}, 20, true},             // four times shrunk: the margin grows with it
      {{0, 0, 16, 16}, 20, false},            // too small to be worth a second draw
      {{0, 0, 130, 130}, 100, false},         // the flat part is too small a share
  };
  for (const Case& c : cases) {
    PictureCore core;
    core.x0 = core.y0 = c.inset;
    core.x1 = core.y1 = 256 - c.inset;
    Rect in{};
    ASSERT_EQ(CoreOnScreen(c.r, 256, 256, core, &in), c.split) << c.r.w << " inset " << c.inset;
    if (!c.split) continue;
    const float sx = 256 / c.r.w, sy = 256 / c.r.h;
    const float reach = 3 * std::max({sx, sy, 1.0f}) + 1;  // texels a pixel's filter may read
    const float clear = static_cast<float>(c.inset) + reach - 1e-3f;
    EXPECT_GE((in.x - c.r.x) * sx, clear) << c.r.w;
    EXPECT_GE((c.r.x + c.r.w - in.x - in.w) * sx, clear) << c.r.w;
    EXPECT_GE((in.y - c.r.y) * sy, clear) << c.r.w;
    EXPECT_GE((c.r.y + c.r.h - in.y - in.h) * sy, clear) << c.r.w;
    EXPECT_EQ(in.x, std::floor(in.x));  // on pixel borders
    EXPECT_EQ(in.y + in.h, std::floor(in.y + in.h));
  }
  EXPECT_FALSE(CoreOnScreen({0, 0, 130, 130}, 256, 256, PictureCore{}, nullptr));
}

TEST(PictureCore, RimAndInsideTileTheRectWithTheWholeRectsMapping) {
  const Rect r{10, 20, 100, 50}, in{30, 30, 60, 30};
  std::vector<UiVertex> rim;
  AppendRim(rim, r, in, {1, 1, 1, 1}, UvRect{}, UiMode::Picture);
  EXPECT_NEAR(Area(rim), 100 * 50 - 60 * 30, 0.01f);
  EXPECT_FALSE(Covers(rim, 60, 45));
  for (auto [x, y] : {std::pair{15.0f, 25.0f}, {105.0f, 65.0f}, {20.0f, 45.0f}, {100.0f, 45.0f}, {60.0f, 25.0f}})
    EXPECT_TRUE(Covers(rim, x, y)) << x << "," << y;
  for (const UiVertex& p : rim) {
    EXPECT_FLOAT_EQ(p.u, (p.x - 10) / 100);
    EXPECT_FLOAT_EQ(p.v, 1 - (p.y - 20) / 50);
  }
}

}  // namespace
}  // namespace ts::render
