// Shows on the driving controls what they are doing: the head-light button
// lit while the lamp is on, the horn button lit while the horn sounds (as well
// as the darker face every button shows while a finger holds it).
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class ButtonStates : public Component {
  TS_COMPONENT(ButtonStates, Component)
 public:
  Ref<Image> lightFace;
  Ref<Image> hornFace;
  Ref<Image> dashHornFace;   ///< the cab dashboard's horn button
  Ref<Image> dashLightFace;  ///< the cab dashboard's head-light button
  Color onColor{0.95f, 0.72f, 0.15f, 1};
  void Start() override;
  void LateUpdate() override;

 private:
  Color lightOff_, hornOff_, dashHornOff_, dashLightOff_;
};

}  // namespace ts
