// Line-side signals: red from the level's start, turned green by an
// "Obstacle" (an AI train) reaching the signal's green enabler. While red, a
// crossing penalty volume at the signal takes 100 coins from the player.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class SignalManager : public Component {
  TS_COMPONENT(SignalManager, Component)
 public:
  Ref<GameObject> Green;
  Ref<GameObject> Red;
  Ref<GameObject> board1;  ///< shown while red in a race
  Ref<GameObject> board2;
  Ref<GameObject> board3;  ///< shown once green in a race
  Ref<GameObject> board4;
  static inline Ref<SignalManager> instance;

  void Start() override;
  void ShowRed();
  void ShowGreen();
};

class GreenSignalEnabler : public Component {
  TS_COMPONENT(GreenSignalEnabler, Component)
 public:
  Ref<SignalManager> _signal;
  Ref<GameObject> CrossingSignalCollider;  ///< the object carrying the signal's SignalCrossing

  void OnTriggerEnter(Collider& other) override;
};

class SignalCrossing : public Component {
  TS_COMPONENT(SignalCrossing, Component)
 public:
  Ref<Text> BlowHornText;
  Ref<GameObject> TextBg;

  void OnTriggerEnter(Collider& other) override;
  void ClearText();
};

}  // namespace ts
