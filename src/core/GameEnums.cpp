/*
 * Registers the GameEnums statics with the reflection system under their C++ names. Each entry
 * passes the variable's address, so it refers to the one shared variable and not to a copy. The
 * list is kept by hand: a static added to or renamed in the struct needs the same change here.
 */
#include "core/GameEnums.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ReflectionBuilder.h"

using ts::GameEnums;

TS_STATICS(GameEnums) {
  c.Static("TotalCoins", &GameEnums::TotalCoins);
  c.Static("TrainSelected", &GameEnums::TrainSelected);
  c.Static("LevelSelected", &GameEnums::LevelSelected);
  c.Static("TotalBar", &GameEnums::TotalBar);
  c.Static("TotalLevelUnlocked", &GameEnums::TotalLevelUnlocked);
  c.Static("Train1", &GameEnums::Train1);
  c.Static("Train2", &GameEnums::Train2);
  c.Static("Train3", &GameEnums::Train3);
  c.Static("Train4", &GameEnums::Train4);
  c.Static("Train5", &GameEnums::Train5);
  c.Static("Train6", &GameEnums::Train6);
  c.Static("Train7", &GameEnums::Train7);
  c.Static("Train8", &GameEnums::Train8);
  c.Static("Train9", &GameEnums::Train9);
  // The registered name and the preference key differ here: the variable holds
  // "UnloackedLevelsCount", and that text is what addresses the store.
  c.Static("sTotalUnlockedLevels", &GameEnums::sTotalUnlockedLevels);
  c.Static("PageCount_Upgrade", &GameEnums::PageCount_Upgrade);
  c.Static("RewardCount", &GameEnums::RewardCount);
  c.Static("RewardDay", &GameEnums::RewardDay);
  c.Static("ClaimDone", &GameEnums::ClaimDone);
  c.Static("SpinDone", &GameEnums::SpinDone);
  // These strings are keys too; a count itself would be stored under the key, not in the variable.
  c.Static("Train1_video_count", &GameEnums::Train1_video_count);
  c.Static("Train2_video_count", &GameEnums::Train2_video_count);
  c.Static("Train3_video_count", &GameEnums::Train3_video_count);
  c.Static("Train4_video_count", &GameEnums::Train4_video_count);
  c.Static("Train5_video_count", &GameEnums::Train5_video_count);
  c.Static("Train6_video_count", &GameEnums::Train6_video_count);
  c.Static("Train7_video_count", &GameEnums::Train7_video_count);
  c.Static("Train8_video_count", &GameEnums::Train8_video_count);
  c.Static("Train9_video_count", &GameEnums::Train9_video_count);
  c.Static("isSubscribed", &GameEnums::isSubscribed);
  c.Static("minigameCount", &GameEnums::minigameCount);
  // From here on the entries are run-time values and no longer preference keys, so writing one
  // changes game state directly.
  c.Static("sSceneToBeLoaded", &GameEnums::sSceneToBeLoaded);
  c.Static("iCurrentLevel", &GameEnums::iCurrentLevel);
  c.Static("iTotalLevels", &GameEnums::iTotalLevels);
  c.Static("iTotalTrainsAvalaiable", &GameEnums::iTotalTrainsAvalaiable);
  c.Static("i_CurrentTrainSelected", &GameEnums::i_CurrentTrainSelected);
  c.Static("iMenuEnableIndex", &GameEnums::iMenuEnableIndex);
}
