// The garage's stats card: top speed, pull away and braking of the train on
// show, worked out from the same figures the driving scenes use (the train's
// prefab: its masses, wheel radius, rolling resistance and brake bite; the
// drive's torque and spin cap), each with a bar against the best of the row.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class TrainStats : public Component {
  TS_COMPONENT(TrainStats, Component)
 public:
  std::vector<std::string> trains;                      ///< the driving prefab of each train index ("Train0" ...)
  Ref<Text> topSpeed, acceleration, braking;            ///< value labels
  Ref<Image> topSpeedBar, accelerationBar, brakingBar;  ///< filled by the share of the best train's figure

  struct Figures {
    bool ok = false;
    int topSpeed = 0;       ///< the dial's highest reading (whole units/s, times 5)
    float zeroTo100 = 0;    ///< seconds from rest to 100 on the dial at full throttle
    float stopFrom100 = 0;  ///< metres from 100 on the dial to a stand with the brake held
  };
  /// The figures of a train body (a driving prefab or a copy of one).
  static Figures Measure(const GameObject& train);
  /// The figures of train index `i` (worked out once), or not ok.
  const Figures& Of(int i);

  void Start() override;
  void LateUpdate() override;
  /// Shows the figures of train `i`.
  void Show(int i);

 private:
  std::vector<Figures> figures_;
  bool measured_ = false;
  int shown_ = -1;
  void MeasureAll();
};

}  // namespace ts
