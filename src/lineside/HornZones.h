// Horn zones: a horn zone (SetHorn) arms the horn rule, a check zone
// (CheckHorn) further on penalises a train that arrives without having blown
// the horn. The level sound manager reads and clears the current pair.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class SetHorn : public Component {
  TS_COMPONENT(SetHorn, Component)
 public:
  bool PressHorn = false;               ///< armed: entered, horn not yet rewarded
  static inline Ref<SetHorn> instance;  ///< the horn zone that started last
  Ref<Text> BlowHornText;
  Ref<GameObject> TextBg;
  bool Station = false;  ///< the zone precedes a station (else a signal)

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void ClearText();
};

class CheckHorn : public Component {
  TS_COMPONENT(CheckHorn, Component)
 public:
  bool CheckHornPressed = false;          ///< the horn was blown in the armed zone
  static inline Ref<CheckHorn> instance;  ///< the check zone that started last
  Ref<Text> NotCollectedCoins;            ///< penalty and reward messages
  Ref<GameObject> Textbg;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void ClearText();
};

}  // namespace ts
