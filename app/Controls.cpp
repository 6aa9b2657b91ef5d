/*
 * Turns keys and focus changes into calls on named scene objects, each made through a short-lived
 * Runner, so a path that does not resolve in the loaded scene simply does nothing. Most keys act
 * as they go down or up, but the throttle keys only set flags, which Frame turns into slider
 * movement. The stored quality setting and the audio device are handled here too.
 */
#include "app/Controls.h"

#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/runner/Runner.h"
#include "platform/store/Prefs.h"

namespace trackside {

using namespace ts;

namespace {
std::ostringstream g_sink;

// Calls an operation if its target exists in the loaded scene; quiet otherwise.
bool Call(const std::string& path, std::vector<json> args = {}) {
  Runner r(g_sink, g_sink);
  std::string err;
  SetLogVerbose(false);
  return r.Call(path, args, err);
}

bool Read(const std::string& path, json& out) {
  Runner r(g_sink, g_sink);
  std::string err;
  return r.Read(path, out, err);
}

// The popup is looked up only when time stands still, and a failed lookup counts as not paused.
bool Paused() {
  json v;
  return Time::timeScale == 0 && Read("TrainController.instance.PausePopUp.active", v) && v == true;
}

// With camCount at 1 the dashboard slider is moved, otherwise the on-screen one. The result is
// held to 0..1, so 0.95 plus 0.1 gives 1. Without a numeric value to start from, nothing is set.
void NudgeThrottle(float delta) {
  json cam;
  bool cab = Read("TrainController.instance.camCount", cam) && cam == 1;
  std::string slider = cab ? "TrainController.instance.Dashboard_Scrollbar" : "TrainController.instance.scrollbar";
  json v;
  if (!Read(slider + ".value", v) || !v.is_number()) return;
  Call(slider + ".SetValue", {Clamp01(v.get<float>() + delta)});
}
}  // namespace

void Controls::Key(const std::string& key, bool down) {
  if (key == "w" || key == "up") throttleUp_ = down;
  if (key == "s" || key == "down") throttleDown_ = down;
  if (key == "space") Call(down ? "TrainController.instance.BrakePressed" : "TrainController.instance.BrakeReleased");
  if (key == "a" || key == "left") Call(down ? "TrainController.instance.TurnLeft" : "TrainController.instance.TurnNone");
  if (key == "d" || key == "right") Call(down ? "TrainController.instance.TurnRight" : "TrainController.instance.TurnNone");
  if (key == "h") Call(down ? "SoundManager.instance.StartHorn" : "SoundManager.instance.StopHorn");
  // Releases stop here: the keys below are toggles and act on the press alone.
  if (!down) return;
  if (key == "r") {
    json on;
    if (Read("TrainController.instance.Rev_DriveBtn.isOn", on) && on.is_boolean())
      Call("TrainController.instance.Rev_DriveBtn.SetIsOn", {!on.get<bool>()});
  }
  if (key == "l") Call("TrainController.instance.LightCheck");
  if (key == "c") Call("TrainController.instance.CameraCheck");
  if (key == "p" || key == "escape") {
    if (Paused()) Call("TrainController.instance.OnClick", {"pResume"});
    else Call("TrainController.instance.OnClick", {"PauseBtn"});
  }
}

// The rate is 0.7 of the slider per second whatever the frame rate: a 1/60 s frame moves it about
// 0.012, and full travel takes about 1.4 s.
void Controls::Frame(float dt) {
  if (throttleUp_) NudgeThrottle(0.7f * dt);
  if (throttleDown_) NudgeThrottle(-0.7f * dt);
}

void Controls::FocusLost() {
  // A phone game pauses when it goes to the background.
  World::Get().SetApplicationPaused(true);
  if (!Paused()) Call("TrainController.instance.OnClick", {"PauseBtn"});
}

// Lifts only the application pause; no pResume is sent, so the level stays paused until the player
// resumes it.
void Controls::FocusGained() { World::Get().SetApplicationPaused(false); }

void ApplySettings(render::Renderer& r) {
  // Without a stored value the quality is 2, High. Values of 0 or less give Low, 1 gives Medium
  // and anything above gives High.
  int q = Prefs::HasKey("settings.quality") ? Prefs::GetInt("settings.quality") : 2;
  r.SetQuality(q <= 0 ? render::Quality::Low : q == 1 ? render::Quality::Medium : render::Quality::High);
}

}  // namespace trackside

#include "platform/audio/AudioEngine.h"

namespace trackside {

void StartAudio(bool headless) {
  std::string err;
  if (!ts::StartAudioDevice(headless ? ts::AudioBackend::Null : ts::AudioBackend::Sdl, &err) || !err.empty())
    if (!err.empty()) ts::LogWarning("audio", err);
}

void StopAudio() { ts::StopAudioDevice(); }

}  // namespace trackside
