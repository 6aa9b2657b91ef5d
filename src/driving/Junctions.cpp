/*
 * Switches the line at junctions from trigger events and the steering value. A TurnManager is
 * armed while a collider tagged "Engine" is inside its volume, and each frame then compares
 * turnVal with its own direction, calling its TrackChanger on a match. WayChange works on its own
 * and swaps objects on entry.
 */
#include "driving/Junctions.h"

#include "driving/TrainController.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(TurnManager) {
  c.Field("isActive", &TurnManager::isActive);
  c.Field("_turn", &TurnManager::_turn);
  c.Field("_trackChanger", &TurnManager::_trackChanger);
  c.Field("canChangeCollider", &TurnManager::canChangeCollider);
}

void TurnManager::OnTriggerEnter(Collider& other) {
  if (other.gameObject().tag == "Engine") isActive = true;
}

void TurnManager::OnTriggerExit(Collider& other) {
  if (other.gameObject().tag == "Engine") isActive = false;
}

void TurnManager::Update() {
  if (!isActive) return;
  int t = TrainController::instance->turnVal;
  if ((_turn == turnmode::RIGHT && t == 1) || (_turn == turnmode::LEFT && t == -1)) {
    canChangeCollider = true;
    // Runs again on every frame the button is held, which is harmless because ChangeTracks only
    // sets the same two states.
    _trackChanger->ChangeTracks();
  } else if (_turn == turnmode::NONE && t == 0) {
    canChangeCollider = true;
  }
}

TS_REFLECT(TrackChanger) {
  c.Field("NewTrack", &TrackChanger::NewTrack);
  c.Field("CurrentTrack", &TrackChanger::CurrentTrack);
  c.Field("_turnManager", &TrackChanger::_turnManager);
  c.Method("SetTracks", &TrackChanger::SetTracks);
  c.Method("ChangeTracks", &TrackChanger::ChangeTracks);
}

void TrackChanger::Start() { SetTracks(); }

void TrackChanger::SetTracks() {
  CurrentTrack->SetEnabled(true);
  NewTrack->SetEnabled(false);
}

void TrackChanger::ChangeTracks() {
  // The branch comes on before the straight road goes off, so the train is never without an
  // enabled rail collider between the two calls.
  NewTrack->SetEnabled(true);
  CurrentTrack->SetEnabled(false);
}

TS_REFLECT(WayChange) {
  c.Field("Off", &WayChange::Off);
  c.Field("Off2", &WayChange::Off2);
  c.Field("On", &WayChange::On);
}

void WayChange::OnTriggerEnter(Collider& other) {
  if (other.gameObject().tag != "Engine") return;
  if (Off) Off->SetActive(false);
  if (Off2) Off2->SetActive(false);
  if (On) On->SetActive(true);
}

}  // namespace ts
