/*
 * Checks the driver controls: which train is woken, the camera modes, throttle and dashboard,
 * gear, light, needle, brake and steering buttons, pausing, and the buttons that leave the level.
 * Some tests press the real widgets, which also proves the bindings stored in the scene, while
 * others call the controls directly. Values that are copied or shown during an update are read
 * after one or more frames. Frames last a sixtieth of a second, so delays are tested by counting
 * frames on both sides of them.
 */
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"

namespace ts::test {
namespace {

using ControlsTest = DrivingTest;

TEST_F(ControlsTest, StartWakesTheChosenTrainBeforeTheCameraRig) {
  // Train 1 is chosen because 0 could also pass if the selection were ignored.
  Boot("", 1);
  EXPECT_FALSE(Obj("/Trains/T0")->activeSelf());
  EXPECT_TRUE(Obj("/Trains/T1")->activeSelf());
  EXPECT_EQ(tm->gameObject().Path(), "/Trains/T1/Loco");
  Orbit* rig = Orbit::instance.get();
  ASSERT_TRUE(rig);
  EXPECT_TRUE(rig->enabled());
  // The rig found the anchors of the train that was woken first.
  EXPECT_EQ(rig->player.get(), Obj("/Trains/T1/Loco/CamPos"));
  EXPECT_FALSE(tc->isPanicBrakes);
  EXPECT_EQ(tc->camCount, 0);
}

TEST_F(ControlsTest, AnUnknownTrainIndexDrivesTheFirstTrainAndSaysSo) {
  // The capture has to exist before Boot, since the message is written while the level starts.
  LogCapture logs;
  Boot("", 7);
  EXPECT_TRUE(Obj("/Trains/T0")->activeSelf());
  EXPECT_TRUE(logs.Contains("no train 7"));
  EXPECT_EQ(tm->gameObject().Path(), "/Trains/T0/Loco");
}

TEST_F(ControlsTest, CameraButtonCyclesFourModesWithTheDashboardInTheCabView) {
  Boot();
  auto* dash = At<Slider>("/GameController/Dashboard/DashThrottle");
  // The throttle is set before the first press, so there is a value other than zero for the
  // dashboard to pick up.
  tc->scrollbar->SetValue(0.4f);
  struct Step {
    int mode;
    bool dashboard;
  };
  // The fifth press enters the cab view again, which shows that the cycle returns from mode 0 to
  // mode 1.
  const Step steps[] = {{1, true}, {2, false}, {3, false}, {0, false}, {1, true}};
  for (const Step& s : steps) {
    tc->CameraCheck();
    EXPECT_EQ(tc->camCount, s.mode);
    EXPECT_EQ(tc->Dashboard->activeSelf(), s.dashboard) << "mode " << s.mode;
    EXPECT_EQ(tc->GameUI->activeSelf(), !s.dashboard) << "mode " << s.mode;
  }
  // Entering the cab view starts the dashboard slider at the throttle's value.
  EXPECT_FLOAT_EQ(dash->value, 0.4f);
  // A mode outside 0 to 3 falls back to 0 on the next press.
  tc->camCount = 7;
  tc->CameraCheck();
  EXPECT_EQ(tc->camCount, 0);
}

TEST_F(ControlsTest, TheDashboardSliderOverridesTheMainThrottleOnlyWhileShown) {
  Boot();
  auto* dash = At<Slider>("/GameController/Dashboard/DashThrottle");
  tc->CameraCheck();  // cab view
  dash->SetValue(0.7f);
  Frames(1);
  EXPECT_FLOAT_EQ(tc->scrollbar->value, 0.7f);
  // While the dashboard is shown its slider wins each frame, so this 0.2 is replaced by 0.7.
  tc->scrollbar->SetValue(0.2f);
  Frames(1);
  EXPECT_FLOAT_EQ(tc->scrollbar->value, 0.7f);
  // Three presses lead from mode 1 through 2 and 3 to 0, where the main throttle keeps its own
  // value again.
  for (int i = 0; i < 3; ++i) tc->CameraCheck();  // back to the chase view
  tc->scrollbar->SetValue(0.2f);
  Frames(1);
  EXPECT_FLOAT_EQ(tc->scrollbar->value, 0.2f);
}

TEST_F(ControlsTest, ReverseHoldsWhileEitherGearToggleIsOn) {
  Boot();
  auto* main = At<Toggle>("/GameController/GameUI/RevDriveBtn");
  auto* dash = At<Toggle>("/GameController/Dashboard/DashRevDriveBtn");
  struct Case {
    bool main, dash, reverse;
  };
  // The toggles keep their state from case to case. One goes on, then the other, then the first
  // goes off, and reverse has to last until both are off.
  const Case cases[] = {{true, false, true}, {true, true, true}, {false, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    // The toggles call ToggleGear through their scene bindings.
    main->SetIsOn(c.main);
    dash->SetIsOn(c.dash);
    SCOPED_TRACE(testing::Message() << "main " << c.main << " dash " << c.dash);
    EXPECT_EQ(tm->isReverse, c.reverse);
    EXPECT_EQ(tm->RevCam->activeSelf(), c.reverse);
    // The face offers the other gear.
    EXPECT_EQ(main->GetComponent<Image>()->sprite, c.reverse ? tc->Drive_sprite : tc->Reverse_sprite);
    EXPECT_EQ(dash->GetComponent<Image>()->sprite,
              c.reverse ? tc->Drive_sprite_dashboard : tc->Reverse_sprite_dashboard);
  }
  // Without this the face checks above would prove nothing, as they would also pass with one
  // sprite used for both gears.
  EXPECT_NE(tc->Drive_sprite, tc->Reverse_sprite);
}

TEST_F(ControlsTest, TheHeadLightAlternatesStartingWithOn) {
  Boot();
  // The light has to be off at first, or the sequence below would be shifted by one.
  ASSERT_FALSE(tm->Light->activeSelf());
  const bool shown[] = {true, false, true, false};
  for (bool expected : shown) {
    tc->LightCheck();
    EXPECT_EQ(tm->Light->activeSelf(), expected);
  }
}

TEST_F(ControlsTest, TheNeedleTurnsOneDegreePerSpeedUnitFrom180UpToTheDialsEnd) {
  Boot();
  struct Case {
    float wheel;
    int speed;
    float angle;
  };
  // Past the dial's end (180) the needle rests on its stop rather than running into the label.
  const Case cases[] = {{0, 0, 180}, {30.5f, 150, 30}, {12, 60, 120}, {36.2f, 180, 0}, {40.5f, 200, 0}};
  // The angle is 180 minus the speed. A wheel speed of 30.5 counts as 30, gives speed 150 and
  // leaves 30 degrees. Speed 200 would give -20 and is held at 0.
  for (const Case& c : cases) {
    SetWheelSpeed(c.wheel);
    Frames(3);  // the speed comes after the frame updates, the needle at a later physics step
    EXPECT_EQ(tm->speed, c.speed);
    EXPECT_NEAR(tc->speedNeedle->transform().localEulerAngles().z, c.angle, 1e-3) << "speed " << c.speed;
  }
}

TEST_F(ControlsTest, TheCoinLabelFollowsTheProfile) {
  Boot();
  EXPECT_EQ(tc->TotalCoins->text, "TotalCoins:1000");
  gm->AddCoins(250);
  // The label is refreshed by a frame and not by the change of coins itself.
  Frames(1);
  EXPECT_EQ(tc->TotalCoins->text, "TotalCoins:1250");
}

TEST_F(ControlsTest, BrakeAndSteeringButtonsRecordTheRequest) {
  Boot();
  auto* brake = At<Button>("/GameController/GameUI/BrakeBtn");
  auto* left = At<Button>("/GameController/GameUI/LeftBtn");
  auto* right = At<Button>("/GameController/GameUI/RightBtn");
  // The button is pressed through its widget. The brake sound starts with the press and stops with
  // the release, so each is counted once.
  brake->Press();
  EXPECT_TRUE(tc->isBraking);
  EXPECT_EQ(sm->BrakeSource->playCount, 1);
  EXPECT_TRUE(sm->BrakeSource->isPlaying());
  brake->Release(true);
  EXPECT_FALSE(tc->isBraking);
  EXPECT_EQ(sm->BrakeSource->stopCount, 1);
  EXPECT_FALSE(sm->BrakeSource->isPlaying());
  left->Press();
  EXPECT_EQ(tc->turnVal, -1);
  // Letting go of a steering button centres the steering again.
  left->Release(true);
  EXPECT_EQ(tc->turnVal, 0);
  right->Press();
  EXPECT_EQ(tc->turnVal, 1);
}

TEST_F(ControlsTest, PauseFreezesATenthOfASecondLaterAndResumeUnfreezes) {
  Boot();
  tc->OnClick("PauseBtn");
  EXPECT_TRUE(tc->PausePopUp->activeSelf());
  Frames(3);  // 0.05 s
  EXPECT_EQ(Time::timeScale, 1);
  // Seven frames make about 0.117 seconds, just past the delay.
  Frames(4);
  EXPECT_EQ(Time::timeScale, 0);
  tc->OnClick("pResume");
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(tc->PausePopUp->activeSelf());
}

TEST_F(ControlsTest, ResumingBeforeTheFreezeCancelsIt) {
  Boot();
  tc->OnClick("PauseBtn");
  // Two frames are about 0.033 seconds, so the freeze is still pending when the level is resumed.
  // The thirty frames that follow would show a freeze that had not been cancelled.
  Frames(2);
  tc->OnClick("pResume");
  Frames(30);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(tc->PausePopUp->activeSelf());
}

TEST_F(ControlsTest, SceneButtonsLeaveThroughTheLoadingScreen) {
  struct Case {
    const char* button;
    const char* target;
  };
  // The two retry buttons name the scene that is running, which in these tests is called
  // ts_test_scene.
  const Case cases[] = {{"pRestart", "ts_test_scene"}, {"pHome", "Menu"},   {"Retry", "ts_test_scene"},
                        {"LC_Home", "Menu"},           {"LF_Home", "Menu"}, {"Next", "TrainSelection"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Boot();
    tc->OnClick("PauseBtn");
    // Seven frames outlast the pause delay, so each button is tried from a frozen game and has to
    // set time running again.
    Frames(7);
    ASSERT_EQ(Time::timeScale, 0);
    tc->OnClick(c.button);
    Frames(1);
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, c.target);
    EXPECT_EQ(World::Get().sceneName(), "Loading");
    // The loading screen runs on game time.
    EXPECT_EQ(Time::timeScale, 1);
    Frames(1);  // let the loading scene settle before the next load
  }
}

TEST_F(ControlsTest, SoundButtonAndUnknownNamesDoNothing) {
  Boot();
  // Names must match exactly: a different case or a trailing space is enough for a button to be
  // ignored.
  for (const char* name : {"pSound", "PAUSEBTN", "", "Next "}) {
    tc->OnClick(name);
    // Ten frames are longer than the pause delay, so a freeze started by mistake would be seen.
    Frames(10);
    EXPECT_EQ(Time::timeScale, 1) << name;
    EXPECT_FALSE(tc->PausePopUp->activeSelf()) << name;
    EXPECT_EQ(World::Get().sceneName(), "ts_test_scene") << name;
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Menu") << name;
  }
}

TEST_F(ControlsTest, RaceHomeButtonLoadsTheMenuDirectlyHalfASecondLater) {
  Boot();
  // Time is frozen first, because the delayed load could not come due on game time if the button
  // left the game paused.
  Time::timeScale = 0;
  tc->MultiHomeBtn();
  EXPECT_EQ(Time::timeScale, 1);
  // 25 frames are about 0.42 seconds and the 10 that follow bring it to about 0.58, so the load
  // falls between the two checks.
  Frames(25);
  EXPECT_EQ(World::Get().sceneName(), "ts_test_scene");
  Frames(10);
  EXPECT_EQ(World::Get().sceneName(), "Menu");
}

TEST_F(ControlsTest, TheRaceVariantWakesNoTrainAndStartsTheRigTenSecondsIn) {
  // The scene text has to be edited before loading, so Boot cannot be used and the selection is
  // set by hand.
  GameEnums::i_CurrentTrainSelected = 0;
  std::string scene = DrivingScene();
  // The race scene sets the controls' own flag.
  scene.replace(scene.find("\".:TrainController.trains\""), 0, "\".:TrainController.IsMulti\": true, ");
  LoadText(scene);
  LogCapture quiet;
  Frames(1);
  TrainController* c = TrainController::instance.get();
  ASSERT_TRUE(c && c->IsMulti);
  EXPECT_FALSE(Obj("/Trains/T0")->activeSelf());
  GameObject* cam = World::Get().Find("Main Camera");
  ASSERT_TRUE(cam);
  EXPECT_FALSE(cam->GetComponent<Orbit>()->enabled());
  // The flag is raised by hand so that the check at the end can show that the delayed start clears
  // it.
  c->isPanicBrakes = true;
  Seconds(10.1);
  EXPECT_TRUE(cam->GetComponent<Orbit>()->enabled());
  EXPECT_FALSE(c->isPanicBrakes);
}

}  // namespace
}  // namespace ts::test
