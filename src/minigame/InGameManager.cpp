/*
 * Keeps the board's clock, counters and pause. Update derives the played time from real time
 * instead of summing frames, so it does not depend on timeScale, and takes the arrivals from
 * LevelManagerPaperTrain, whose instance must be set before the first Update. The back key both
 * pauses and resumes; the pause panel's buttons go through PauseScreenScript, which reaches the
 * HUD by its static instance. The paused flag and the time scale are global, so leaving a pause
 * has to restore both.
 */
#include "minigame/InGameManager.h"

#include <cmath>
#include <cstdio>

#include "minigame/PaperTrainRules.h"
#include "minigame/PaperTrains.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"

namespace ts {

TS_REFLECT(InGameManager) {
  c.Static("instance", &InGameManager::instance);
  c.Field("Pause", &InGameManager::Pause);
  c.Field("LevelComplete", &InGameManager::LevelComplete);
  c.Field("LevelFail", &InGameManager::LevelFail);
  c.Field("timecount", &InGameManager::timecount);
  c.Field("Starttime", &InGameManager::Starttime);
  c.Field("PauseedTime", &InGameManager::PauseedTime);
  c.Field("PauseTimeCount", &InGameManager::PauseTimeCount);
  c.Field("isLevelComplete", &InGameManager::isLevelComplete);
  c.Static("isGamePaused", &InGameManager::isGamePaused);
  c.Field("TimerTxt", &InGameManager::TimerTxt);
  c.Field("TrainsTxt", &InGameManager::TrainsTxt);
  c.Field("LevelCounterTxt", &InGameManager::LevelCounterTxt);
  c.Field("Help1", &InGameManager::Help1);
  c.Field("Help2", &InGameManager::Help2);
  c.Field("Help3", &InGameManager::Help3);
  c.Field("HelpArrow", &InGameManager::HelpArrow);
  c.Field("Help4", &InGameManager::Help4);
  c.Field("HelpArrow1", &InGameManager::HelpArrow1);
  c.Method("DisplayLevelNumber", &InGameManager::DisplayLevelNumber);
  c.Method("OnButtonClick", &InGameManager::OnButtonClick);
}

namespace {
float Now() { return static_cast<float>(Time::realtimeSinceStartup); }
// Traincrash is static and AddForce::Start clears it, so the answer can turn back to false when
// another train spawns after a crash.
bool Decided(const InGameManager& hud) { return hud.isLevelComplete || AddForce::Traincrash; }
}  // namespace

std::string InGameManager::FormatTime(float seconds) {
  // Negative input shows 00:00 and fractions are cut off. Minutes wrap at 60: 3725 seconds is 62
  // minutes and 5 seconds, shown as 02:05.
  const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (whole / 60) % 60, whole % 60);
  return buf;
}

void InGameManager::Start() {
  instance = this;
  Starttime = Now();
  Invoke("DisplayLevelNumber", 1);
}

void InGameManager::DisplayLevelNumber() {
  LevelCounterTxt->text = "Level - " + std::to_string(LevelManagerPaperTrain::instance->current_level);
}

void InGameManager::SetTutorialPictures(bool shown) {
  const int level = LevelManagerPaperTrain::instance->current_level;
  // LevelManagerPaperTrain::HideTutorialPictures lists the same pictures by board, so a picture
  // added here must be added there too, or it stays up beside the result.
  if (level == 1) {
    for (Ref<GameObject>* g : {&Help1, &Help2, &HelpArrow, &Help4, &HelpArrow1}) (*g)->SetActive(shown);
  } else if (level == 3) {
    Help3->SetActive(shown);
    HelpArrow->SetActive(shown);
  }
}

void InGameManager::DoPause(float now) {
  Pause->SetActive(true);
  // Moves the start of this pause back by the time already spent paused, so u - PauseedTime in
  // Update gives the sum of all pauses. With 5 seconds paused before, a pause at 130 stores 125,
  // and at 133 the sum is 8.
  PauseedTime = now - PauseTimeCount;
  SetTutorialPictures(false);
  Time::timeScale = 0;
  isGamePaused = true;
}

void InGameManager::DoResume() {
  Time::timeScale = 1;
  isGamePaused = false;
  Pause->SetActive(false);
  SetTutorialPictures(true);
}

void InGameManager::Update() {
  const float u = Now();
  if (!Decided(*this)) {
    if (isGamePaused) PauseTimeCount = u - PauseedTime;
    else timecount = u - Starttime - PauseTimeCount;
  }
  if (!Decided(*this) && Input::backPressed()) {
    if (isGamePaused) DoResume();
    else DoPause(u);
  }
  TimerTxt->text = FormatTime(timecount);
  const LevelManagerPaperTrain& referee = *LevelManagerPaperTrain::instance;
  TrainsTxt->text = std::to_string(referee.Train_reached_count) + "/" + std::to_string(referee.total_train);
}

void InGameManager::OnButtonClick(std::string BtnName) {
  if (BtnName == "Pause") {
    DoPause(Now());
  } else if (BtnName == "BoostPressed") {
    // The count is kept in the store, and the 51st press pays the bonus; ACHV_3 is set with it so
    // that it is paid once.
    const int used = Prefs::HasKey("BOOST_USED") ? Prefs::GetInt("BOOST_USED") + 1 : 1;
    Prefs::SetInt("BOOST_USED", used);
    if (Prefs::GetInt("ACHV_3") != 1 && used > 50) {
      Prefs::SetInt("ACHV_3", 1);
      Prefs::SetInt("TotalScore", Prefs::GetInt("TotalScore") + 135);
    }
    if (!isLevelComplete && !AddForce::Traincrash) Time::timeScale = 1.5f;
  } else if (BtnName == "BoostReleased") {
    // A finger lifted off the boost while the pause panel is up must not unpause the board.
    if (!isGamePaused) Time::timeScale = 1;
  }
}

TS_REFLECT(PauseScreenScript) { c.Method("OnButtonClick", &PauseScreenScript::OnButtonClick); }

void PauseScreenScript::OnButtonClick(std::string BtnName) {
  // Takes the same steps as the private InGameManager::DoResume, so a change to one belongs in the
  // other.
  if (BtnName == "Resume") {
    Time::timeScale = 1;
    InGameManager::isGamePaused = false;
    InGameManager& hud = *InGameManager::instance;
    hud.Pause->SetActive(false);
    hud.SetTutorialPictures(true);
  } else if (BtnName == "Retry") {
    // The time scale and the flag are not tied to the scene, and InGameManager::Start resets
    // neither, so both are restored before loading.
    Time::timeScale = 1;
    InGameManager::isGamePaused = false;
    World::Get().LoadScene(World::Get().sceneName());
  } else if (BtnName == "Home") {
    Time::timeScale = 1;
    InGameManager::isGamePaused = false;
    World::Get().LoadScene("Menu");
  }
}

}  // namespace ts
