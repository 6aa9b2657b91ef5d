// The board's HUD: real-time timer without pauses, trains counter, level
// label, pause (button and back key), boost; owns the pause, complete and
// failed panels. PauseScreenScript handles the pause panel's buttons.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class InGameManager : public Component {
  TS_COMPONENT(InGameManager, Component)
 public:
  static inline Ref<InGameManager> instance;
  Ref<GameObject> Pause;
  Ref<GameObject> LevelComplete;
  Ref<GameObject> LevelFail;
  float timecount = 0;  ///< seconds played, pauses excluded
  float Starttime = 0;  ///< real time at start
  float PauseedTime = 0;
  float PauseTimeCount = 0;  ///< seconds spent paused
  bool isLevelComplete = false;
  static inline bool isGamePaused = false;
  Ref<Text> TimerTxt;
  Ref<Text> TrainsTxt;
  Ref<Text> LevelCounterTxt;
  Ref<GameObject> Help1, Help2, Help3, HelpArrow, Help4, HelpArrow1;

  void Start() override;
  void Update() override;
  void DisplayLevelNumber();
  void OnButtonClick(std::string BtnName);
  /// Shows or hides the board's tutorial pictures (boards 1 and 3 have some).
  void SetTutorialPictures(bool shown);
  /// "{0:00}:{1:00}" of whole minutes (0..59) and seconds.
  static std::string FormatTime(float seconds);

 private:
  void DoPause(float now);
  void DoResume();
};

class PauseScreenScript : public Component {
  TS_COMPONENT(PauseScreenScript, Component)
 public:
  void OnButtonClick(std::string BtnName);
};

}  // namespace ts
