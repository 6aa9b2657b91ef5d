// The driving level's referee: counts the time allowance down, declares the
// level complete or failed, fills and shows the result pop-ups, pays the
// completion reward, requests interstitials, and picks the engine sound by
// speed band.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class LevelManager : public Component {
  TS_COMPONENT(LevelManager, Component)
 public:
  static inline Ref<LevelManager> instance;
  int LevelNumber = 0;
  int LevelTime = 150;  ///< time allowance, seconds
  int start_time = 0;   ///< whole seconds of game time at start
  Ref<GameObject> CameraEffect;
  int temp_time = 0;  ///< remaining whole seconds
  static inline float currentTime = -60;

  void Start() override;
  void Update() override;
  void OnLevelComplete();
  void OnLevelFail();
  void UpdateSound();
  void ShowAds();
  void ShowAdsMulti();

 private:
  void ScheduleAds();
  static void SetDistance(const Ref<Text>& label, float units);

  int min = 0, sec = 0;
  bool isFast = false, isSlow = false, isIdle = false;
  float Adtimer = 60;
  std::string timeText_;  // reused every frame
};

}  // namespace ts
