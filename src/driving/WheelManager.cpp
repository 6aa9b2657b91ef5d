/*
 * Caps a wheel's spin once at start, then sets its drag every frame from the brake state held by
 * TrainController.
 */
#include "driving/WheelManager.h"

#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(WheelManager) { c.Field("dragspeed", &WheelManager::dragspeed); }

void WheelManager::Start() {
  wheel_ = GetComponent<Rigidbody>();
  if (!wheel_) {
    LogError("driving", gameObject().Path() + ": a WheelManager needs a Rigidbody on its wheel");
    return;
  }
  wheel_->maxAngularVelocity = kMaxSpin;
}

void WheelManager::Update() {
  if (!wheel_) return;
  if (TrainManager::instance->isDummyAI) return;
  float k = Time::deltaTime * dragspeed;
  const TrainController& tc = *TrainController::instance;
  // Runs before the normal brake step, so both pulls add up: with small steps, held drag settles
  // near 7.7, between 3 and 10.
  if (tc.isPanicBrakes) wheel_->drag = Lerp(wheel_->drag, kPanicDrag, 2 * k);
  // Without the brake held the drag drops straight back, emergency or not.
  wheel_->drag = tc.isBraking ? Lerp(wheel_->drag, kBrakeDrag, k) : 0;
}

}  // namespace ts
