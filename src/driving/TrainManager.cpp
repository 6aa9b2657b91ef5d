/*
 * Drives a train body from the driver's controls: each frame Update turns them into throttle and
 * body drag, then LateUpdate turns the throttle into wheel torque and a speed reading. A dummy
 * train skips the controls and runs on constant torque. In a race, where IsMulti is set, Update
 * eases the throttle and LateUpdate does nothing. Physics callbacks handle line-side volumes, the
 * end station and obstacles, and the shared isGameOver flag keeps a level from being decided
 * twice.
 */
#include "driving/TrainManager.h"

#include <cmath>
#include <cstdio>

#include "core/AppStart.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "driving/LevelManager.h"
#include "driving/Orbit.h"
#include "driving/TrainController.h"
#include "lineside/AITrain.h"
#include "lineside/HelpManager.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"
#include "platform/widgets/Widgets.h"

namespace ts {

TS_REFLECT(TrainManager) {
  c.Static("instance", &TrainManager::instance);
  c.Field("wheelBody", &TrainManager::wheelBody);
  c.Field("speedSlider", &TrainManager::speedSlider);
  c.Field("dist", &TrainManager::dist);
  c.Field("startPos", &TrainManager::startPos);
  c.Field("Light", &TrainManager::Light);
  c.Field("isReverse", &TrainManager::isReverse);
  c.Field("RevCam", &TrainManager::RevCam);
  c.Field("isDummyAI", &TrainManager::isDummyAI);
  c.Field("speed", &TrainManager::speed);
  c.Field("temp", &TrainManager::temp);
  c.Field("_constraints", &TrainManager::_constraints);
  c.Field("isHit", &TrainManager::isHit);
  c.Field("_blastEffect", &TrainManager::_blastEffect);
  c.Method("UpdateWheelAcceleration", &TrainManager::UpdateWheelAcceleration);
  c.Method("RunDummyTrain", &TrainManager::RunDummyTrain);
  c.Method("BlastEffect", &TrainManager::BlastEffect);
}

void TrainManager::Start() {
  instance = this;
  GameManager::instance->isGameOver = false;
  // Taken in parent space because Update measures dist from the same localPosition; a world
  // position here would skew the distance.
  startPos = transform().localPosition;
  body_ = GetComponent<Rigidbody>();
  if (!body_)
    LogError("driving", gameObject().Path() + ": the train body has no Rigidbody; throttle drag is not applied");
  if (wheelBody.empty())
    LogError("driving",
             gameObject().Path() + ": TrainManager.wheelBody is empty; the train has no drive and shows speed 0");
  for (size_t i = 0; i < wheelBody.size(); ++i)
    if (!wheelBody[i])
      LogError("driving", gameObject().Path() + ": TrainManager.wheelBody[" + std::to_string(i) + "] is not set");
}

void TrainManager::Update() {
  if (isDummyAI) {
    RunDummyTrain();
    return;
  }
  TrainController& tc = *TrainController::instance;
  if (!tc.IsMulti) {
    speedSlider = tc.scrollbar->value;
    // Drag mirrors the throttle: 0.25 on the slider gives drag 0.75, and full throttle gives none.
    if (body_) body_->drag = 1 - speedSlider;
    if (tc.isBraking) {
      // Braking throws the throttle back: the next frame brings drag 1 and no torque.
      tc.scrollbar->SetValue(0);
      tc.Dashboard_Scrollbar->SetValue(0);
    } else {
      speedSlider = tc.scrollbar->value;
      if (body_) body_->drag = 1 - speedSlider;
    }
  }
  dist = Distance(startPos, transform().localPosition);
  if (tc.IsMulti) {
    if (tc.isBraking) {
      tc.scrollbar->SetValue(Lerp(tc.scrollbar->value, 0, 0.05f));
      tc.Dashboard_Scrollbar->SetValue(0);
    } else {
      // Closes 1% of the remaining gap per frame: from 0 towards a full slider it reads 0.01, then
      // 0.0199.
      speedSlider = Lerp(speedSlider, tc.scrollbar->value, 0.01f);
    }
  }
}

void TrainManager::LateUpdate() {
  if (isDummyAI) return;
  TrainController& tc = *TrainController::instance;
  if (tc.IsMulti) return;
  // Torque stops once the level is decided, but the speed reading below keeps following the
  // rolling train.
  if (!GameManager::instance->isGameOver) UpdateWheelAcceleration();
  Rigidbody* reference = wheelBody.empty() ? nullptr : wheelBody[0].get();
  // The cast drops the fraction before the multiplication, so 12.9 units/s shows 60 and the
  // reading moves in steps of 5.
  speed = reference ? static_cast<int>(reference->velocity.Length()) * 5 : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "Speed: %d", speed);
  if (speedText_ != buf) speedText_ = buf;
  if (tc.Speed_text->text != speedText_) tc.Speed_text->text = speedText_;
}

// At half throttle each wheel gets 10000 in drive and -20000 in reverse, about the wheel's own x
// axis. Unset wheels are skipped.
void TrainManager::UpdateWheelAcceleration() {
  if (TrainController::instance->IsMulti) return;
  // Reverse pulls twice as hard as drive.
  float torque = isReverse ? speedSlider * -2 * kDriveTorque : speedSlider * kDriveTorque;
  for (auto& wheel : wheelBody)
    if (wheel) wheel->AddRelativeTorque({torque, 0, 0});
}

void TrainManager::RunDummyTrain() {
  for (auto& wheel : wheelBody)
    if (wheel) wheel->AddRelativeTorque({100, 0, 0});
}

void TrainManager::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.tag == "AI_Start") {
    if (auto* start = o.GetComponent<AIStartColliderManager>()) start->_Train->_IsStart = true;
    else LogWarning("driving", o.Path() + " is tagged \"AI_Start\" but has no AIStartColliderManager");
  }
  // A level without tutorial prompts simply has no prompt manager.
  if (o.name == "BrakeTrigger" && HelpManager::instance) HelpManager::instance->OnBrakeEnable();
  if (o.name == "CamTrigger" && HelpManager::instance) HelpManager::instance->OnCamEnable();
  if (o.name == "StationTrigger" && HelpManager::instance) HelpManager::instance->OnWarningEnable();
  if (o.name == "TurnTrigger" && HelpManager::instance) HelpManager::instance->OnTurnEnable();
  // With speed in steps of 5, the lowest reading that arms the brakes is 155, a wheel speed of 31
  // units/s. It is tested on entry only, so speeding up inside the zone does not arm them.
  if (o.name == "OverspeedTrigger" && speed > 150) TrainController::instance->isPanicBrakes = true;
  if (o.name == "CamEffectTrigger") {
    LevelManager::instance->CameraEffect->SetActive(true);
    TrainController& tc = *TrainController::instance;
    if (tc.camCount == 1) {
      // Leave the cab view: 4 wraps round to the chase view and restores the normal layout.
      tc.camCount = 4;
      tc.CameraCheck();
    }
  }
  if (o.name == "CamEffectTriggerOFF") LevelManager::instance->CameraEffect->SetActive(false);
}

// Called repeatedly while the train is inside the volume, so a train that enters fast can still
// finish once it has slowed. Setting isGameOver below makes the first qualifying call the only one
// that counts.
void TrainManager::OnTriggerStay(Collider& other) {
  if (IsMultiplayerCheck::instance->IsMulti) return;
  if (other.gameObject().tag != "EndStation") return;
  if (!body_ || wheelBody.empty() || !wheelBody[0]) return;
  // Both measures must be low: body z velocity 0.2 with wheel speed 0.8 counts as stopped, while
  // wheel speed 1.5 waits for a later call.
  if (!(body_->velocity.z < 0.35f) || !(wheelBody[0]->velocity.Length() <= 1.0f)) return;
  if (isHit || GameManager::instance->isGameOver) return;
  GameEnums::iCurrentLevel += 1;
  // Levels count from 1: with 10 levels, finishing the tenth gives 11 and wraps to 1. The stored
  // unlock value is only ever raised here, so the wrap does not lock levels again.
  if (GameEnums::iCurrentLevel > GameEnums::iTotalLevels) GameEnums::iCurrentLevel = 1;
  if (Prefs::GetInt(GameEnums::sTotalUnlockedLevels) < GameEnums::iCurrentLevel)
    Prefs::SetInt(GameEnums::sTotalUnlockedLevels, GameEnums::iCurrentLevel);
  LevelManager::instance->OnLevelComplete();
  GameManager::instance->isGameOver = true;
  Orbit::instance->rot_offset = Vec3{};
}

void TrainManager::OnCollisionEnter(const Collision& collision) {
  if (IsMultiplayerCheck::instance->IsMulti) return;
  if (!collision.gameObject || collision.gameObject->tag != "Obstacle") return;
  if (GameManager::instance->isGameOver) return;
  LevelManager::instance->OnLevelFail();
  isHit = true;
  GameManager::instance->isGameOver = true;
  // A collision may arrive without contact points; the blast then appears at the train body's own
  // position.
  BlastEffect(collision.contacts.empty() ? transform().position() : collision.contacts[0].point);
  Orbit::instance->isrotateCam = true;
  for (auto& b : _constraints)
    if (b) b->drag = 10;
}

void TrainManager::BlastEffect(Vec3 pos) {
  if (!_blastEffect) {
    LogWarning("driving", gameObject().Path() + ": no TrainManager._blastEffect to spawn");
    return;
  }
  World::Get().Instantiate(*_blastEffect, pos, _blastEffect->localRotation, &gameObject());
}

}  // namespace ts
