// The automatic render scale: from the time between frames it picks the
// fraction of the frame's size the 3D views are drawn at. Long frames take it
// down a step at a time, a run of quick ones gives it back; each step waits
// for the smoothed frame time to settle, so it does not flicker.
#pragma once

namespace ts::render {

class RenderScaleGovernor {
 public:
  static constexpr float kSlowMs = 18.0f;   ///< over this on average: a step down
  static constexpr float kQuickMs = 11.0f;  ///< under this on average: a step up
  static constexpr float kStep = 0.125f;
  static constexpr float kMin = 0.5f;
  static constexpr int kSettleFrames = 90;  ///< frames between two steps

  /// Feeds the time since the last frame, in ms; returns the scale (kMin..1).
  /// Gaps over a quarter of a second (a load, a dragged window) are ignored.
  float Update(float frameMs);
  float scale() const { return scale_; }
  void Reset();

 private:
  float scale_ = 1;
  float averageMs_ = 0;
  int sinceStep_ = 0;
};

}  // namespace ts::render
