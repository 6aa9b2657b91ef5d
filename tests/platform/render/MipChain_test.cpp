// The CPU mip chain: each level averages 2x2 blocks of the one above, sizes
// halve down to one pixel, and odd or one-pixel sides behave as drivers do.
#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace ts::render {
namespace {

struct Case {
  const char* what;
  int w, h;
  std::vector<uint8_t> in;  // RGBA, top row first
  int outW, outH;
  std::vector<uint8_t> out;
};

TEST(MipChain, HalvesByAveragingBlocks) {
  const Case cases[] = {
      {"2x2 to one rounded average per channel",
       2,
       2,
       {10, 0, 255, 255, 20, 0, 255, 255, 30, 3, 0, 255, 41, 0, 0, 0},
       1,
       1,
       {25, 1, 128, 191}},
      {"4x2 keeps left and right apart",
       4,
       2,
       {0, 0, 0, 255, 0, 0, 0, 255, 200, 200, 200, 255, 200, 200, 200, 255,
        0, 0, 0, 255, 0, 0, 0, 255, 200, 200, 200, 255, 200, 200, 200, 255},
       2,
       1,
       {0, 0, 0, 255, 200, 200, 200, 255}},
      {"odd 3x3 drops its last row and column",
       3,
       3,
       {8,  8,  8,   8,   16,  16,  16,  16,  255, 255, 255, 255, 8,   8,   8,   8,   16,  16,
        16, 16, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       1,
       1,
       {12, 12, 12, 12}},
      {"a one-pixel-wide column halves its height only",
       1,
       4,
       {0, 0, 0, 0, 100, 100, 100, 100, 50, 50, 50, 50, 51, 51, 51, 51},
       1,
       2,
       {50, 50, 50, 50, 51, 51, 51, 51}},
      {"a one-pixel-high row halves its width only",
       4,
       1,
       {0, 0, 0, 0, 100, 100, 100, 100, 50, 50, 50, 50, 51, 51, 51, 51},
       2,
       1,
       {50, 50, 50, 50, 51, 51, 51, 51}},
      {"one pixel stays itself", 1, 1, {1, 2, 3, 4}, 1, 1, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> out = {9, 9, 9};  // stale contents are replaced
    int w = 0, h = 0;
    HalvePicture(c.in.data(), c.w, c.h, out, &w, &h);
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
    EXPECT_EQ(out, c.out);
  }
}

// A whole chain from 8x4 ends at one pixel after three steps, and a picture of
// one colour stays that colour all the way down.
TEST(MipChain, ChainOfOneColourEndsAtOnePixel) {
  std::vector<uint8_t> level(8 * 4 * 4);
  for (size_t i = 0; i < level.size(); i += 4) level[i] = 40, level[i + 1] = 80, level[i + 2] = 120, level[i + 3] = 200;
  int w = 8, h = 4, steps = 0;
  std::vector<uint8_t> next;
  while (w > 1 || h > 1) {
    HalvePicture(level.data(), w, h, next, &w, &h);
    level.swap(next);
    ++steps;
    ASSERT_EQ(level.size(), static_cast<size_t>(w) * h * 4);
  }
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(level, (std::vector<uint8_t>{40, 80, 120, 200}));
}

}  // namespace
}  // namespace ts::render
