// Scenery movers: shuttles, spinners, swaying and turning props, the timer
// that stops a barrier and the one that removes an effect. All motion uses
// the frame time and the object's own axes.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

/// Shared by the three shuttles: moves one way for Ltime, the other for Rtime.
class Shuttle : public Component {
  TS_COMPONENT(Shuttle, Component)
 public:
  float speed = 0;  ///< units per second
  float Ltime = 0;  ///< seconds in the first direction
  float Rtime = 0;  ///< seconds in the second direction
  bool left = false;
  bool right = false;
  int case1 = 0;  ///< 1: a turn from the first direction is due, 2: from the second; else never turns

  void left1();
  void right1();

 protected:
  /// One axis pair's part of the frame step.
  void StepPair(Vec3 first, Vec3 second);
};

/// Moves along its forward axis (not sideways, whatever the name says).
class LeftRightMove : public Shuttle {
  TS_COMPONENT(LeftRightMove, Shuttle)
 public:
  void Update() override;
};

class updownmove : public Shuttle {
  TS_COMPONENT(updownmove, Shuttle)
 public:
  void Update() override;
};

/// Any mix of the three axis pairs; they move along their sum.
class FrontBackMove : public Shuttle {
  TS_COMPONENT(FrontBackMove, Shuttle)
 public:
  bool FrontBack = false;
  bool LeftRight = false;
  bool UpDown = false;
  void Update() override;
};

class CenterBaseRotation : public Component {
  TS_COMPONENT(CenterBaseRotation, Component)
 public:
  float f_RotationSpeed = 10;  ///< degrees per second about its own vertical axis
  void Update() override;
};

enum class rotDirection { BackWard = 0, Forward = 1, Left = 2, Right = 3, Up = 4 };
template <>
struct EnumNames<rotDirection> {
  static constexpr const char* names[] = {"BackWard", "Forward", "Left", "Right", "Up"};
};

/// Turns about one of its own axes and/or sways between where it started and endPos.
class MoverRotator : public Component {
  TS_COMPONENT(MoverRotator, Component)
 public:
  bool isRotate = false;
  bool isMovable = false;
  float rotateSpeed = 0;  ///< 10 x this = degrees per second
  float moveSpeed = 0;    ///< sway angular rate; one sway lasts pi / moveSpeed seconds
  Ref<GameObject> endPos;
  rotDirection RotationDir = rotDirection::Forward;

  void Start() override;
  void Update() override;

 private:
  float startTime = 0;
  Vec3 startPos;
};

/// Switches the MoverRotator beside it off 10 s after it first starts (once in its life).
class StopRotaterOfCrossing : public Component {
  TS_COMPONENT(StopRotaterOfCrossing, Component)
 public:
  void Start() override;
  void Stop();
};

/// Removes its object 3 s after it starts.
class AutoDestroy : public Component {
  TS_COMPONENT(AutoDestroy, Component)
 public:
  void Start() override;
  void Destroy();
};

}  // namespace ts
