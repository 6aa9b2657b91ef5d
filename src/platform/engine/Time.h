// Game time. All values in seconds. Time scale 0 stops game time, frame
// time, physics steps and every game-time delay; real time keeps running.
#pragma once

#include <cstdint>

namespace ts {

struct Time {
  static inline double time = 0;              ///< game time since start
  static inline float deltaTime = 0;          ///< game seconds of this frame (0 while paused)
  static inline float smoothDeltaTime = 0;    ///< deltaTime smoothed over recent frames
  static inline float unscaledDeltaTime = 0;  ///< real seconds of this frame
  static inline double realtimeSinceStartup = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;  ///< physics step, game seconds
  static inline double fixedTime = 0;          ///< game time of the current/last physics step
  static inline bool inFixedStep = false;
  static inline uint64_t frameCount = 0;
  /// Physics steps run so far (a step counter tests use to say "within one step").
  static inline uint64_t fixedStepCount = 0;
  static void Reset() {
    time = 0;
    deltaTime = smoothDeltaTime = unscaledDeltaTime = 0;
    realtimeSinceStartup = 0;
    timeScale = 1;
    fixedTime = 0;
    inFixedStep = false;
    frameCount = 0;
    fixedStepCount = 0;
  }
};

/// Screen size in pixels (the window, or 1280x720 headless).
struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static inline int sleepTimeout = -1;  ///< device screen-sleep time-out; -1 "system setting", 0 never sleep
  static constexpr int kNeverSleep = 0;  ///< the sleepTimeout that keeps the screen on
};

}  // namespace ts
