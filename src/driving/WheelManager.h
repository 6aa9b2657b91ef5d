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

  void Start() override;
  void Update() override;

 private:
  Ref<Rigidbody> wheel_;
};

}  // namespace ts
