// The driver's controls: throttle, brake, steering, gear, head-light, camera
// button, pause and the result pop-ups' buttons; the speed needle and the
// coin label. It only records what the driver asks for; the train body,
// junctions, cameras and the level referee act on it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class TrainController : public Component {
  TS_COMPONENT(TrainController, Component)
 public:
  Ref<Slider> scrollbar;            ///< the throttle (0..1) the train body reads
  Ref<Slider> Dashboard_Scrollbar;  ///< the throttle drawn on the cab dashboard
  static inline Ref<TrainController> instance;
  bool isBraking = false;
  bool isPanicBrakes = false;  ///< emergency braking after an overspeed zone, for the rest of the level
  int turnVal = 0;             ///< steering: -1 left, 0 none, +1 right
  Ref<GameObject> PausePopUp;
  Ref<GameObject> LC_PopUp;
  Ref<GameObject> LF_PopUp;
  Ref<Text> Speed_text;
  Ref<Text> Time_text;
  bool IsMulti = false;  ///< the head-to-head race variant of the level
  Ref<Text> LC_Distance;
  Ref<Text> LC_Score;
  Ref<Text> LC_TotalScore;
  Ref<Text> LF_Distance;
  Ref<Text> LF_Score;
  Ref<Text> LF_TotalScore;
  std::vector<Ref<GameObject>> trains;  ///< one train body per train index
  Ref<Toggle> Rev_DriveBtn;             ///< on means reverse
  Ref<Toggle> Rev_DriveDashboardBtn;
  std::string Reverse_sprite;  ///< sprite names of the gear buttons' faces
  std::string Drive_sprite;
  std::string Reverse_sprite_dashboard;
  std::string Drive_sprite_dashboard;
  Ref<Image> speedNeedle;
  Ref<Text> TotalCoins;
  int camCount = 0;  ///< 0 chase, 1 cab (dashboard), 2 side, 3 top
  Ref<GameObject> Dashboard;
  Ref<GameObject> GameUI;

  void Start() override;
  void Update() override;
  /// The train bodies that stay hidden: all but the chosen one (all in a race).
  void NeverShown(std::vector<const GameObject*>& out) const override;
  void FixedUpdate() override;

  void BrakePressed();
  void BrakeReleased();
  void TurnLeft();
  void TurnRight();
  void TurnNone();
  void ToggleGear();
  void LightCheck();
  void CameraCheck();
  /// Pause and pop-up buttons, by the button's name.
  void OnClick(std::string str);
  void MultiHomeBtn();
  void loadHome();
  void SetDelayOnPause();
  void trainOnMuti();

 private:
  void EnableCameraRig();
  /// The index of the train body to drive, or -1 when the list has no such train.
  int ChosenTrain() const;
  void ThroughLoading(const std::string& scene);
  static void ShowSprite(const Ref<Toggle>& button, const std::string& sprite);

  int count = 0;          // head-light presses, from 1
  std::string coinText_;  // reused every frame
};

}  // namespace ts
