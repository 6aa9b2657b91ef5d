#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace ts {
namespace {

// Key events fed between frames become, in the next frame, a press, a hold or
// a release; AnyKeyChanged is true exactly in frames with a press or a release.
TEST(InputKeys, PressHoldReleaseFrameByFrame) {
  Input::Reset();
  struct Frame {
    std::vector<std::pair<const char*, bool>> feed;
    bool wDown, wHeld, wUp, anyChanged;
  } frames[] = {
      {{}, false, false, false, false},
      {{{"w", true}}, true, true, false, true},
      {{}, false, true, false, false},             // held: no change
      {{{"w", true}}, false, true, false, false},  // a repeat of a held key is not a press
      {{{"w", false}, {"p", true}}, false, false, true, true},
      {{{"p", false}}, false, false, false, true},  // another key's release counts too
      {{}, false, false, false, false},
  };
  int n = 0;
  for (const Frame& f : frames) {
    for (auto& [key, down] : f.feed) Input::FeedKey(key, down);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetKeyDown("w"), f.wDown) << "frame " << n;
    EXPECT_EQ(Input::GetKey("w"), f.wHeld) << "frame " << n;
    EXPECT_EQ(Input::GetKeyUp("w"), f.wUp) << "frame " << n;
    EXPECT_EQ(Input::AnyKeyChanged(), f.anyChanged) << "frame " << n;
    ++n;
  }
  Input::Reset();
}

}  // namespace
}  // namespace ts
