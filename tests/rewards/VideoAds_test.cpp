#include <gtest/gtest.h>

#include "rewards/VideoAdsController.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

class VideoAdsTest : public WorldTest {
 protected:
  int Controllers() {
    int n = 0;
    World::Get().ForEachObject([&](GameObject& o) {
      if (o.GetComponent<VideoAdsController>() && !o.pendingDestroy()) ++n;
    });
    return n;
  }
};

// Every scene brings the profile prefab and with it a video handle; reloads
// must not pile them up, and the first one keeps serving.
TEST_F(VideoAdsTest, ReloadedScenesLeaveExactlyOneHandle) {
  LoadScene("Menu");
  Frames(1);
  VideoAdsController* first = VideoAdsController::instance.get();
  ASSERT_NE(first, nullptr);
  for (const char* scene : {"TrainSelection", "Menu", "TrainSelection"}) {
    LoadScene(scene);
    Frames(2);
    EXPECT_EQ(Controllers(), 1) << scene;
    EXPECT_EQ(VideoAdsController::instance.get(), first) << scene;
  }
}

// A service reporting twice must not pay twice.
class TwiceService : public RewardedVideoService {
 public:
  void Show(const std::string&, Done done) override {
    done(VideoResult::Completed);
    done(VideoResult::Completed);
  }
  bool IsShowing() const override { return false; }
};

TEST_F(VideoAdsTest, AResultReportedTwiceCountsOnce) {
  RewardedVideos::Install(std::make_unique<TwiceService>());
  int paid = 0;
  VideoAdsController::PlayRewarded("test", [&](VideoResult r) { paid += r == VideoResult::Completed; });
  EXPECT_EQ(paid, 1);
}

}  // namespace
}  // namespace ts::test
