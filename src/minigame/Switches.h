// Tappable track switches: two tracks laid over each other, one enabled and
// drawn at a time. A switch does not flip while a train is on any switch.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace ts {

class SwithchManager : public Component {
  TS_COMPONENT(SwithchManager, Component)
 public:
  Ref<Collider> track1;          ///< the straight track
  Ref<Collider> track2;          ///< the turning track
  Ref<Component> track1_render;  ///< drawn rails of each track
  Ref<Component> track2_render;
  bool isSwitch = true;  ///< set to track1

  void Start() override;
  void OnTap() override;

 private:
  void Set(bool straight);
};

/// On a switch's collision body.
class SwitchCollision : public Component {
  TS_COMPONENT(SwitchCollision, Component)
 public:
  /// A train is on a switch: one flag for the whole board.
  static inline bool inStay = false;

  /// A new board starts unlocked, whatever the last board left behind.
  void Start() override { inStay = false; }
  void OnCollisionStay(const Collision& c) override;
  void OnCollisionEnter(const Collision& c) override { OnCollisionStay(c); }
  void OnCollisionExit(const Collision& c) override;
};

}  // namespace ts
