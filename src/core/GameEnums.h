// Preference key strings and the run-time globals that carry a choice from
// one scene to the next. Globals live in memory only and return to their
// first values when the app restarts.
#pragma once

#include <string>

#include "platform/engine/Reflection.h"

namespace ts {

// Tells GameManager::SetCurrentValueToDB which kind of purchase it records; it ignores values
// other than TRAIN_SELECTION.
enum class GAME_STATE : int { TRAIN_SELECTION = 0 };
template <>
struct EnumNames<GAME_STATE> {
  // Indexed by enumerator value, so names[0] belongs to TRAIN_SELECTION. A new enumerator needs
  // its name at the matching position.
  static constexpr const char* names[] = {"TRAIN_SELECTION"};
};

// Holds static members alone, so no instance is needed. They are inline, which gives the whole
// program one copy of each.
struct GameEnums {
  // Preference keys.
  static inline std::string TotalCoins = "TotalCoins";
  static inline std::string TrainSelected = "TrainSelected";
  static inline std::string LevelSelected = "LevelSelected";
  static inline std::string TotalBar = "TotalBar";
  static inline std::string TotalLevelUnlocked = "TotalLevelUnlocked";
  // GameManager sets this key to 1 on the first run, but takes the owned trains from its separate
  // "TRAINS" string.
  static inline std::string Train1 = "Train1";
  static inline std::string Train2 = "Train2";
  static inline std::string Train3 = "Train3";
  static inline std::string Train4 = "Train4";
  static inline std::string Train5 = "Train5";
  static inline std::string Train6 = "Train6";
  static inline std::string Train7 = "Train7";
  static inline std::string Train8 = "Train8";
  static inline std::string Train9 = "Train9";
  // The spelling of the key is part of the saved data: changing it would leave values stored under
  // the old text unread.
  static inline std::string sTotalUnlockedLevels = "UnloackedLevelsCount";
  static inline std::string PageCount_Upgrade = "PageCount_Upgrade";
  static inline std::string RewardCount = "RewardCount";
  static inline std::string RewardDay = "RewardDay";
  static inline std::string ClaimDone = "ClaimDone";
  static inline std::string SpinDone = "SpinDone";
  static inline std::string Train1_video_count = "Train1_video_count";
  static inline std::string Train2_video_count = "Train2_video_count";
  static inline std::string Train3_video_count = "Train3_video_count";
  static inline std::string Train4_video_count = "Train4_video_count";
  static inline std::string Train5_video_count = "Train5_video_count";
  static inline std::string Train6_video_count = "Train6_video_count";
  static inline std::string Train7_video_count = "Train7_video_count";
  static inline std::string Train8_video_count = "Train8_video_count";
  static inline std::string Train9_video_count = "Train9_video_count";
  static inline std::string isSubscribed = "isSubscribed";
  static inline std::string minigameCount = "minigameCount";

  // Run-time globals.
  static inline std::string sSceneToBeLoaded = "Menu";
  // Starts at 1, whereas i_CurrentTrainSelected starts at 0.
  static inline int iCurrentLevel = 1;
  static inline int iTotalLevels = 16;
  // Matches the nine entries GameManager::SetInitialValueToPref writes, so a change to the number
  // of trains concerns both places.
  static inline int iTotalTrainsAvalaiable = 9;
  // Zero-based index into GameManager::TRAINS; entry 0 is the train a new profile owns.
  static inline int i_CurrentTrainSelected = 0;
  static inline int iMenuEnableIndex = 0;

  /// Back to the first values (a new app run in tests).
  static void ResetGlobals() {
    // Repeats the initialisers above and has to change with them. The preference keys are left as
    // they are.
    sSceneToBeLoaded = "Menu";
    iCurrentLevel = 1;
    iTotalLevels = 16;
    iTotalTrainsAvalaiable = 9;
    i_CurrentTrainSelected = 0;
    iMenuEnableIndex = 0;
  }
};

}  // namespace ts
