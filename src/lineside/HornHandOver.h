// The hand-over volume after a horn check zone: retires the used horn pair
// and wakes the next one, which becomes the current pair when it starts.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class DeleteOldHornCheck : public Component {
  TS_COMPONENT(DeleteOldHornCheck, Component)
 public:
  Ref<GameObject> set1;    ///< used horn zone
  Ref<GameObject> check1;  ///< used check zone
  Ref<GameObject> set2;    ///< next horn zone (inactive until now)
  Ref<GameObject> check2;  ///< next check zone

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ts
