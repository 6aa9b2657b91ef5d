// What the coins did during a level, told where the player looks: a signed,
// coloured "+100" / "−100" beside the coin counter at each change, why a
// level failed (time's up or a crash), and the result pop-ups' breakdown of
// the score (the level's reward, horn coins earned, coins lost to penalties).
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class CoinFeedback : public Component {
  TS_COMPONENT(CoinFeedback, Component)
 public:
  Ref<Text> delta;         ///< beside the coin counter
  float deltaSeconds = 2;  ///< how long a change stays up
  Ref<Text> lcBreakdown;   ///< on the level-complete pop-up
  Ref<Text> lfReason;      ///< on the level-failed pop-up
  Ref<Text> lfBreakdown;
  Color gain{0.45f, 0.95f, 0.45f, 1};
  Color loss{1.0f, 0.36f, 0.32f, 1};
  int earned = 0;  ///< coins gained on the way (horn rewards)
  int lost = 0;    ///< coins taken on the way (penalties)

  void Start() override;
  void Update() override;

 private:
  void ShowDelta(int change);
  int last_ = 0;
  float deltaLeft_ = 0;
  bool resultShown_ = false;
  std::string buf_;
};

}  // namespace ts
