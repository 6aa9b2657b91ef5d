// The coin gift for a rewarded video: 500 coins, saved at once.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class RewardedAd : public Component {
  TS_COMPONENT(RewardedAd, Component)
 public:
  static constexpr int kGift = 500;
  /// Plays a video; the gift is paid when it was watched to the end.
  void WatchVideoAd();
  /// Pays the gift now.
  void GetRewardAd();
  /// Shown for a few seconds when no video could be played (optional).
  Ref<GameObject> notAvailable;

 private:
  Sequence HideMessage();
  uint64_t message_ = 0;
};

/// Counts rewarded videos towards the second train and shows how many are left.
class WatchAdManager : public Component {
  TS_COMPONENT(WatchAdManager, Component)
 public:
  Ref<Text> _text;
  static constexpr int kVideosForTrain = 3;
  static inline const std::string kVideoCount = "videoCount";

  void Start() override;
  void FixedUpdate() override;
  /// Counts one video now.
  void CheckForVideoCount();
  /// Plays a video; it counts when watched to the end.
  void WatchAdToUnlock();
  Ref<GameObject> notAvailable;  ///< as RewardedAd's

 private:
  Sequence HideMessage();
  uint64_t message_ = 0;
  int shown_ = -1000000;  // the count the label last showed
};

}  // namespace ts
