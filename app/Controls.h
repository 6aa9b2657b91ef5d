// Keyboard shortcuts for the driving controls and the pause on focus loss.
// They call the same bindable operations as the on-screen controls, by name.
#pragma once

#include <string>

namespace ts::render {
class Renderer;
}

namespace trackside {

class Controls {
 public:
  void Key(const std::string& key, bool down);
  /// Held keys act every frame (throttle up / down).
  void Frame(float dt);
  void FocusLost();
  void FocusGained();

 private:
  bool throttleUp_ = false, throttleDown_ = false;
};

/// Starts the audio device (the null device headless).
void StartAudio(bool headless);
void StopAudio();
/// Applies the stored settings (graphics quality) to the renderer.
void ApplySettings(ts::render::Renderer& r);

}  // namespace trackside
