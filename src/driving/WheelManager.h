// One driven wheel: caps its spin and brakes it with drag that rises while
// the brake is held (harder once emergency braking is armed).
#pragma once

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace ts {

class WheelManager : public Component {
  TS_COMPONENT(WheelManager, Component)
 public:
  float dragspeed = 0.15f;  ///< brake drag rate factor, per second
  /// The wheels' spin cap (rad/s): with the wheel radius it sets a train's top speed.
  static constexpr float kMaxSpin = 80;
  /// Drag a held brake draws each wheel towards, and towards it when emergency braking is armed.
  static constexpr float kBrakeDrag = 3, kPanicDrag = 10;

  void Start() override;
  void Update() override;

 private:
  Ref<Rigidbody> wheel_;
};

}  // namespace ts
