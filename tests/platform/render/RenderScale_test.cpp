// The automatic render scale: long frames take the 3D view down in steps to a
// floor, quick ones give it back, frames in between and stalls change nothing.
#include "platform/render/RenderScale.h"

#include <gtest/gtest.h>

namespace ts::render {
namespace {

float Feed(RenderScaleGovernor& g, float ms, int frames) {
  for (int i = 0; i < frames; ++i) g.Update(ms);
  return g.scale();
}

TEST(RenderScaleGovernor, StepsDownWhileSlowAndBackUpWhenQuick) {
  RenderScaleGovernor g;
  EXPECT_EQ(g.scale(), 1.0f);
  EXPECT_EQ(Feed(g, 25, RenderScaleGovernor::kSettleFrames - 1), 1.0f) << "one bad moment is not a slow machine";
  EXPECT_EQ(Feed(g, 25, 1), 1.0f - RenderScaleGovernor::kStep);
  EXPECT_EQ(Feed(g, 25, 10000), RenderScaleGovernor::kMin) << "never below the floor";
  EXPECT_EQ(Feed(g, 15, 10000), RenderScaleGovernor::kMin) << "an acceptable frame holds the scale";
  EXPECT_EQ(Feed(g, 6, 10000), 1.0f);
  EXPECT_EQ(Feed(g, 6, 1000), 1.0f) << "never above full size";
}

TEST(RenderScaleGovernor, StallsAndNonsenseTimesAreIgnored) {
  RenderScaleGovernor g;
  struct Case {
    float ms;
    const char* what;
  };
  for (const Case& c : {Case{400, "a stall"}, Case{0, "no time"}, Case{-5, "a clock going back"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Feed(g, c.ms, 1000), 1.0f);
  }
  Feed(g, 25, 1000);
  const float slow = g.scale();
  g.Reset();
  EXPECT_EQ(g.scale(), 1.0f);
  EXPECT_LT(slow, 1.0f);
}

}  // namespace
}  // namespace ts::render
