#include "platform/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::render {
namespace {

float Area(const std::vector<UiVertex>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5f;
  return a;
}

// Point-in-triangle-list test.
bool Covers(const std::vector<UiVertex>& v, float x, float y) {
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    auto side = [&](const UiVertex& a, const UiVertex& b) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
    float d0 = side(v[i], v[i + 1]), d1 = side(v[i + 1], v[i + 2]), d2 = side(v[i + 2], v[i]);
    bool neg = d0 < 0 || d1 < 0 || d2 < 0, pos = d0 > 0 || d1 > 0 || d2 > 0;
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
      {FillMethod::Horizontal, 1, 10000},   {FillMethod::Horizontal, 0.3f, 3000},
      {FillMethod::Vertical, 0.75f, 7500},  {FillMethod::Radial360, 0.25f, 2500},
      {FillMethod::Radial360, 0.5f, 5000},  {FillMethod::Radial360, 0.125f, 1250},
      {FillMethod::Radial360, 0.875f, 8750}, {FillMethod::Radial360, 1, 10000},
      {FillMethod::Horizontal, 0, 0},       {FillMethod::Radial360, -1, 0},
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

}  // namespace
}  // namespace ts::render
