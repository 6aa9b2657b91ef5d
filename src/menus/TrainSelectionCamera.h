// The garage camera: eases toward its follow target and turns toward its
// look-at target every frame; while the garage allows it, a one-finger drag
// moves the follow target within limits so the player can look around.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class TrainSelectionCamera : public Component {
  TS_COMPONENT(TrainSelectionCamera, Component)
 public:
  Ref<GameObject> trainSelectionUI;
  Ref<GameObject> _StaticPos;  ///< follow target while _Target is empty
  Ref<GameObject> target;      ///< looked at
  float fHeightDamping = 3;
  float rotationDamping = 0;
  Ref<GameObject> _Target;  ///< followed; the drag moves it
  Vec3 _startTouchPoint;    ///< pixels, where the current drag step began
  Vec3 _currentTouchPoint;
  Vec3 _targetStartPos;  ///< follow target's local position as the drag last set it
  Vec3 transformEulerAngles;
  bool _bIsTouch = false;
  Vec3 _touchPosInScreen;
  float xLowerLimit = 0, xHigherLimit = 0;
  float yLowerLimit = 0, yHigherLimit = 0;
  float zLowerLimit = 0, zHigherLimit = 0;
  float xTouchLowerPos = 0, xTouchHigherPos = 0;  ///< pixels: a drag step must begin inside
  float yTouchLowerPos = 0, yTouchHigherPos = 0;

  void Start() override;
  void Update() override;
  void CheckForTouch();
  void CheckForPosChange();
  void UpdateCameraPositionOnLateUpdateForDriverView();
  /// Points the camera at one train's anchor with limits around it (no step calls it).
  void ChangeTrainCamera(Ref<GameObject> _target, Ref<GameObject> _trainEngineTarget);

 private:
  void MoveStep(Vec3 touch);
};

}  // namespace ts
