// The board's result panels: the complete screen rates the time with one to
// three stars, pays the bonus and opens the next board; the failed screen
// scores the trains that did arrive.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class LevelCompleteScript : public Component {
  TS_COMPONENT(LevelCompleteScript, Component)
 public:
  std::vector<float> LevelTime;      ///< three-star time of each board, seconds (entry n - 1 for board n)
  int LevelBonus = 100;              ///< fixed part of the bonus
  static inline int TotalStars = 0;  ///< unused

  void Start() override;
  void OnButtonClick(std::string BtnName);
  void ShowAd() {}
  /// Stars for a time `t` against a three-star time `L`.
  static int Stars(float t, float L);

 private:
  Ref<GameObject> LCBoard, LCTitle, NextBtn, MgBtn, HomeBtn;
  Ref<GameObject> Star1, Star2, Star3;
  Ref<GameObject> TimerLbl, TrainsLbl, LevelBonusLbl;
  Ref<Text> TimerTxt, TrainsTxt, LevelBonusTxt;
};

class LevelFailScript : public Component {
  TS_COMPONENT(LevelFailScript, Component)
 public:
  void Start() override;
  void OnButtonClick(std::string BtnName);

 private:
  Ref<GameObject> LFBoard, LFTitle, LfTitle1, RetryBtn, MgBtn, HomeBtn;
};

}  // namespace ts
