/*
 * Settles a finished board when its result panel starts, then sends the player on according to the
 * name of the button pressed. The complete panel reads the level manager and the in-game timer,
 * and the failed panel only the level manager, so these must still exist when a panel starts. What
 * has to outlast the scene goes to Prefs: score, unlocked count, stars and the next board's
 * number. The button handlers write that number before they load a scene, because the scene name
 * can depend on it.
 */
#include "minigame/ResultScreens.h"

#include "core/GameManager.h"
#include "menus/MenuManager.h"
#include "minigame/InGameManager.h"
#include "minigame/PaperTrainRules.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"

namespace ts {

TS_REFLECT(LevelCompleteScript) {
  c.Field("LCBoard", &LevelCompleteScript::LCBoard);
  c.Field("LCTitle", &LevelCompleteScript::LCTitle);
  c.Field("NextBtn", &LevelCompleteScript::NextBtn);
  c.Field("MgBtn", &LevelCompleteScript::MgBtn);
  c.Field("HomeBtn", &LevelCompleteScript::HomeBtn);
  c.Field("Star1", &LevelCompleteScript::Star1);
  c.Field("Star2", &LevelCompleteScript::Star2);
  c.Field("Star3", &LevelCompleteScript::Star3);
  c.Field("TimerLbl", &LevelCompleteScript::TimerLbl);
  c.Field("TrainsLbl", &LevelCompleteScript::TrainsLbl);
  c.Field("LevelBonusLbl", &LevelCompleteScript::LevelBonusLbl);
  c.Field("TimerTxt", &LevelCompleteScript::TimerTxt);
  c.Field("TrainsTxt", &LevelCompleteScript::TrainsTxt);
  c.Field("LevelBonusTxt", &LevelCompleteScript::LevelBonusTxt);
  c.Field("LevelTime", &LevelCompleteScript::LevelTime);
  c.Field("LevelBonus", &LevelCompleteScript::LevelBonus);
  c.Static("TotalStars", &LevelCompleteScript::TotalStars);
  c.Method("OnButtonClick", &LevelCompleteScript::OnButtonClick);
  c.Method("ShowAd", &LevelCompleteScript::ShowAd);
}

// With L = 30, a time of 29.9 gives 3 stars, 30 up to just under 35 gives 2, and 35 or more gives
// 1.
int LevelCompleteScript::Stars(float t, float L) {
  if (t < L) return 3;
  if (t >= L + 5) return 1;
  return 2;
}

void LevelCompleteScript::Start() {
  Time::timeScale = 1;
  Star1->SetActive(false);
  Star2->SetActive(false);
  Star3->SetActive(false);
  const LevelManagerPaperTrain& referee = *LevelManagerPaperTrain::instance;
  const int n = referee.current_level;
  const int r = referee.Train_reached_count;
  // Rises by one at most, and only while the count has not passed this board: finishing board 3
  // with 3 unlocked makes it 4, and replaying board 2 after that changes nothing.
  if (Prefs::GetInt("LevelsUnlocked") <= n) Prefs::SetInt("LevelsUnlocked", Prefs::GetInt("LevelsUnlocked") + 1);
  const float t = InGameManager::instance->timecount;
  // A board past the table's end is a scene fault: no star time means the slowest rating.
  const float L = n >= 1 && static_cast<size_t>(n) <= LevelTime.size() ? LevelTime[static_cast<size_t>(n - 1)] : 0;
  const std::string starsKey = "LevelStars" + std::to_string(n);
  Prefs::SetInt(starsKey, Stars(t, L));
  TimerTxt->text = InGameManager::FormatTime(t);
  TrainsTxt->text = std::to_string(r);
  // Four trains with the default LevelBonus pay 100 + 4 * 10 = 140, added to both the saved score
  // and the coins.
  const int bonus = LevelBonus + r * 10;
  LevelBonusTxt->text = std::to_string(bonus);
  Prefs::SetInt("TotalScore", Prefs::GetInt("TotalScore") + bonus);
  // In memory only: the garage saves the total when it next shows.
  GameManager::instance->totalCoins = GameManager::SaturatingAdd(GameManager::instance->totalCoins, bonus);
  const int stars = Prefs::GetInt(starsKey);
  Star1->SetActive(stars >= 1);
  Star2->SetActive(stars >= 2);
  Star3->SetActive(stars >= 3);
}

void LevelCompleteScript::OnButtonClick(std::string BtnName) {
  const int n = LevelManagerPaperTrain::instance->current_level;
  if (BtnName == "Next") {
    // Board 10 wraps round to board 1 and leaves TotalOpen untouched.
    if (n == 10) {
      Prefs::SetInt("minigame", 1);
    } else {
      Prefs::SetInt("minigame", n + 1);
      // With TotalOpen at 4, going on from board 4 makes it 5, while going on from board 2 leaves
      // it at 4.
      if (Prefs::GetInt("TotalOpen") < Prefs::GetInt("minigame"))
        Prefs::SetInt("TotalOpen", Prefs::GetInt("TotalOpen") + 1);
    }
    // Uses the number saved above, so after board 3 this loads "Level4_PaperTrain".
    World::Get().LoadScene("Level" + std::to_string(Prefs::GetInt("minigame")) + "_PaperTrain");
  } else if (BtnName == "Home") {
    // Picks the next board by the same rule as Next, but does not raise TotalOpen.
    Prefs::SetInt("minigame", n == 10 ? 1 : n + 1);
    MenuManager::isMiniGame = true;
    World::Get().LoadScene("TrainSelection");
  }
}

TS_REFLECT(LevelFailScript) {
  c.Field("LFBoard", &LevelFailScript::LFBoard);
  c.Field("LFTitle", &LevelFailScript::LFTitle);
  c.Field("LfTitle1", &LevelFailScript::LfTitle1);
  c.Field("RetryBtn", &LevelFailScript::RetryBtn);
  c.Field("MgBtn", &LevelFailScript::MgBtn);
  c.Field("HomeBtn", &LevelFailScript::HomeBtn);
  c.Method("OnButtonClick", &LevelFailScript::OnButtonClick);
}

void LevelFailScript::Start() {
  Time::timeScale = 1;
  const int r = LevelManagerPaperTrain::instance->Train_reached_count;
  // Three trains add 30; there is no fixed bonus here, and coins, stars and unlocked boards stay
  // as they were.
  Prefs::SetInt("TotalScore", Prefs::GetInt("TotalScore") + r * 10);
}

void LevelFailScript::OnButtonClick(std::string BtnName) {
  // Loading the current scene by its own name starts the same board over.
  if (BtnName == "Retry") World::Get().LoadScene(World::Get().sceneName());
  else if (BtnName == "Home") World::Get().LoadScene("Menu");
}

}  // namespace ts
