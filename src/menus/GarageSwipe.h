// Swiping the showroom changes the train: a finger that goes down on the 3D
// view (not on a button or a pop-up) and travels mostly sideways steps to the
// neighbour, as the arrows do but at once. Left brings the next train, right
// the one before. While the look-around drag is allowed the finger belongs to
// the camera instead.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class TrainSelectionHandler;

class GarageSwipe : public Component {
  TS_COMPONENT(GarageSwipe, Component)
 public:
  Ref<TrainSelectionHandler> garage;
  float minTravel = 0.06f;  ///< share of the screen's width a swipe must cover
  float sideways = 1.5f;    ///< how much more sideways than up or down it must go
  /// How far the showroom follows the finger: world units for a drag across half the screen.
  float follow = 4;

  void Update() override;

 private:
  int finger_ = 0;
  bool tracking_ = false;
  Vec2 start_;
};

}  // namespace ts
