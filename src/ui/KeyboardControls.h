// Keyboard shortcuts for the driving controls, and the pause when the window
// loses focus. Keys do what the on-screen controls do, through the same
// operations, so a desktop player and a phone player drive the same game.
// The shared instance is an engine system fed by the frame's input, so the
// window and a runner script (`key space down`) drive through the same code.
#pragma once

#include <string>

#include "platform/engine/World.h"

namespace ts {

class KeyboardControls : public EngineSystem {
 public:
  /// The instance every frame loop feeds; it joins the world's systems on first use.
  static KeyboardControls& Get();
  /// Hands this frame's key presses and releases to Key(), then runs Frame().
  void FrameInput(float realDt) override;
  /// Held keys are forgotten with the world.
  void WorldReset() override;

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
