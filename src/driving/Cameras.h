// Small camera helpers of the driving levels: a special-effect camera that
// keeps looking at the train, and three buttons that each pick one camera.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace ts {

class SpecialEffectCamera : public Component {
  TS_COMPONENT(SpecialEffectCamera, Component)
 public:
  Ref<GameObject> CamPos;  ///< the train's chase anchor, found when first shown

  void Start() override;
  void Update() override;
};

class cameraswitch : public Component {
  TS_COMPONENT(cameraswitch, Component)
 public:
  std::vector<Ref<Camera>> cams;  ///< at least three

  void camMainMove();
  void camOneMove();
  void camTwoMove();

 private:
  void Pick(size_t which);
};

}  // namespace ts
