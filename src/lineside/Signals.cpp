/*
 * Runs signal lamps and the coin penalty that goes with them. SignalManager shows red at Start;
 * GreenSignalEnabler turns its own _signal green when a collider tagged "Obstacle" enters and,
 * outside multiplayer, switches the penalty object off. SignalCrossing never looks at the lamps:
 * it charges whenever the engine enters while its volume is active.
 */
#include "lineside/Signals.h"

#include "core/AppStart.h"
#include "driving/TrainController.h"
#include "lineside/RuleMessage.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(SignalManager) {
  c.Field("Green", &SignalManager::Green);
  c.Field("Red", &SignalManager::Red);
  c.Field("board1", &SignalManager::board1);
  c.Field("board2", &SignalManager::board2);
  c.Field("board3", &SignalManager::board3);
  c.Field("board4", &SignalManager::board4);
  c.Static("instance", &SignalManager::instance);
  c.Method("ShowRed", &SignalManager::ShowRed);
  c.Method("ShowGreen", &SignalManager::ShowGreen);
}

void SignalManager::Start() {
  // Holds only the signal that started last; GreenSignalEnabler uses its own reference, so each
  // enabler can serve a different signal.
  instance = this;
  ShowRed();
}

void SignalManager::ShowRed() {
  Red->SetActive(true);
  Green->SetActive(false);
}

void SignalManager::ShowGreen() {
  // ShowRed leaves the boards alone, so their red state must come from the scene.
  if (TrainController::instance->IsMulti) {
    board1->SetActive(false);
    board2->SetActive(false);
    board3->SetActive(true);
    board4->SetActive(true);
  }
  Red->SetActive(false);
  Green->SetActive(true);
}

TS_REFLECT(GreenSignalEnabler) {
  c.Field("_signal", &GreenSignalEnabler::_signal);
  c.Field("CrossingSignalCollider", &GreenSignalEnabler::CrossingSignalCollider);
}

void GreenSignalEnabler::OnTriggerEnter(Collider& other) {
  if (other.gameObject().tag != "Obstacle") return;
  _signal->ShowGreen();
  // In a race the penalty volume stays.
  if (!IsMultiplayerCheck::instance->IsMulti) CrossingSignalCollider->SetActive(false);
}

TS_REFLECT(SignalCrossing) {
  c.Field("BlowHornText", &SignalCrossing::BlowHornText);
  c.Field("TextBg", &SignalCrossing::TextBg);
  c.Method("ClearText", &SignalCrossing::ClearText);
}

void SignalCrossing::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  // There is no once-only flag: each entry charges again.
  TakeCoins(100);
  ShowRuleMessage(BlowHornText, TextBg, "-100 Coins You Crossed The Signal");
  Invoke("ClearText", 3);
}

void SignalCrossing::ClearText() { ClearRuleMessage(BlowHornText, TextBg); }

}  // namespace ts
