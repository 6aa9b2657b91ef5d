// The driving camera rig: a smoothed follow camera that trails one of four
// anchors on the train (chase, cab, side, top) at a set distance and height.
// In the chase view a one-finger swipe turns it round the train and raises or
// lowers it; after a crash it circles the train. Runs after all frame updates.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class Orbit : public Component {
  TS_COMPONENT(Orbit, Component)
 public:
  static inline Ref<Orbit> instance;
  /// Where the rig settles when it starts: this far above and behind its target.
  static constexpr float kStartHeight = 3.5f, kStartDistance = 10;
  float turnSpeed = 4;
  Ref<GameObject> player;  ///< the current target
  float height = 1;        ///< above the target; 3.5..10 in the chase view
  float distance = 2;      ///< horizontal distance behind the target
  Vec3 rot_offset;         ///< y: yaw offset (degrees) subtracted from the target's heading
  float damp_height = 0;
  float damp_rotation = 0;
  bool isrotateCam = false;  ///< crash spin
  bool menu = false;         ///< a scene without driver controls

  void Start() override;
  void LateUpdate() override;
  void SwipeToRotateCam();

 private:
  void Follow();

  float x_point = 0, y_point = 0, width_point = 0, height_point = 0;  // swipe rectangle, pixels
  bool isScreenTouched = false;
  Vec2 touch_initialPos;
  float x_diff = 0, y_diff = 0;
  float offsetX = 0, offsetY = 0;
  float sensitivity = 0.1f;
  Vec3 transformEulerAngles;
  Ref<GameObject> startPos, driverPos, sidePos, topPos;
};

}  // namespace ts
