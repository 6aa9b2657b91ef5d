// The goal strip across the top of the driving screen: how far the next stop
// is, the next signal and what it shows, the speed limit ahead against the
// current speed (a warning once over it, and whether the emergency brake has
// been armed), and the clock turning red in its last seconds.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class GoalStrip : public Component {
  TS_COMPONENT(GoalStrip, Component)
 public:
  Ref<Text> stopText;       ///< "Station 420 m"
  Ref<Text> signalText;     ///< "Signal 300 m: RED"
  Ref<Text> limitText;      ///< "Limit 150 | 120"
  Ref<GameObject> warning;  ///< over-speed banner, shown while over the limit ahead
  Ref<Text> warningText;
  int speedLimit = 150;          ///< what an overspeed zone allows
  float limitShownFrom = 600;    ///< metres before an overspeed zone the limit appears
  int clockRedBelow = 15;        ///< seconds left when the clock turns red
  float armedNoticeSeconds = 5;  ///< how long the banner says the emergency brake was armed
  Color clockRed{1, 0.3f, 0.25f, 1};

  /// Metres to the next stop ahead (0 inside its volume); -1 when none is ahead.
  float stopDistance = -1;
  /// Metres to the next signal ahead; -1 when none.
  float signalDistance = -1;
  bool signalRed = false;
  /// Metres to the next overspeed zone ahead; -1 when none.
  float limitDistance = -1;
  bool overSpeed = false;

  void Start() override;
  void LateUpdate() override;

 private:
  struct Mark {
    Ref<GameObject> object;
    float halfLength;
    int kind;
  };  // 0 stop, 1 signal, 2 limit
  std::vector<Mark> marks_;
  Ref<GameObject> engine_;
  Color clockColor_{1, 1, 1, 1};
  bool clockColorKnown_ = false;
  float armedLeft_ = -1;  // -1 until the brake is armed
  std::string scratch_;
};

}  // namespace ts
