/*
 * Runs two independent timers for the race screen. In PlayerAndScoreInfo, BlackBgDelayOff raises a
 * flag, the next Update consumes it, and from there each delayed step schedules the one after it.
 * ShootingTimmer instead works out its remaining seconds from the clock every frame. Both publish
 * themselves through a static instance, so the component that registered last is the one reached
 * that way.
 */
#include "menus/RaceDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(PlayerAndScoreInfo) {
  c.Field("IgPl1Img", &PlayerAndScoreInfo::IgPl1Img);
  c.Field("IgPl2Img", &PlayerAndScoreInfo::IgPl2Img);
  c.Field("IgPl1Name", &PlayerAndScoreInfo::IgPl1Name);
  c.Field("IgPl2Name", &PlayerAndScoreInfo::IgPl2Name);
  c.Field("LevelCmplt", &PlayerAndScoreInfo::LevelCmplt);
  c.Field("LvlFail", &PlayerAndScoreInfo::LvlFail);
  c.Field("LevelCompletePopup", &PlayerAndScoreInfo::LevelCompletePopup);
  c.Field("Pl1Crown", &PlayerAndScoreInfo::Pl1Crown);
  c.Field("Pl2Crown", &PlayerAndScoreInfo::Pl2Crown);
  c.Field("Bg", &PlayerAndScoreInfo::Bg);
  c.Field("StartBg", &PlayerAndScoreInfo::StartBg);
  c.Field("AiTrainPosition", &PlayerAndScoreInfo::AiTrainPosition);
  c.Field("Pl1Img", &PlayerAndScoreInfo::Pl1Img);
  c.Field("Pl2Img", &PlayerAndScoreInfo::Pl2Img);
  c.Field("WinText", &PlayerAndScoreInfo::WinText);
  c.Field("Pl1Name", &PlayerAndScoreInfo::Pl1Name);
  c.Field("Pl2Name", &PlayerAndScoreInfo::Pl2Name);
  c.Field("Pl1PrizeText", &PlayerAndScoreInfo::Pl1PrizeText);
  c.Field("Pl2PrizeText", &PlayerAndScoreInfo::Pl2PrizeText);
  c.Field("StartText", &PlayerAndScoreInfo::StartText);
  c.Static("instance", &PlayerAndScoreInfo::instance);
  c.Field("IsStartTrue", &PlayerAndScoreInfo::IsStartTrue);
  c.Field("Train1", &PlayerAndScoreInfo::Train1);
  c.Field("Train2", &PlayerAndScoreInfo::Train2);
  c.Field("DPlayer1", &PlayerAndScoreInfo::DPlayer1);
  c.Field("DPlayer2", &PlayerAndScoreInfo::DPlayer2);
  c.Field("MainCamera", &PlayerAndScoreInfo::MainCamera);
  c.Field("RetryBtn", &PlayerAndScoreInfo::RetryBtn);
  c.Field("RetryBtn2", &PlayerAndScoreInfo::RetryBtn2);
  c.Field("YesBtn", &PlayerAndScoreInfo::YesBtn);
  c.Field("NoBtn", &PlayerAndScoreInfo::NoBtn);
  c.Field("DragForSpeed", &PlayerAndScoreInfo::DragForSpeed);
  c.Field("Waiting", &PlayerAndScoreInfo::Waiting);
  c.Field("WantToPlayAgain", &PlayerAndScoreInfo::WantToPlayAgain);
  // Invoke is given these same strings for the countdown steps and for LoadHome, so renaming a
  // step means changing both places.
  c.Method("BlackBgDelayOff", &PlayerAndScoreInfo::BlackBgDelayOff);
  c.Method("three", &PlayerAndScoreInfo::three);
  c.Method("two", &PlayerAndScoreInfo::two);
  c.Method("one", &PlayerAndScoreInfo::one);
  c.Method("zero", &PlayerAndScoreInfo::zero);
  c.Method("offdrag", &PlayerAndScoreInfo::offdrag);
  c.Method("LoadMainMenu", &PlayerAndScoreInfo::LoadMainMenu);
  c.Method("LoadHome", &PlayerAndScoreInfo::LoadHome);
  c.Method("levelcompleteoff", &PlayerAndScoreInfo::levelcompleteoff);
  c.Method("RetryBtnClicked", &PlayerAndScoreInfo::RetryBtnClicked);
  c.Method("RetryBtnClicked2", &PlayerAndScoreInfo::RetryBtnClicked2);
  c.Method("YesBtnClicked", &PlayerAndScoreInfo::YesBtnClicked);
  c.Method("NoBtnClicked", &PlayerAndScoreInfo::NoBtnClicked);
  c.Method("StartAgain", &PlayerAndScoreInfo::StartAgain);
}

// Set in Start, so BlackBgDelayOff and levelcompleteoff, which go through instance, must not be
// called before a display has started.
void PlayerAndScoreInfo::Start() { instance = this; }

// Swaps the black cover for the countdown and shows "3" at once; the first timed step is left to
// Update.
void PlayerAndScoreInfo::BlackBgDelayOff() {
  StartText->gameObject().SetActive(true);
  StartBg->SetActive(true);
  instance->Bg->SetActive(false);
  StartText->text = "3";
  IsStartTrue = true;
}

// Two calls in one frame start one countdown: the flag is consumed once.
void PlayerAndScoreInfo::Update() {
  if (!IsStartTrue) return;
  // Counted from this frame: "2" after 1 s, "1" after 2, "Go!" after 3, the countdown gone and the
  // drag hint up after 4, the hint gone after 7.
  Invoke("three", 1);
  // The play-again question and its messages are cleared here so they do not stay up during the
  // countdown.
  YesBtn->SetActive(false);
  NoBtn->SetActive(false);
  Waiting->text = "";
  WantToPlayAgain->text = "";
  // Left set, the flag would start another chain of delayed steps on every frame.
  IsStartTrue = false;
}

// Each step is named after the number that has just run out, not the one it shows: three writes
// "2", two writes "1" and one writes "Go!".
void PlayerAndScoreInfo::three() {
  StartText->text = "2";
  Invoke("two", 1);
}
void PlayerAndScoreInfo::two() {
  StartText->text = "1";
  Invoke("one", 1);
}
void PlayerAndScoreInfo::one() {
  StartText->text = "Go!";
  Invoke("zero", 1);
}
void PlayerAndScoreInfo::zero() {
  StartText->gameObject().SetActive(false);
  StartBg->SetActive(false);
  DragForSpeed->SetActive(true);
  Invoke("offdrag", 3);
}
void PlayerAndScoreInfo::offdrag() { DragForSpeed->SetActive(false); }

// Waits one second before the scene change, which LoadHome makes.
void PlayerAndScoreInfo::LoadMainMenu() { Invoke("LoadHome", 1); }
// Opens the same scene as the main menu's race entry.
void PlayerAndScoreInfo::LoadHome() { World::Get().LoadScene("SelfTestingPhoton"); }
// Acts on the registered display's pop-up, which need not belong to the component that received
// the call.
void PlayerAndScoreInfo::levelcompleteoff() { instance->LevelCompletePopup->SetActive(false); }

void PlayerAndScoreInfo::RetryBtnClicked() { (void)GameManager::instance->totalCoins; }
void PlayerAndScoreInfo::RetryBtnClicked2() { (void)GameManager::instance->totalCoins; }
void PlayerAndScoreInfo::YesBtnClicked() { (void)GameManager::instance->totalCoins; }
void PlayerAndScoreInfo::NoBtnClicked() {}
void PlayerAndScoreInfo::StartAgain() {}

TS_REFLECT(ShootingTimmer) {
  c.Field("count", &ShootingTimmer::count);
  c.Field("time", &ShootingTimmer::time);
  c.Field("tempTime", &ShootingTimmer::tempTime);
  c.Field("PrintTime", &ShootingTimmer::PrintTime);
  c.Field("Filling", &ShootingTimmer::Filling);
  c.Static("instance", &ShootingTimmer::instance);
  c.Field("timmer", &ShootingTimmer::timmer);
  c.Method("temp", &ShootingTimmer::temp);
}

void ShootingTimmer::Start() { temp(); }
// Enabling the timer again restarts it from the full count, since the time spent disabled would
// otherwise be counted as elapsed.
void ShootingTimmer::OnEnable() { temp(); }

// Takes the present moment as the new zero point and makes this timer the shared instance.
void ShootingTimmer::temp() {
  tempTime = static_cast<float>(Time::time);
  instance = this;
}

void ShootingTimmer::Update() {
  // Cut to whole seconds so the number drops once a second. With count 10, started at 20.0 and now
  // at 23.7, elapsed is 3, time is 7 and the bar gets 0.21.
  float elapsed = std::trunc(static_cast<float>(Time::time) - tempTime);
  // Nothing stops the count at zero: 12 s into a count of 10, time is -2 and the text shows it.
  // The second cut matters only for a fractional count.
  time = static_cast<int>(std::trunc(count - elapsed));
  std::string shown = std::to_string(time);  // short: stays in the string's own buffer
  // The text is assigned only when the number changes, not on every frame.
  if (PrintTime->text != shown) PrintTime->text = shown;
  // Below zero the bar simply stays empty.
  Filling->fillAmount = std::max(0.0f, static_cast<float>(time) * 0.03f);
}

}  // namespace ts
