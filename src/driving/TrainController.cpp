/*
 * Connects the driving screen's buttons and read-outs with the train. Start activates the selected
 * body and then the camera rig. Some handlers only set state that others poll, such as turnVal for
 * the junctions and camCount for Orbit, while the gear and light handlers act on TrainManager at
 * once. OnClick receives the menu buttons by name and leaves the scene through ThroughLoading,
 * which undoes a pause first. Update and FixedUpdate keep the coin text, the scrollbar and the
 * speed needle current.
 */
#include "driving/TrainController.h"

#include <algorithm>
#include <cstdio>

#include "core/AppStart.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "driving/Orbit.h"
#include "driving/TrainManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ReflectionBuilder.h"
#include "sound/SoundManager.h"

namespace ts {

TS_REFLECT(TrainController) {
  c.Field("scrollbar", &TrainController::scrollbar);
  c.Field("Dashboard_Scrollbar", &TrainController::Dashboard_Scrollbar);
  c.Static("instance", &TrainController::instance);
  c.Field("isBraking", &TrainController::isBraking);
  c.Field("isPanicBrakes", &TrainController::isPanicBrakes);
  c.Field("turnVal", &TrainController::turnVal);
  c.Field("PausePopUp", &TrainController::PausePopUp);
  c.Field("LC_PopUp", &TrainController::LC_PopUp);
  c.Field("LF_PopUp", &TrainController::LF_PopUp);
  c.Field("Speed_text", &TrainController::Speed_text);
  c.Field("Time_text", &TrainController::Time_text);
  c.Field("IsMulti", &TrainController::IsMulti);
  c.Field("LC_Distance", &TrainController::LC_Distance);
  c.Field("LC_Score", &TrainController::LC_Score);
  c.Field("LC_TotalScore", &TrainController::LC_TotalScore);
  c.Field("LF_Distance", &TrainController::LF_Distance);
  c.Field("LF_Score", &TrainController::LF_Score);
  c.Field("LF_TotalScore", &TrainController::LF_TotalScore);
  c.Field("trains", &TrainController::trains);
  c.Field("Rev_DriveBtn", &TrainController::Rev_DriveBtn);
  c.Field("Rev_DriveDashboardBtn", &TrainController::Rev_DriveDashboardBtn);
  c.Field("Reverse_sprite", &TrainController::Reverse_sprite);
  c.Field("Drive_sprite", &TrainController::Drive_sprite);
  c.Field("Reverse_sprite_dashboard", &TrainController::Reverse_sprite_dashboard);
  c.Field("Drive_sprite_dashboard", &TrainController::Drive_sprite_dashboard);
  c.Field("speedNeedle", &TrainController::speedNeedle);
  c.Field("TotalCoins", &TrainController::TotalCoins);
  c.Field("count", &TrainController::count);
  c.Field("camCount", &TrainController::camCount);
  c.Field("Dashboard", &TrainController::Dashboard);
  c.Field("GameUI", &TrainController::GameUI);
  c.Method("BrakePressed", &TrainController::BrakePressed);
  c.Method("BrakeReleased", &TrainController::BrakeReleased);
  c.Method("TurnLeft", &TrainController::TurnLeft);
  c.Method("TurnRight", &TrainController::TurnRight);
  c.Method("TurnNone", &TrainController::TurnNone);
  c.Method("ToggleGear", &TrainController::ToggleGear);
  c.Method("LightCheck", &TrainController::LightCheck);
  c.Method("CameraCheck", &TrainController::CameraCheck);
  c.Method("OnClick", &TrainController::OnClick);
  c.Method("MultiHomeBtn", &TrainController::MultiHomeBtn);
  c.Method("loadHome", &TrainController::loadHome);
  c.Method("SetDelayOnPause", &TrainController::SetDelayOnPause);
  c.Method("trainOnMuti", &TrainController::trainOnMuti);
}

void TrainController::Start() {
  instance = this;
  if (IsMulti) {
    // The race brings its own trains.
    Invoke("trainOnMuti", 10);
    return;
  }
  int chosen = ChosenTrain();
  if (chosen < 0) {
    // A bad index would leave the level without a train; drive the first one instead.
    LogError("driving", gameObject().Path() + ": TrainController.trains has no train " +
                            std::to_string(GameEnums::i_CurrentTrainSelected) + " (" + std::to_string(trains.size()) +
                            " listed); driving train 0");
    chosen = 0;
  }
  // The chosen body goes live before the camera rig, so the rig's anchors are this train's.
  if (!trains.empty()) trains[static_cast<size_t>(chosen)]->SetActive(true);
  EnableCameraRig();
  isPanicBrakes = false;
  count = 1;
}

// Returns -1 for a negative index, one past the end, or an empty slot in the list. With three
// trains listed, a selection of 3 gives -1 and Start falls back to train 0.
int TrainController::ChosenTrain() const {
  const int chosen = GameEnums::i_CurrentTrainSelected;
  if (chosen < 0 || static_cast<size_t>(chosen) >= trains.size() || !trains[static_cast<size_t>(chosen)]) return -1;
  return chosen;
}

// Collects the listed bodies that Start will not activate: with three trains and selection 1,
// those at 0 and 2. In a race the marker -2 matches no index, so every filled slot is collected.
// It repeats the choice made in Start, so the two must change together.
void TrainController::NeverShown(std::vector<const GameObject*>& out) const {
  // Start drives the first body when the choice is not in the list.
  const int chosen = IsMulti ? -2 : std::max(ChosenTrain(), 0);
  for (size_t i = 0; i < trains.size(); ++i)
    if (trains[i] && static_cast<int>(i) != chosen) out.push_back(trains[i].get());
}

void TrainController::EnableCameraRig() {
  GameObject* cam = World::Get().Find("Main Camera");
  if (!cam) {
    LogError("driving", "no active object \"Main Camera\" with the camera rig in this scene");
    return;
  }
  Orbit* rig = cam->GetComponent<Orbit>();
  if (!rig) {
    LogError("driving", cam->Path() + " has no Orbit camera rig");
    return;
  }
  // Without the rig the level still runs; both early returns above only log and leave the camera
  // where it is.
  rig->SetEnabled(true);
}

void TrainController::Update() {
  if (!IsMultiplayerCheck::instance->IsMulti) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "TotalCoins:%d", GameManager::instance->totalCoins);
    // The text is built each frame but assigned only when it differs, so an unchanged total does
    // not touch the label.
    if (coinText_ != buf) coinText_ = buf;
    if (TotalCoins->text != coinText_) TotalCoins->text = coinText_;
  }
  // While the dashboard is up its scrollbar leads and the main one copies it. CameraCheck hands
  // the value over in the other direction when the dashboard opens.
  if (Dashboard && Dashboard->activeInHierarchy()) scrollbar->SetValue(Dashboard_Scrollbar->value);
  // The back key pauses; while a pop-up is up it has already taken the key.
  if (Input::backPressed() && PausePopUp && !PausePopUp->activeSelf()) OnClick("PauseBtn");
}

void TrainController::FixedUpdate() {
  // The needle stays as it is until a TrainManager has registered itself.
  if (!TrainManager::instance) return;
  // The dial reads 0..180: beyond it the needle rests on the end stop instead of
  // sweeping on into the dial's own label.
  const int shown = std::clamp(TrainManager::instance->speed, 0, 180);
  // The angle falls as the speed rises: 0 puts the needle at 180 degrees, 60 at 120, and 180 or
  // more at 0.
  speedNeedle->transform().SetLocalEulerAngles({0, 0, 180.0f - static_cast<float>(shown)});
}

void TrainController::BrakePressed() {
  // The flag stays set until BrakeReleased, so each press needs its release, which also stops the
  // sound.
  isBraking = true;
  SoundManager::instance->BrakeSource->Play();
}

void TrainController::BrakeReleased() {
  isBraking = false;
  SoundManager::instance->BrakeSource->Stop();
}

// turnVal holds until the next of these three calls, so letting go of a button has to end in
// TurnNone. A TurnManager matches -1 with LEFT and 1 with RIGHT.
void TrainController::TurnLeft() { turnVal = -1; }
void TrainController::TurnRight() { turnVal = 1; }
void TrainController::TurnNone() { turnVal = 0; }

// A missing button or one without an Image is skipped, so a scene may have just one of the two
// gear buttons.
void TrainController::ShowSprite(const Ref<Toggle>& button, const std::string& sprite) {
  if (!button) return;
  if (Image* face = button->GetComponent<Image>()) face->sprite = sprite;
}

void TrainController::ToggleGear() {
  // Either toggle being on means reverse, so drive comes back only when neither is on. Both faces
  // are then redrawn from this one result, which keeps the two buttons looking alike.
  bool reverse = (Rev_DriveBtn && Rev_DriveBtn->isOn) || (Rev_DriveDashboardBtn && Rev_DriveDashboardBtn->isOn);
  TrainManager& train = *TrainManager::instance;
  train.isReverse = reverse;
  // In reverse the face offers the way back to drive.
  ShowSprite(Rev_DriveBtn, reverse ? Drive_sprite : Reverse_sprite);
  ShowSprite(Rev_DriveDashboardBtn, reverse ? Drive_sprite_dashboard : Reverse_sprite_dashboard);
  if (train.RevCam) train.RevCam->SetActive(reverse);
}

void TrainController::LightCheck() {
  // The parity of the count before the press decides: from the 1 set in Start, the first press
  // switches the light on, the second off.
  int before = count;
  count = before + 1;
  TrainManager::instance->Light->SetActive(before % 2 != 0);
}

void TrainController::CameraCheck() {
  // Steps through 0, 1, 2, 3 and back to 0, the four views that Orbit switches on. Only view 1, at
  // the driver's anchor, swaps the normal controls for the dashboard.
  camCount = camCount + 1 >= 4 ? 0 : camCount + 1;
  if (camCount == 1) {
    Dashboard->SetActive(true);
    GameUI->SetActive(false);
    // Without this hand-over the next Update would copy the dashboard's old value over the main
    // scrollbar.
    Dashboard_Scrollbar->SetValue(scrollbar->value);
  } else {
    Dashboard->SetActive(false);
    GameUI->SetActive(true);
  }
}

void TrainController::ThroughLoading(const std::string& scene) {
  // The loading screen runs on game time: leaving frozen would strand the player there.
  CancelInvoke("SetDelayOnPause");
  Time::timeScale = 1;
  // The scene loaded next is always "Loading"; the real destination travels in this static, so it
  // must be set before the load.
  GameEnums::sSceneToBeLoaded = scene;
  World::Get().LoadScene("Loading");
}

void TrainController::OnClick(std::string str) {
  if (str == "PauseBtn") {
    PausePopUp->SetActive(true);
    // The pop-up opens at once while the game runs on for another 0.1 s. In that gap the pause is
    // still pending, and leaving or resuming has to cancel it.
    Invoke("SetDelayOnPause", 0.1f);
  } else if (str == "pResume") {
    // A resume inside the 0.1 s before the freeze must not freeze a game with no pop-up.
    CancelInvoke("SetDelayOnPause");
    Time::timeScale = 1;
    PausePopUp->SetActive(false);
  } else if (str == "pRestart") {
    Time::timeScale = 1;
    PausePopUp->SetActive(false);
    // The name is read while the level is still the current scene, so the loading screen is sent
    // back to the same level.
    ThroughLoading(World::Get().sceneName());
  } else if (str == "pHome") {
    Time::timeScale = 1;
    ThroughLoading("Menu");
  } else if (str == "Retry") {
    ThroughLoading(World::Get().sceneName());
  } else if (str == "LC_Home" || str == "LF_Home") {
    ThroughLoading("Menu");
  } else if (str == "Next") {
    ThroughLoading("TrainSelection");
  }
  // "pSound" and any other name: nothing.
}

void TrainController::MultiHomeBtn() {
  // Time is set running before the delayed call is queued, so a paused race does not carry its
  // freeze into the menu.
  Time::timeScale = 1;
  Invoke("loadHome", 0.5f);
}

// Goes straight to the menu, unlike the home buttons in OnClick, which pass through the loading
// scene.
void TrainController::loadHome() { World::Get().LoadScene("Menu"); }

// The delayed half of a pause, reached only through the Invoke in OnClick. Once it has run, time
// stands still until something sets timeScale back to 1.
void TrainController::SetDelayOnPause() { Time::timeScale = 0; }

// The race's late counterpart to the end of Start: it enables the rig and resets the brake flag
// and light count, but leaves the trains list alone. Until it runs, ten seconds after Start, this
// class has not switched the rig on.
void TrainController::trainOnMuti() {
  EnableCameraRig();
  isPanicBrakes = false;
  count = 1;
}

}  // namespace ts
