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

uint32_t Packed(const std::vector<uint8_t>& px, int w, int x, int y) {
  const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
  return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The texels trilinear filtering may read for a pixel centred at texel
// coordinates (u, v) of a w x h picture shown `scale` texels to a pixel: both
// levels around log2(scale) (and the next pair where that is within 0.1 of a
// whole number), each level-L texel standing for a 2^L block of the picture,
// bilinear reading 1.5 texels either side; a side that is not a power of two
// loses its odd last texel at each halving, so the levels drift by up to one.
void Footprint(float u, float v, float scale, int w, int h, int* x0, int* y0, int* x1, int* y1) {
  const float lod = std::log2(scale);
  const int coarsest = lod < -0.1f ? 0 : static_cast<int>(std::floor(lod + 0.1f)) + 1;
  const bool pot = (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
  const float reach = (pot ? 1.5f : 2.5f) * static_cast<float>(1 << coarsest);
  *x0 = std::max(0, static_cast<int>(std::floor(u - reach)));
  *y0 = std::max(0, static_cast<int>(std::floor(v - reach)));
  *x1 = std::min(w, static_cast<int>(std::ceil(u + reach)));
  *y1 = std::min(h, static_cast<int>(std::ceil(v + reach)));
}

// A white icon with soft edges on see-through texels, inside a flat disc on a
// darker ring, in one corner a gradient: every kind of block at once.
std::vector<uint8_t> Badge(int side) {
  return Picture(side, side, [side](int x, int y) -> std::array<uint8_t, 4> {
    const float c = (static_cast<float>(side) - 1) / 2, d = std::hypot(x - c, y - c) / static_cast<float>(side);
    if (d > 0.48f) return {255, 255, 255, 0};
    if (x < side / 5 && y > side / 2) return {static_cast<uint8_t>(x * 7), 90, 20, 255};
    if (d > 0.45f) return {30, 40, 120, 255};
    const float bar = std::fabs(static_cast<float>(y) - c) - static_cast<float>(side) / 7;
    if (bar < 0 && std::fabs(x - c) < side / 3.0f) return {255, 255, 255, 255};
    if (bar < 1.5f && std::fabs(x - c) < side / 3.0f) return {255, 255, 255, 140};
    return {60, 90, 200, 255};
  });
}

TEST(PictureSplit, PiecesTileTheSeenPartAndFlatOnesReadOneColour) {
  struct Case {
    const char* name;
    int side;
    Rect r;
  } cases[] = {
      {"shrunk as sprites are, off the pixel grid", 128, {20.3f, 30.6f, 78, 78}},
      {"texel for pixel", 128, {5, 5, 128, 128}},
      {"near a level change", 256, {0, 0, 129, 129}},
      {"shrunk three times", 256, {10.5f, 7.25f, 85, 85}},
      {"stretched", 128, {3, 4, 300, 260}},
      {"not a power of two", 100, {1, 2, 150, 150}},
  };
  PictureSplit split;
  for (const Case& c : cases) {
    const std::vector<uint8_t> px = Badge(c.side);
    const PictureCells cells = ClassifyPicture(c.side, c.side, px.data());
    ASSERT_TRUE(SplitPicture(c.r, cells, split)) << c.name;
    const float sx = static_cast<float>(c.side) / c.r.w, sy = static_cast<float>(c.side) / c.r.h;
    const float scale = std::max(sx, sy);
    int flatPixels = 0, skipped = 0;
    // Every pixel centre in the rect: in one piece at most; where in none, it may
    // read only see-through texels; where flat, only the piece's colour.
    for (int y = static_cast<int>(c.r.y); y < c.r.y + c.r.h + 1; ++y)
      for (int x = static_cast<int>(c.r.x); x < c.r.x + c.r.w + 1; ++x) {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        if (cx < c.r.x || cx >= c.r.x + c.r.w || cy < c.r.y || cy >= c.r.y + c.r.h) continue;
        const PicturePiece* in = nullptr;
        int hits = 0;
        for (const PicturePiece& p : split.pieces)
          if (cx >= p.x0 && cx < p.x1 && cy >= p.y0 && cy < p.y1) in = &p, ++hits;
        ASSERT_LE(hits, 1) << c.name << " pixel " << x << "," << y;
        int x0, y0, x1, y1;
        Footprint((cx - c.r.x) * sx, (c.r.y + c.r.h - cy) * sy, scale, c.side, c.side, &x0, &y0, &x1, &y1);
        bool allClear = true, allFlat = true;
        for (int ty = y0; ty < y1; ++ty)
          for (int tx = x0; tx < x1; ++tx) {
            const uint32_t t = Packed(px, c.side, tx, ty);
            allClear = allClear && (t >> 24) == 0;
            allFlat = allFlat && in && t == in->color;
          }
        if (!in) {
          ++skipped;
          ASSERT_TRUE(allClear) << c.name << ": pixel " << x << "," << y << " was left out but can read a texel";
        } else if (in->flat) {
          ++flatPixels;
          ASSERT_TRUE(allFlat) << c.name << ": pixel " << x << "," << y << " drawn flat can read another colour";
        }
      }
    EXPECT_GT(flatPixels, 0) << c.name;
    EXPECT_GT(skipped, 0) << c.name;
    for (const PicturePiece& p : split.pieces) {
      EXPECT_GE(p.x0, c.r.x) << c.name;
      EXPECT_LE(p.x1, c.r.x + c.r.w) << c.name;
      EXPECT_GE(p.y0, c.r.y) << c.name;
      EXPECT_LE(p.y1, c.r.y + c.r.h) << c.name;
      // Inner edges on pixel borders, so two pieces never share a pixel.
      for (float e : {p.x0, p.x1})
        if (e != c.r.x && e != c.r.x + c.r.w) {
          EXPECT_EQ(e, std::floor(e)) << c.name;
        }
      for (float e : {p.y0, p.y1})
        if (e != c.r.y && e != c.r.y + c.r.h) {
          EXPECT_EQ(e, std::floor(e)) << c.name;
        }
    }
  }
}

TEST(PictureSplit, KeepsWholeWhatItCannotSaveOn) {
  PictureSplit split;
  const std::vector<uint8_t> noise = Picture(64, 64, [](int x, int y) {
    return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(y * 5), 7, 255};
  });
  const PictureCells noisy = ClassifyPicture(64, 64, noise.data());
  EXPECT_FALSE(SplitPicture({0, 0, 64, 64}, noisy, split));
  EXPECT_TRUE(split.pieces.empty());
  const std::vector<uint8_t> badge = Badge(64);
  const PictureCells cells = ClassifyPicture(64, 64, badge.data());
  EXPECT_FALSE(SplitPicture({0, 0, 6, 6}, cells, split)) << "too small for a flat or empty cell";
  EXPECT_FALSE(SplitPicture({0, 0, 0, 40}, cells, split));
  EXPECT_FALSE(SplitPicture({0, 0, 40, 40}, PictureCells{}, split));
  EXPECT_TRUE(ClassifyPicture(0, 4, nullptr).empty());
  // Too big to keep 16-bit counts for: drawn whole, always.
  std::vector<uint8_t> huge(static_cast<size_t>(1028) * 1024 * 4, 0);
  EXPECT_TRUE(ClassifyPicture(1028, 1024, huge.data()).empty());
}

TEST(PictureSplit, AFlatPictureIsOnePieceOfItsColour) {
  PictureSplit split;
  for (auto [w, h] : {std::pair{16, 8}, {30, 17}, {128, 128}}) {
    const std::vector<uint8_t> px = Picture(w, h, [](int, int) { return std::array<uint8_t, 4>{40, 60, 90, 200}; });
    const PictureCells cells = ClassifyPicture(w, h, px.data());
    ASSERT_TRUE(SplitPicture({10, 10, 100, 60}, cells, split)) << w << "x" << h;
    ASSERT_EQ(split.pieces.size(), 1u) << w << "x" << h;
    const PicturePiece& p = split.pieces[0];
    EXPECT_TRUE(p.flat);
    EXPECT_EQ(p.color, 40u | 60u << 8 | 90u << 16 | 200u << 24);
    EXPECT_EQ(p.x0, 10);
    EXPECT_EQ(p.x1, 110);
    EXPECT_EQ(p.y0, 10);
    EXPECT_EQ(p.y1, 70);
  }
}

TEST(PictureSplit, APartKeepsTheWholeRectsMapping) {
  const Rect r{10, 20, 100, 50}, in{30, 30, 60, 30};
  std::vector<UiVertex> part;
  AppendPart(part, r, in, {1, 1, 1, 1}, UvRect{}, UiMode::Picture);
  EXPECT_NEAR(Area(part), 60 * 30, 0.01f);
  EXPECT_TRUE(Covers(part, 60, 45));
  EXPECT_FALSE(Covers(part, 15, 25));
  for (const UiVertex& p : part) {
    EXPECT_FLOAT_EQ(p.u, (p.x - 10) / 100);
    EXPECT_FLOAT_EQ(p.v, 1 - (p.y - 20) / 50);
    EXPECT_FLOAT_EQ(p.hw, 50);  // the corner data of the whole rect
  }
}

// The memo hands back what a fresh split gives, for every rect and picture,
// whether the rect was seen before, pushed out by many others, or its picture
// forgotten and its id reused for other texels.
TEST(PictureSplit, RememberedSplitsAreTheFreshOnes) {
  const std::vector<uint8_t> badge = Badge(128);
  const PictureCells cells = ClassifyPicture(128, 128, badge.data());
  const std::vector<uint8_t> flat = Picture(128, 128, [](int, int) { return std::array<uint8_t, 4>{9, 8, 7, 255}; });
  const PictureCells flatCells = ClassifyPicture(128, 128, flat.data());
  auto same = [](const std::vector<PicturePiece>* got, bool split, const PictureSplit& fresh) {
    if (!got) return !split;
    if (!split || got->size() != fresh.pieces.size()) return false;
    for (size_t i = 0; i < got->size(); ++i) {
      const PicturePiece &a = (*got)[i], &b = fresh.pieces[i];
      if (a.x0 != b.x0 || a.y0 != b.y0 || a.x1 != b.x1 || a.y1 != b.y1 || a.flat != b.flat || a.color != b.color)
        return false;
    }
    return true;
  };
  SplitMemo memo;
  PictureSplit scratch, fresh;
  auto check = [&](uint32_t id, Rect r, const PictureCells& c, const char* what) {
    const std::vector<PicturePiece>* got = memo.Split(id, r, c, scratch);
    const bool split = SplitPicture(r, c, fresh);
    EXPECT_TRUE(same(got, split, fresh)) << what << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  };
  const Rect rects[] = {
      {20.3f, 30.6f, 78, 78}, {20.3f, 30.6f, 78, 79}, {20.4f, 30.6f, 78, 78}, {0, 0, 6, 6}, {5, 5, 128, 128}};
  for (int pass = 0; pass < 2; ++pass)
    for (const Rect& r : rects) check(1, r, cells, pass ? "seen before" : "first time");
  check(2, rects[0], flatCells, "another picture at the same rect");
  for (int i = 0; i < static_cast<int>(SplitMemo::kEntries) + 8; ++i)
    check(1, {static_cast<float>(i), 3, 60, 60}, cells, "one of many rects");
  for (const Rect& r : rects) check(1, r, cells, "after many others");
  memo.Forget(1);
  for (const Rect& r : rects) check(1, r, flatCells, "forgotten, its id now a flat picture");
  check(1, {std::nanf(""), 0, 40, 40}, cells, "a rect that is not a number");
}

}  // namespace
}  // namespace ts::render
