#include "platform/render/AtlasPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace ts::render {
namespace {

struct Box {
  int x, y, w, h;
};

bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(GlyphAtlasPacker, PlacesBoxesInsideWithoutOverlapUntilFull) {
  ShelfPacker p(128, 128, 1);
  std::vector<Box> placed;
  for (int i = 0;; ++i) {
    Box b{0, 0, 5 + (i * 7) % 17, 6 + (i * 5) % 13};
    if (!p.Insert(b.w, b.h, &b.x, &b.y)) break;
    EXPECT_GE(b.x, 1);
    EXPECT_GE(b.y, 1);
    EXPECT_LE(b.x + b.w, 127);
    EXPECT_LE(b.y + b.h, 127);
    for (const Box& o : placed) {
      // Padding keeps a clear pixel between neighbours (no filtering bleed).
      Box grown{o.x - 1, o.y - 1, o.w + 2, o.h + 2};
      ASSERT_FALSE(Overlap(b, grown)) << "box " << i;
    }
    placed.push_back(b);
    ASSERT_LT(i, 10000);
  }
  EXPECT_GT(placed.size(), 40u);  // a 128x128 atlas holds far more than a few of these
  int x, y;
  EXPECT_FALSE(p.Insert(20, 20, &x, &y));
  p.Reset();
  ASSERT_TRUE(p.Insert(20, 20, &x, &y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
}

TEST(GlyphAtlasPacker, RejectsBoxesThatCanNeverFit) {
  ShelfPacker p(64, 32, 1);
  int x, y;
  EXPECT_FALSE(p.Insert(63, 10, &x, &y));
  EXPECT_FALSE(p.Insert(10, 31, &x, &y));
  EXPECT_FALSE(p.Insert(0, 5, &x, &y));
  EXPECT_TRUE(p.Insert(62, 30, &x, &y));
}

// A full atlas made bigger keeps what it placed and fills the new room below.
TEST(GlyphAtlasPacker, GrowingKeepsPlacedBoxesAndAddsRoom) {
  ShelfPacker p(64, 64, 1);
  std::vector<Box> placed;
  Box b{0, 0, 20, 20};
  while (p.Insert(b.w, b.h, &b.x, &b.y)) placed.push_back(b);
  ASSERT_EQ(placed.size(), 9u);  // three shelves of three
  p.Grow(128, 128);
  EXPECT_EQ(p.width(), 128);
  EXPECT_EQ(p.height(), 128);
  size_t more = 0;
  while (p.Insert(b.w, b.h, &b.x, &b.y)) {
    EXPECT_LE(b.x + b.w, 127);
    EXPECT_LE(b.y + b.h, 127);
    for (const Box& o : placed) ASSERT_FALSE(Overlap(b, o)) << "box " << more << " lands on an earlier one";
    placed.push_back(b);
    ASSERT_LT(++more, 100u);
  }
  EXPECT_GE(more, 12u) << "the new room was not used";
  p.Grow(32, 32);  // never smaller
  EXPECT_EQ(p.width(), 128);
}

}  // namespace
}  // namespace ts::render
