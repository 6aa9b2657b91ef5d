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

}  // namespace
}  // namespace ts::render
