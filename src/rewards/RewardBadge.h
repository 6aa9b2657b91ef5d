// A small marker on a menu button that shows while a reward waits: a daily
// reward not yet claimed, or the day's spin not yet used.
#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace ts {

class RewardBadge : public Component {
  TS_COMPONENT(RewardBadge, Component)
 public:
  Ref<GameObject> badge;  ///< the marker shown while the reward waits
  std::string key;        ///< the stored yes/no value it watches ("ClaimDone", "SpinDone")
  /// Call after changing a watched value; every badge redraws on its next frame.
  static void Changed() { ++revision_; }

  void OnEnable() override;
  void Update() override;
  void Refresh();

 private:
  static inline unsigned revision_ = 0;
  unsigned seen_ = ~0u;
  float sinceRead_ = 0;
};

/// The waiting day's button: a gentle scale pulse while it is enabled.
class RewardPulse : public Component {
  TS_COMPONENT(RewardPulse, Component)
 public:
  float amount = 0.08f;  ///< extra scale at the top of a beat
  float period = 1.0f;   ///< seconds per beat (real time, so a paused game still shows it)
  void Update() override;
  void OnDisable() override;

 private:
  float t_ = 0;
};

}  // namespace ts
