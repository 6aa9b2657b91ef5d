/*
 * Runs the level clock and ends the level. Each Update derives the remaining seconds from game
 * time and writes them to the TrainController's label; a frame that finds none left marks the game
 * over and fails the level. Either ending shows its pop-up, schedules the advert, fills in
 * distance and scores and stops the train sound. Update dereferences the GameManager,
 * TrainController, TrainManager and SoundManager singletons, so they must exist before it runs.
 */
#include "driving/LevelManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/AppStart.h"
#include "core/GameManager.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/services/Ads.h"
#include "sound/SoundManager.h"

namespace ts {

TS_REFLECT(LevelManager) {
  c.Static("instance", &LevelManager::instance);
  c.Field("LevelNumber", &LevelManager::LevelNumber);
  c.Field("LevelTime", &LevelManager::LevelTime);
  c.Field("start_time", &LevelManager::start_time);
  c.Field("CameraEffect", &LevelManager::CameraEffect);
  c.Field("min", &LevelManager::min);
  c.Field("sec", &LevelManager::sec);
  c.Field("temp_time", &LevelManager::temp_time);
  c.Field("isFast", &LevelManager::isFast);
  c.Field("isSlow", &LevelManager::isSlow);
  c.Field("isIdle", &LevelManager::isIdle);
  c.Field("Adtimer", &LevelManager::Adtimer);
  c.Static("currentTime", &LevelManager::currentTime);
  c.Method("OnLevelComplete", &LevelManager::OnLevelComplete);
  c.Method("OnLevelFail", &LevelManager::OnLevelFail);
  c.Method("UpdateSound", &LevelManager::UpdateSound);
  c.Method("ShowAds", &LevelManager::ShowAds);
  c.Method("ShowAdsMulti", &LevelManager::ShowAdsMulti);
}

namespace {
// Game time can run far past what an int holds (a huge time scale): clamp, so
// the countdown just reaches zero.
int WholeSeconds() {
  double t = Time::time;
  // Written as a negated comparison so that a NaN also lands on the upper limit instead of
  // reaching the cast.
  if (!(t < 2147483647.0)) return 2147483647;
  return t > -2147483648.0 ? static_cast<int>(t) : -2147483647 - 1;
}
}  // namespace

void LevelManager::Start() {
  instance = this;
  temp_time = LevelTime;
  start_time = WholeSeconds();
  isIdle = true;
  isFast = false;
  isSlow = false;
  // ShowAds requests nothing itself; it can only show what this call has loaded by then.
  Ads::Get().LoadInterstitial();
}

void LevelManager::Update() {
  GameManager& gm = *GameManager::instance;
  // Tests the value left by the previous frame, so the label gets to read 00:00 before the level
  // fails. Setting isGameOver ahead of OnLevelFail makes the failure run once.
  if (temp_time <= 0) {
    if (!gm.isGameOver) {
      gm.isGameOver = true;
      OnLevelFail();
    }
  } else {
    if (!gm.isGameOver) {
      // Computed in 64 bits because the clamped clock can sit at either end of the int range. With
      // 150 s allowed, a start at 10 and a clock at 70, 90 s are left and the label reads 01:30.
      long long left = static_cast<long long>(LevelTime) + start_time - WholeSeconds();
      temp_time = static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
      min = temp_time / 60;
      sec = temp_time % 60;
    }
    // A long frame can step past zero; the clock never shows a negative time.
    char buf[32];
    std::snprintf(buf, sizeof buf, "Time %02d:%02d", std::max(min, 0), std::max(sec, 0));
    if (timeText_ != buf) timeText_ = buf;
    Text& label = *TrainController::instance->Time_text;
    if (label.text != timeText_) label.text = timeText_;
  }
  UpdateSound();
}

void LevelManager::ScheduleAds() {
  if (!IsMultiplayerCheck::instance->IsMulti) Invoke("ShowAds", 3);
  else Invoke("ShowAdsMulti", 3);
}

void LevelManager::SetDistance(const Ref<Text>& label, float units) {
  char buf[48];
  // 500 units count as one kilometre, so 1250 units read "2.50 Km".
  std::snprintf(buf, sizeof buf, "%.2f Km", static_cast<double>(units) / 500.0);
  label->text = buf;
}

void LevelManager::OnLevelComplete() {
  GameManager& gm = *GameManager::instance;
  // Paid before the total is read below, so the pop-up's total already includes the reward.
  gm.AddCoins(1000);
  TrainController& tc = *TrainController::instance;
  tc.LC_PopUp->SetActive(true);
  ScheduleAds();
  SetDistance(tc.LC_Distance, TrainManager::instance->dist);
  tc.LC_Score->text = "1000";
  tc.LC_TotalScore->text = std::to_string(gm.totalCoins);
  SoundManager::instance->TrainSoundStop();
}

void LevelManager::OnLevelFail() {
  GameManager& gm = *GameManager::instance;
  TrainController& tc = *TrainController::instance;
  tc.LF_PopUp->SetActive(true);
  ScheduleAds();
  SetDistance(tc.LF_Distance, TrainManager::instance->dist);
  tc.LF_Score->text = "0";
  tc.LF_TotalScore->text = std::to_string(gm.totalCoins);
  SoundManager::instance->TrainSoundStop();
}

void LevelManager::UpdateSound() {
  int s = TrainManager::instance->speed;
  SoundManager& sound = *SoundManager::instance;
  // Each flag means that its band's sound may still start. Entering a band clears its own flag and
  // sets the other two, so a sound is started once per entry rather than on each frame. Start sets
  // only isIdle, so the moving sounds wait until the speed has been 0 or less once.
  if (s > 64 && isFast) {
    sound.TrainFastSound();
    isFast = false;
    isSlow = true;
    isIdle = true;
  }
  if (s <= 0 && isIdle) {
    sound.playTrainidle();
    isIdle = false;
    isFast = true;
    isSlow = true;
  }
  if (s >= 1 && s <= 64 && isSlow) {
    sound.TrainSlowSound();
    isIdle = true;
    isFast = true;
    isSlow = false;
  }
}

void LevelManager::ShowAds() {
  if (Ads::Get().IsInterstitialReady()) Ads::Get().ShowInterstitial();
}

void LevelManager::ShowAdsMulti() {}

}  // namespace ts
