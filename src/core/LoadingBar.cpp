/*
 * Turns the train picture's local x into the bar's fill, measured from where the picture stood in
 * Awake.
 */
#include "core/LoadingBar.h"
#include "platform/engine/ReflectionBuilder.h"

#include <algorithm>
#include <cmath>

namespace ts {

TS_REFLECT(LoadingBar) {
  c.Field("train", &LoadingBar::train);
  c.Field("fill", &LoadingBar::fill);
  c.Field("to", &LoadingBar::to);
}

void LoadingBar::Awake() {
  if (train) from_ = train->localPosition.x;
  LateUpdate();
}

float LoadingBar::Progress() const {
  // Start and end less than 0.001 apart would divide by almost nothing, so that counts as no
  // progress.
  if (!train || std::fabs(to - from_) < 1e-3f) return 0;
  // From -362 to 362, a picture at 0 gives 362 / 724 = 0.5.
  return std::clamp((train->localPosition.x - from_) / (to - from_), 0.0f, 1.0f);
}

void LoadingBar::LateUpdate() {
  if (fill) fill->fillAmount = Progress();
}

}  // namespace ts
