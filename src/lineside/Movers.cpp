/*
 * Moves and turns scenery by frame time. The shuttle classes share StepPair, which translates in
 * the active direction while timers calling left1 and right1 swap the direction flags.
 * CenterBaseRotation and MoverRotator change the transform directly each frame.
 * StopRotaterOfCrossing and AutoDestroy each schedule a single call in Start, one to disable a
 * MoverRotator on the same object, the other to destroy the owner.
 */
#include "lineside/Movers.h"
#include "platform/engine/ReflectionBuilder.h"

#include <cmath>
#include <numbers>

namespace ts {

TS_REFLECT(Shuttle) {
  c.Field("speed", &Shuttle::speed);
  c.Field("Ltime", &Shuttle::Ltime);
  c.Field("Rtime", &Shuttle::Rtime);
  c.Field("left", &Shuttle::left);
  c.Field("right", &Shuttle::right);
  c.Field("case1", &Shuttle::case1);
  c.Method("left1", &Shuttle::left1);
  c.Method("right1", &Shuttle::right1);
}
TS_REFLECT(LeftRightMove) {}
TS_REFLECT(updownmove) {}
TS_REFLECT(FrontBackMove) {
  c.Field("FrontBack", &FrontBackMove::FrontBack);
  c.Field("LeftRight", &FrontBackMove::LeftRight);
  c.Field("UpDown", &FrontBackMove::UpDown);
}

void Shuttle::left1() {
  left = false;
  right = true;
}
void Shuttle::right1() {
  left = true;
  right = false;
}

// The phase marker flips as the turn is scheduled, so with several axis pairs
// only the first one schedules and one pair of timers drives them all.
void Shuttle::StepPair(Vec3 first, Vec3 second) {
  float step = speed * Time::deltaTime;
  // To keep turning, a shuttle must begin with left set and case1 at 1, or right set and case1 at
  // 2. Take left, case1 = 1, speed 2, Ltime 3 and Rtime 5: the first frame sets case1 to 2 and
  // schedules left1, later frames only move. After 3 s and 6 units right takes over, sets case1 to
  // 1 and schedules right1 for 5 s later, 10 units back. Unequal times therefore make the object
  // drift.
  if (left) {
    transform().Translate(first * step);
    if (case1 == 1) {
      case1 = 2;
      Invoke("left1", Ltime);
    }
  }
  if (right) {
    transform().Translate(second * step);
    if (case1 == 2) {
      case1 = 1;
      Invoke("right1", Rtime);
    }
  }
}

void LeftRightMove::Update() { StepPair(Vec3::Forward(), -Vec3::Forward()); }
void updownmove::Update() { StepPair(Vec3::Up(), -Vec3::Up()); }
void FrontBackMove::Update() {
  if (FrontBack) StepPair(Vec3::Forward(), -Vec3::Forward());
  if (LeftRight) StepPair(-Vec3::Right(), Vec3::Right());
  if (UpDown) StepPair(Vec3::Up(), -Vec3::Up());
}

TS_REFLECT(CenterBaseRotation) { c.Field("f_RotationSpeed", &CenterBaseRotation::f_RotationSpeed); }

void CenterBaseRotation::Update() {
  Vec3 e = transform().localEulerAngles();
  // At the default speed of 10 a full turn takes 36 seconds.
  e.y += Time::deltaTime * f_RotationSpeed;
  transform().SetLocalEulerAngles(e);
}

TS_REFLECT(MoverRotator) {
  c.Field("isRotate", &MoverRotator::isRotate);
  c.Field("isMovable", &MoverRotator::isMovable);
  c.Field("rotateSpeed", &MoverRotator::rotateSpeed);
  c.Field("moveSpeed", &MoverRotator::moveSpeed);
  c.Field("endPos", &MoverRotator::endPos);
  c.Field("startTime", &MoverRotator::startTime);
  c.Field("startPos", &MoverRotator::startPos);
  c.Field("RotationDir", &MoverRotator::RotationDir);
}

// World position, taken once; the sway is always measured from here.
void MoverRotator::Start() { startPos = transform().position(); }

namespace {
bool TurnAxis(rotDirection d, Vec3& axis) {
  switch (d) {
    case rotDirection::BackWard: axis = {0, 0, -1}; return true;
    case rotDirection::Forward: axis = {0, 0, 1}; return true;
    case rotDirection::Left: axis = {-1, 0, 0}; return true;
    case rotDirection::Right: axis = {1, 0, 0}; return true;
    case rotDirection::Up: axis = {0, 1, 0}; return true;
  }
  return false;  // a value from a bad cast: no turn
}
}  // namespace

void MoverRotator::Update() {
  Vec3 axis;
  // TurnAxis leaves axis unwritten when it returns false, so its result must be tested before axis
  // is read.
  if (isRotate && TurnAxis(RotationDir, axis)) transform().Rotate(axis * (Time::deltaTime * 10 * rotateSpeed));
  if (isMovable && endPos) {
    // The phase clock runs at twice the frame time; t = 1 (endPos) at phase 0.
    startTime += 2 * Time::deltaTime;
    // A sine shifted by a quarter turn is a cosine, scaled here from -1..1 to 0..1. With moveSpeed
    // 1, t is 0.5 at startTime pi/2 and 0 (startPos) at pi, which the doubled clock reaches after
    // pi/2 seconds. endPos is read every frame, so a moving target is followed.
    float t = (std::sin(startTime * moveSpeed + std::numbers::pi_v<float> / 2) + 1) * 0.5f;
    transform().SetPosition(Lerp(startPos, endPos->position(), t));
  }
}

TS_REFLECT(StopRotaterOfCrossing) { c.Method("Stop", &StopRotaterOfCrossing::Stop); }

void StopRotaterOfCrossing::Start() { Invoke("Stop", 10); }
void StopRotaterOfCrossing::Stop() {
  // Disabling freezes the barrier at its current angle and lets it be switched on again later.
  if (auto* r = GetComponent<MoverRotator>()) r->SetEnabled(false);
}

TS_REFLECT(AutoDestroy) { c.Method("Destroy", &AutoDestroy::Destroy); }

void AutoDestroy::Start() { Invoke("Destroy", 3); }
// Removes the whole object, not just this component.
void AutoDestroy::Destroy() { World::Get().Destroy(owner()); }

}  // namespace ts
