/*
 * Steps the render scale down or up as a running average of frame times leaves the band between
 * two limits.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>

namespace ts::render {

float RenderScaleGovernor::Update(float frameMs) {
  // Written as a negation so NaN is rejected too; it would stay in the average for good.
  if (!(frameMs > 0) || frameMs > 250) return scale_;
  averageMs_ = averageMs_ > 0 ? averageMs_ * 0.95f + frameMs * 0.05f : frameMs;
  // Ignored gaps do not count towards the wait.
  if (++sinceStep_ < kSettleFrames) return scale_;
  if (averageMs_ > kSlowMs && scale_ > kMin) {
    scale_ = std::max(kMin, scale_ - kStep);
    sinceStep_ = 0;
  } else if (averageMs_ < kQuickMs && scale_ < 1) {
    scale_ = std::min(1.0f, scale_ + kStep);
    sinceStep_ = 0;
  }
  return scale_;
}

void RenderScaleGovernor::Reset() { *this = RenderScaleGovernor{}; }

}  // namespace ts::render
