// Passenger stations: stand in the platform volume, tap the button to pick
// up the passengers, and the station opens its way out. Line volumes remind
// or penalise a train that skips them.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class PassangerStation : public Component {
  TS_COMPONENT(PassangerStation, Component)
 public:
  Ref<GameObject> Stoper;  ///< stopper, gone once the train may leave
  Ref<GameObject> Stop;    ///< stop sign
  Ref<GameObject> Go;      ///< go sign
  Ref<GameObject> Toll;    ///< exit barrier (MoverRotator + StopRotaterOfCrossing, both off)
  Ref<GameObject> PickPassangerBtn;
  bool YesGo = false;  ///< passengers aboard; never cleared

  void OnTriggerStay(Collider& other) override;
  void YesGoBtn();

  /// Both thresholds the end station uses too: loco z velocity < 0.35 and |wheel 0| <= 1.
  static bool TrainStanding(GameObject& loco);
};

class CoinMinusAtPassanger : public Component {
  TS_COMPONENT(CoinMinusAtPassanger, Component)
 public:
  Ref<Text> CollectedOrNot;
  Ref<GameObject> TextBg;
  bool Help = false;   ///< shows the reminder
  bool Check = false;  ///< takes the penalty

  void OnTriggerEnter(Collider& other) override;
  void ClearText();
};

}  // namespace ts
