// The loading screen's bar: its fill follows the travelling train picture, so
// the bar is empty when the picture sets off and full when it arrives.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class LoadingBar : public Component {
  TS_COMPONENT(LoadingBar, Component)
 public:
  Ref<GameObject> train;  ///< the picture that travels along the bar
  Ref<Image> fill;        ///< filled horizontally, 0..1
  float to = 362;         ///< the picture's local x on arrival

  void Awake() override;
  void LateUpdate() override;
  /// The share of the way the picture has come, 0..1.
  float Progress() const;

 private:
  float from_ = 0;
};

}  // namespace ts
