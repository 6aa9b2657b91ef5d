#include "app/Devices.h"

#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/store/Prefs.h"

namespace trackside {

using namespace ts;

void ApplySettings(render::Renderer& r) {
  int q = Prefs::HasKey("settings.quality") ? Prefs::GetInt("settings.quality") : 2;
  r.SetQuality(q <= 0 ? render::Quality::Low : q == 1 ? render::Quality::Medium : render::Quality::High);
  // Below High the 3D view is drawn at three quarters of the screen and stretched:
  // a phone's screen is dense enough not to show it, and it pays for the fill.
  r.SetRenderScale(q >= 2 ? 1.0f : 0.75f);
}

void StartAudio(bool headless) {
  // Without a sound card the game still runs, silently (the device start says so once).
  StartAudioDevice(headless ? AudioBackend::Null : AudioBackend::Sdl, nullptr);
}

void StopAudio() { StopAudioDevice(); }

}  // namespace trackside
