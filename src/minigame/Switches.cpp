/*
 * Flips a pair of overlaid tracks when tapped, and blocks the flip while a train is crossing. Taps
 * and Start both go through Set, which keeps the colliders, the drawn rails, the colour and
 * isSwitch in step. The collision callbacks feed the shared inStay flag that OnTap checks first.
 */
#include "minigame/Switches.h"

#include "minigame/PaperTrains.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/render/scene/MeshRenderer.h"

namespace ts {

TS_REFLECT(SwithchManager) {
  c.Field("track1", &SwithchManager::track1);
  c.Field("track2", &SwithchManager::track2);
  c.Field("track1_render", &SwithchManager::track1_render);
  c.Field("track2_render", &SwithchManager::track2_render);
  c.Field("isSwitch", &SwithchManager::isSwitch);
}

void SwithchManager::Set(bool straight) {
  if (auto* mr = GetComponent<MeshRenderer>()) mr->color = straight ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
  isSwitch = straight;
  // Enable the new track before dropping the old one, so the network always has a way on.
  if (straight) {
    track1->SetEnabled(true);
    track1_render->SetEnabled(true);
    track2_render->SetEnabled(false);
    track2->SetEnabled(false);
  } else {
    track2->SetEnabled(true);
    track2_render->SetEnabled(true);
    track1_render->SetEnabled(false);
    track1->SetEnabled(false);
  }
}

// Puts the switch on track1 whatever isSwitch held before, so colliders and rails match the flag
// from the start.
void SwithchManager::Start() { Set(true); }

void SwithchManager::OnTap() {
  if (SwitchCollision::inStay) return;
  Set(!isSwitch);
}

TS_REFLECT(SwitchCollision) { c.Static("inStay", &SwitchCollision::inStay); }

namespace {
bool IsTrainCar(const Collision& c) {
  // A substring match, so "TrainEngine2" counts as well.
  return c.gameObject && c.gameObject->name.find("TrainEngine") != std::string::npos;
}
}  // namespace

void SwitchCollision::OnCollisionStay(const Collision& c) {
  if (IsTrainCar(c)) inStay = true;
}

void SwitchCollision::OnCollisionExit(const Collision& c) {
  if (!IsTrainCar(c)) return;
  auto* car = c.gameObject->GetComponent<AddForce>();
  // Cars leave one by one, so only the last one unlocks the switches; an earlier car's exit leaves
  // the flag up.
  if (car && car->isLastBogi) inStay = false;
}

}  // namespace ts
