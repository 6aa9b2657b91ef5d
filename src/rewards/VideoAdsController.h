// The app's one handle on the rewarded-video service. Every reward button
// that needs a video goes through PlayRewarded, which pays nothing itself:
// the caller pays once, when the video reports it was watched to the end.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/RewardedVideo.h"

namespace ts {

class VideoAdsController : public Component {
  TS_COMPONENT(VideoAdsController, Component)
 public:
  std::string VideoAdID;  ///< the video-ad service's game identifier (a build setting)
  static inline Ref<VideoAdsController> instance;

  void Awake() override;
  /// Plays a video for the service's placement `zone`, with no reward.
  void ShowAd(std::string zone);
  /// Holds game time still for one frame (around a video that starts now).
  Sequence WaitForAd();

  /// Asks for a video; `done` hears its result exactly once.
  static void PlayRewarded(const std::string& placement, RewardedVideoService::Done done);
};

}  // namespace ts
