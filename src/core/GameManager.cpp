/*
 * Keeps the player's coins, bars and owned trains in memory and mirrors them in Prefs. Awake
 * settles which instance survives, then Start loads the profile through GetFromPrefs. After that
 * the methods that add, spend or buy change the member first and store it at once, so there is no
 * separate save step. Ownership is a list of "1" and "0" entries in TRAINS, stored as one string
 * joined with '#'.
 */
#include "core/GameManager.h"

#include <climits>

#include "menus/TrainSelectionHandler.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"

namespace ts {

TS_REFLECT(GameManager) {
  c.Static("instance", &GameManager::instance);
  c.Field("isGameOver", &GameManager::isGameOver);
  c.Field("coin_amount", &GameManager::coin_amount);
  c.Field("totalCoins", &GameManager::totalCoins);
  c.Field("totalBars", &GameManager::totalBars);
  c.Field("TRAINS", &GameManager::TRAINS);
  c.Field("downloadNow_texture", &GameManager::downloadNow_texture);
  c.Method("GetFromPrefs", &GameManager::GetFromPrefs);
  c.Method("InializePrefs", &GameManager::InializePrefs);
  c.Method("SetInitialValueToPref", &GameManager::SetInitialValueToPref);
  c.Method("GetCurrentValueFromDB", &GameManager::GetCurrentValueFromDB);
  c.Method("SetCurrentValueToDB", &GameManager::SetCurrentValueToDB);
  c.Method("RequestToBuyTrain", &GameManager::RequestToBuyTrain);
  c.Method("AddCoins", &GameManager::AddCoins);
}

GameManager* GameManager::Instance() {
  // The search result is kept, so this can set the instance before that object's own Awake has
  // run.
  if (!instance) instance = World::Get().FindObjectOfType<GameManager>(true);
  return instance.get();
}

void GameManager::Awake() {
  // The second test matters when Instance() found this very object before its Awake: without it
  // the object would destroy itself.
  if (instance && instance.get() != this) {
    World::Get().Destroy(&gameObject());
    return;
  }
  World::Get().DontDestroyOnLoad(&gameObject());
  instance = this;
}

void GameManager::Start() {
  // A copy that lost in Awake must not load the profile or write first-run values.
  if (instance.get() != this) return;
  GetFromPrefs();
}

void GameManager::GetFromPrefs() {
  // Has to come first: it creates the coin entry on a new profile, which is read further down.
  InializePrefs();
  if (Prefs::HasKey("TRAINS")) GetCurrentValueFromDB();
  else SetInitialValueToPref();
  totalCoins = Prefs::GetInt(GameEnums::TotalCoins);
  totalBars = Prefs::GetInt(GameEnums::TotalBar);
  // Our own addition: the app starts on the train last chosen in the garage,
  // as long as it is still the player's.
  const int chosen = Prefs::GetInt(TrainSelectionHandler::kChosenTrainKey, -1);
  // The fallback -1 and train 0 are both skipped, as the global already starts at 0. With TRAINS
  // holding 1, 0, 1, a stored 2 is taken over and a stored 1 is ignored.
  if (chosen > 0 && static_cast<size_t>(chosen) < TRAINS.size() && TRAINS[static_cast<size_t>(chosen)] == "1")
    GameEnums::i_CurrentTrainSelected = chosen;
}

void GameManager::InializePrefs() {
  // Tests for the key and not the amount, so a player who has spent down to 0 does not get the
  // 1000 coins again.
  if (!Prefs::HasKey(GameEnums::TotalCoins)) {
    Prefs::SetInt(GameEnums::TotalCoins, 1000);
    Prefs::SetInt(GameEnums::Train1, 1);
  }
  totalCoins = Prefs::GetInt(GameEnums::TotalCoins);
}

// Joins the entries and drops the trailing separator: 1, 0, 0 becomes "1#0#0#" and then "1#0#0". A
// separator left at the end would come back as an extra empty entry when the string is split.
std::string GameManager::BuildOwnedString() const {
  std::string s;
  for (const auto& t : TRAINS) s += t + "#";
  while (!s.empty() && s.back() == '#') s.pop_back();
  return s;
}

// Appends without clearing, so TRAINS has to be empty on entry for the list to have nine entries.
void GameManager::SetInitialValueToPref() {
  TRAINS.push_back("1");
  for (int i = 0; i < 8; ++i) TRAINS.push_back("0");
  allTrainIDs = BuildOwnedString();
  Prefs::SetString("TRAINS", allTrainIDs);
}

void GameManager::GetCurrentValueFromDB() {
  TRAINS.clear();
  if (!Prefs::HasKey("TRAINS")) return;
  allTrainIDs = Prefs::GetString("TRAINS");
  currentTrainIDs.clear();
  size_t start = 0;
  // Splits at each '#'. For "1#0#1" the pieces start at 0, 2 and 4, and the last one is added
  // before the loop ends. An empty string gives one empty entry, which does not count as owned.
  for (;;) {
    size_t p = allTrainIDs.find('#', start);
    currentTrainIDs.push_back(allTrainIDs.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  for (const auto& id : currentTrainIDs) TRAINS.push_back(id);
}

void GameManager::SetCurrentValueToDB(int index, GAME_STATE gameState) {
  if (gameState != GAME_STATE::TRAIN_SELECTION) return;
  if (index < 0 || static_cast<size_t>(index) >= TRAINS.size()) {
    // A stored list shorter than the garage: never write past its end.
    LogError("profile", "train index " + std::to_string(index) + " is outside the owned-train list of " +
                            std::to_string(TRAINS.size()));
    return;
  }
  TRAINS[static_cast<size_t>(index)] = "1";
  allTrainIDs = BuildOwnedString();
  Prefs::SetString("TRAINS", allTrainIDs);
  // A loaded garage redraws its owned / not-owned indicators at once.
  if (Ref<TrainSelectionHandler> garage = TrainSelectionHandler::Instance()) garage->ResetData();
}

void GameManager::RequestToBuyTrain(int Cost, int trainID, GAME_STATE gameState) {
  if (totalCoins >= Cost) {
    // A negative price from the scene adds coins: never past the 32-bit limit.
    long long left = static_cast<long long>(totalCoins) - Cost;
    // Only the upper limit needs a check, since the total covers the cost and the result cannot
    // fall below 0.
    totalCoins = left > INT_MAX ? INT_MAX : static_cast<int>(left);
    Prefs::SetInt(GameEnums::TotalCoins, totalCoins);
    SetCurrentValueToDB(trainID, gameState);
    LogInfo("garage", "Train buy Successful");
    return;
  }
  LogInfo("garage", "Sorry you dont have enough coins");
  Ref<TrainSelectionHandler> garage = TrainSelectionHandler::Instance();
  if (!garage || !garage->NEC) {
    LogWarning("garage", "not enough coins for train " + std::to_string(trainID) + ", and no garage panel to say so");
    return;
  }
  // Slides in to its shown height, rests 0.2 s, slides out of view.
  GameObject* panel = garage->NEC.get();
  TweenOptions in;
  in.delay = 0.2f;
  in.easing = "isInOutExpo";
  Tweens::Get().MoveY(panel, 95, 1, false, in);
  TweenOptions out = in;
  // Both delays count from this call: the slide in ends at 0.2 + 1 = 1.2 s and the slide out
  // starts at 1.4 s, which gives the 0.2 s rest.
  out.delay = 1.4f;
  Tweens::Get().MoveY(panel, 1300, 1, false, out);
}

int GameManager::SaturatingAdd(int a, int b) {
  // The sum is formed in 64 bits because int overflow is undefined: 2147483600 + 100 gives
  // 2147483700, which is then cut to 2147483647.
  long long s = static_cast<long long>(a) + b;
  if (s > INT_MAX) return INT_MAX;
  if (s < INT_MIN) return INT_MIN;
  return static_cast<int>(s);
}

void GameManager::AddCoins(int amount) {
  totalCoins = SaturatingAdd(totalCoins, amount);
  Prefs::SetInt(GameEnums::TotalCoins, totalCoins);
}

bool GameManager::SpendCoins(int amount) {
  // An exact match is enough: 500 out of 500 leaves 0. On refusal neither the total nor the store
  // changes.
  if (totalCoins < amount) return false;
  totalCoins -= amount;
  Prefs::SetInt(GameEnums::TotalCoins, totalCoins);
  return true;
}

void GameManager::AddBars(int amount) {
  totalBars = SaturatingAdd(totalBars, amount);
  Prefs::SetInt(GameEnums::TotalBar, totalBars);
}

}  // namespace ts
