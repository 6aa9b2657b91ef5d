// Keyboard shortcuts for the driving controls, and the pause when the window
// loses focus. Keys do what the on-screen controls do, through the same
// operations, so a desktop player and a phone player drive the same game.
#pragma once

#include <string>

namespace ts {

class KeyboardControls {
 public:
  /// Key names as the window reports them ("w", "up", "space", "escape"...).
  /// Scenes without the driving controls ignore every key.
  void Key(const std::string& key, bool down);
  /// Held throttle keys move the throttle a little every frame.
  void Frame(float dt);
  /// Going to the background: every component hears OnApplicationPause(true)
  /// and a level in progress pauses.
  void FocusLost();
  void FocusGained();

  /// Throttle travel per second of a held key (0..1 is the whole slider).
  static constexpr float kThrottleRate = 0.7f;

 private:
  bool throttleUp_ = false, throttleDown_ = false;
};

}  // namespace ts
