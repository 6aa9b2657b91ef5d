// Start-up of the devices under the game: the audio output and the renderer's
// stored quality setting.
#pragma once

namespace ts::render {
class Renderer;
}

namespace trackside {

/// Starts the audio device (the null device headless).
void StartAudio(bool headless);
void StopAudio();
/// Applies the stored settings (graphics quality) to the renderer.
void ApplySettings(ts::render::Renderer& r);

}  // namespace trackside
