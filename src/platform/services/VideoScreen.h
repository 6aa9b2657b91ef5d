// The offline stand-in for a rewarded video: a screen over everything that
// counts down a few seconds of real time while game time stands still, with
// a close button. Built in code, so every scene has it.
#pragma once

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/services/RewardedVideo.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class VideoScreen : public Component {
  TS_COMPONENT(VideoScreen, Component)
 public:
  /// Builds the screen as a root of the current scene and starts it.
  static VideoScreen* Open(float seconds, RewardedVideoService::Done done);
  /// The screen on show, or null.
  static VideoScreen* Current();

  float seconds = 5;    ///< length, real time
  float elapsed = 0;    ///< real seconds shown so far
  Ref<Text> countdown;  ///< the big number
  Ref<Image> progress;  ///< fills as the video plays
  Ref<Text> caption;

  void Update() override;
  void OnDestroy() override;
  /// The close button: ends the video before its end (no reward).
  void CloseEarly();

 private:
  void Finish(VideoResult r);
  RewardedVideoService::Done done_;
  float savedTimeScale_ = 1;
  bool finished_ = false;
};

}  // namespace ts
