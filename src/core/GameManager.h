// The player profile: coins, bars and owned trains, loaded once per app run
// and written through to the store at every change. One instance survives
// every scene load; later copies remove themselves.
#pragma once

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/Engine.h"

namespace ts {

class GameManager : public Component {
  TS_COMPONENT(GameManager, Component)
 public:
  static inline Ref<GameManager> instance;
  bool isGameOver = false;
  int coin_amount = 0;
  int totalCoins = 0;
  int totalBars = 0;
  std::vector<std::string> TRAINS;
  std::string downloadNow_texture;  ///< sprite name of the promotion picture

  /// `instance`, or the first GameManager found in the loaded scenes.
  static GameManager* Instance();

  void Awake() override;
  void Start() override;

  void GetFromPrefs();
  void InializePrefs();
  void SetInitialValueToPref();
  void GetCurrentValueFromDB();
  void SetCurrentValueToDB(int index, GAME_STATE gameState);
  /// Buys train `trainID` for `Cost` coins when the total covers it; otherwise
  /// slides the garage's not-enough-coins panel in and out.
  void RequestToBuyTrain(int Cost, int trainID, GAME_STATE gameState);

  /// Adds to the coin total (saturating at the 32-bit maximum) and stores it.
  void AddCoins(int amount);
  /// Takes `amount` coins when the total covers it and stores the result; false otherwise.
  bool SpendCoins(int amount);
  /// Adds to the bar total (saturating) and stores it.
  void AddBars(int amount);
  /// a + b without wrapping: clamps at the 32-bit limits.
  static int SaturatingAdd(int a, int b);

  const std::string& allTrainIDsForTest() const { return allTrainIDs; }

 private:
  std::string BuildOwnedString() const;
  std::string allTrainIDs;
  std::vector<std::string> currentTrainIDs;
};

}  // namespace ts
