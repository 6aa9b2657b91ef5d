// The dashboard turns its needle to 180 - speed degrees; the dial it sits on
// must read the same way, one degree a unit.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/math/Math.h"
#include "platform/render/sprites/Sprites.h"
#include "support/SpriteProbes.h"

namespace ts::sprites {
namespace {

using test::AlphaPolar;

// The needle's angle for a speed, as the driving screen sets it.
float NeedleDeg(float speed) { return 180 - speed; }

TEST(SpeedoDial180, TicksSitWhereTheNeedlePointsForEachTenAndLongOnesEveryThirty) {
  SpriteImage s;
  std::string err;
  ASSERT_TRUE(Draw("speedo_dial_180", 256, s, &err)) << err;
  for (int v = 0; v <= 180; v += 10) {
    const bool longTick = v % 30 == 0;
    EXPECT_GT(AlphaPolar(s, 0.8f, NeedleDeg(float(v))), 128) << v << " has a tick";
    EXPECT_EQ(AlphaPolar(s, 0.7f, NeedleDeg(float(v))) > 128, longTick) << v << " long only every 30";
  }
  // Between ticks the face is clear, so a reading of 5 sits in a gap.
  for (int v = 5; v < 180; v += 10) EXPECT_EQ(AlphaPolar(s, 0.8f, NeedleDeg(float(v))), 0) << v;
  // The rim runs over the top half only; the bottom half stays open for the label.
  for (float deg : {2.0f, 45.0f, 90.0f, 135.0f, 178.0f}) {
    int best = 0;
    for (float r = 0.88f; r <= 0.96f; r += 0.01f) best = std::max(best, AlphaPolar(s, r, deg));
    EXPECT_GT(best, 200) << deg;
  }
  for (float deg : {-30.0f, -90.0f, -150.0f}) {
    for (float r = 0.1f; r <= 0.98f; r += 0.04f) EXPECT_EQ(AlphaPolar(s, r, deg), 0) << deg << " r " << r;
  }
}

}  // namespace
}  // namespace ts::sprites
