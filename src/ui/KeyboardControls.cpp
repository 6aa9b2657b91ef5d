#include "ui/KeyboardControls.h"

#include "driving/TrainController.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"
#include "sound/SoundManager.h"

namespace ts {

namespace {

TrainController* Driving() { return TrainController::instance.get(); }

bool Paused(TrainController& tc) { return Time::timeScale == 0 && tc.PausePopUp && tc.PausePopUp->activeSelf(); }

// Keys come from the window loop, outside the frame's error net: a level with
// a broken reference must log, not take the app down.
template <typename F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) { LogError("keys", std::string(what) + ": " + e.what()); }
}

// Every key Key() acts on; built once so reading them allocates nothing per frame.
const std::string kKeys[] = {"w", "up", "s", "down", "space", "a", "left", "d", "right", "h", "r", "l", "c", "p"};

// Joins the world's systems before main, so every loop (window, runner, tests) has it.
[[maybe_unused]] const bool kInstalled = (KeyboardControls::Get(), true);

}  // namespace

KeyboardControls& KeyboardControls::Get() {
  static KeyboardControls* k = [] {
    auto* c = new KeyboardControls();  // never destroyed: the world outlives main's scope
    World::Get().AddSystem(c);
    return c;
  }();
  return *k;
}

void KeyboardControls::FrameInput(float realDt) {
  // Most frames no key changes: then there is nothing to look up.
  if (Input::AnyKeyChanged()) {
    for (const std::string& key : kKeys) {
      if (Input::GetKeyDown(key)) Key(key, true);
      if (Input::GetKeyUp(key)) Key(key, false);
    }
  }
  Frame(realDt);
}

void KeyboardControls::WorldReset() { throttleUp_ = throttleDown_ = false; }

void KeyboardControls::Key(const std::string& key, bool down) {
  if (key == "w" || key == "up") throttleUp_ = down;
  if (key == "s" || key == "down") throttleDown_ = down;
  TrainController* tc = Driving();
  if (!tc) return;
  Guarded(key.c_str(), [&] {
    if (key == "space") down ? tc->BrakePressed() : tc->BrakeReleased();
    if (key == "a" || key == "left") down ? tc->TurnLeft() : tc->TurnNone();
    if (key == "d" || key == "right") down ? tc->TurnRight() : tc->TurnNone();
    if (key == "h" && SoundManager::instance)
      down ? SoundManager::instance->StartHorn() : SoundManager::instance->StopHorn();
    if (!down) return;
    if (key == "r" && tc->Rev_DriveBtn) tc->Rev_DriveBtn->SetIsOn(!tc->Rev_DriveBtn->isOn);
    if (key == "l") tc->LightCheck();
    if (key == "c") tc->CameraCheck();
    // Escape is the back key: it reaches the level through the frame's input, where
    // a pop-up in front gets it first.
    if (key == "p") tc->OnClick(Paused(*tc) ? "pResume" : "PauseBtn");
  });
}

void KeyboardControls::Frame(float dt) {
  TrainController* tc = Driving();
  if (!tc || throttleUp_ == throttleDown_) return;
  // The cab view drives with the dashboard's slider; the main one follows it.
  Ref<Slider>& slider = tc->camCount == 1 ? tc->Dashboard_Scrollbar : tc->scrollbar;
  if (!slider) return;
  const float step = (throttleUp_ ? 1.0f : -1.0f) * kThrottleRate * dt;
  Guarded("throttle", [&] { slider->SetValue(Clamp01(slider->value + step)); });
}

void KeyboardControls::FocusLost() {
  World::Get().SetApplicationPaused(true);
  TrainController* tc = Driving();
  // Already showing (or about to freeze): a second press would re-arm the freeze.
  if (tc && !(tc->PausePopUp && tc->PausePopUp->activeSelf())) Guarded("pause", [&] { tc->OnClick("PauseBtn"); });
}

void KeyboardControls::FocusGained() { World::Get().SetApplicationPaused(false); }

}  // namespace ts
