// The 14-day reward calendar. A reward day begins 24 hours after the last
// roll-over on the device's local clock; each day's reward (coins, bars or a
// train) is claimed once with the claim button. The roll-over also gives the
// wheel its fresh spin.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class DailyRewardManager : public Component {
  TS_COMPONENT(DailyRewardManager, Component)
 public:
  std::vector<Ref<GameObject>> rewardBtn;  ///< day 1 first; each carries a RewardPulse
  Ref<GameObject> ClaimBtn;
  std::vector<Ref<Image>> claimedStamp;
  bool testing = false;  ///< every start counts as a new day

  // Our own: the panel that opens by itself once per app run while a reward
  // waits, and the line that names the day (both optional).
  Ref<GameObject> panel;
  Ref<Text> dayLabel;
  static inline bool openedThisRun = false;

  /// The key of the last roll-over's local date and time.
  static inline const std::string kPlayDate = "PlayDate";

  void Start() override;
  void dayCheck();
  void ShowReward();
  void ClaimReward();
  /// Scene controls: open and close the calendar.
  void OpenPanel();
  void ClosePanel();

  /// What day `day` pays, as shown on its button ("1000 coins", "Train 4").
  static std::string RewardText(int day);
};

}  // namespace ts
