// The head-to-head race display: the start countdown, the drag-for-speed
// hint, the result panel that the coaches' race-result step fills, and a
// countdown bar. The race controller itself (opponent, networking) lives
// outside the game; without it these stay inert.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class PlayerAndScoreInfo : public Component {
  TS_COMPONENT(PlayerAndScoreInfo, Component)
 public:
  Ref<GameObject> IgPl1Img, IgPl2Img;    ///< in-race picture holders (each with an Image)
  Ref<GameObject> IgPl1Name, IgPl2Name;  ///< in-race name holders (each with a Text)
  Ref<GameObject> LevelCmplt;
  Ref<GameObject> LvlFail;
  Ref<GameObject> LevelCompletePopup;
  Ref<GameObject> Pl1Crown, Pl2Crown;
  Ref<GameObject> Bg;       ///< black cover before the start and behind the result
  Ref<GameObject> StartBg;  ///< behind the countdown
  Ref<GameObject> AiTrainPosition;
  Ref<Image> Pl1Img, Pl2Img;
  Ref<Text> WinText;
  Ref<Text> Pl1Name, Pl2Name;
  Ref<Text> Pl1PrizeText, Pl2PrizeText;
  Ref<Text> StartText;
  static inline Ref<PlayerAndScoreInfo> instance;
  bool IsStartTrue = false;  ///< set by BlackBgDelayOff; the next frame begins the countdown
  Ref<GameObject> Train1, Train2;
  Ref<GameObject> DPlayer1, DPlayer2;
  Ref<GameObject> MainCamera;
  Ref<GameObject> RetryBtn, RetryBtn2;
  Ref<GameObject> YesBtn, NoBtn;
  Ref<GameObject> DragForSpeed;
  Ref<Text> Waiting;
  Ref<Text> WantToPlayAgain;

  void Start() override;
  void Update() override;
  void BlackBgDelayOff();
  void three();
  void two();
  void one();
  void zero();
  void offdrag();
  void LoadMainMenu();
  void LoadHome();
  void levelcompleteoff();
  // Answers of the race's own buttons; the race controller acts on them.
  void RetryBtnClicked();
  void RetryBtnClicked2();
  void YesBtnClicked();
  void NoBtnClicked();
  void StartAgain();
};

/// Whole seconds left of `count`, as a number and as a fill bar.
class ShootingTimmer : public Component {
  TS_COMPONENT(ShootingTimmer, Component)
 public:
  float count = 10;
  int time = 0;
  float tempTime = 0;
  Ref<Text> PrintTime;
  Ref<Image> Filling;
  static inline Ref<ShootingTimmer> instance;
  Ref<GameObject> timmer;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void temp();
};

}  // namespace ts
