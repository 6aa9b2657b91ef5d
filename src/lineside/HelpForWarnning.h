// A stand-alone prompt volume: each entry of the locomotive shows its prompt
// for 3 seconds.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class HelpForWarnning : public Component {
  TS_COMPONENT(HelpForWarnning, Component)
 public:
  Ref<GameObject> HelpText;
  Ref<GameObject> Bg;
  void OnTriggerEnter(Collider& other) override;
  void ClearText();
};

}  // namespace ts
