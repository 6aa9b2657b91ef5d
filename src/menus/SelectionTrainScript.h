// A showroom train in the garage: its front-view camera point (which can be
// put back where it started) and the point on its engine a camera looks at.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class SelectionTrainScript : public Component {
  TS_COMPONENT(SelectionTrainScript, Component)
 public:
  Vec3 _startPos;
  Ref<GameObject> TrainFrontViewCameraPos;
  Ref<GameObject> TrainEngineTarget;

  void Awake() override;
  void ResetToOriginalPos();
  void setParent(Ref<GameObject> _parent);
};

}  // namespace ts
