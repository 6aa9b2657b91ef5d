#include "menus/GarageSwipe.h"
#include "platform/engine/ReflectionBuilder.h"

#include <algorithm>
#include <cmath>

#include "menus/TrainSelectionCamera.h"
#include "menus/TrainSelectionHandler.h"
#include "platform/widgets/Widgets.h"

namespace ts {

TS_REFLECT(GarageSwipe) {
  c.Field("garage", &GarageSwipe::garage);
  c.Field("minTravel", &GarageSwipe::minTravel);
  c.Field("sideways", &GarageSwipe::sideways);
  c.Field("follow", &GarageSwipe::follow);
}

void GarageSwipe::Update() {
  if (!garage) return;
  if (tracking_) {  // a finger that went without an end (input reset on a scene change) is forgotten
    bool present = false;
    for (int k = 0; k < Input::touchCount(); ++k) present = present || Input::GetTouch(k).fingerId == finger_;
    tracking_ = present;
    if (!tracking_) garage->dragOffset = {};
  }
  for (int k = 0; k < Input::touchCount(); ++k) {
    const Touch& t = Input::GetTouch(k);
    if (!tracking_ && t.began) {
      // Only a finger that lands on the showroom itself; buttons and pop-ups keep theirs.
      if (garage->isCamRotation || UiSystem::Get().HitTest(t.downPosition)) continue;
      tracking_ = true;
      finger_ = t.fingerId;
      start_ = t.downPosition;
    }
    if (!tracking_ || t.fingerId != finger_) continue;
    if (t.phase == TouchPhase::Canceled || garage->isCamRotation) {
      tracking_ = false;
      garage->dragOffset = {};
    } else if (t.phase == TouchPhase::Ended) {
      tracking_ = false;
      garage->dragOffset = {};
      const float dx = t.position.x - start_.x, dy = t.position.y - start_.y;
      if (std::fabs(dx) >= minTravel * static_cast<float>(Screen::width) && std::fabs(dx) >= sideways * std::fabs(dy))
        garage->Swipe(dx < 0 ? 1 : -1);
    } else if (garage->camRef) {
      // The showroom follows the finger a little (the row slides with it), so the swipe is felt before it acts.
      const float dx = t.position.x - start_.x;
      const float share = dx / (0.5f * static_cast<float>(std::max(1, Screen::width)));
      garage->dragOffset = garage->camRef->transform().right() * (-share * follow);
    }
  }
}

}  // namespace ts
