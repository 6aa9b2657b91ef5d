/*
 * Checks the train body: how throttle, gear and brakes become torque and drag, how speed and
 * distance are measured, and what happens at volumes, obstacles and the end station. The bodies
 * are kinematic, so a test writes their velocities, runs a frame where a derived value is needed,
 * and calls the contact callbacks itself. Torque is read from what a wheel has pending after a
 * single frame. Results are followed through to the pop-ups, coins, saved progress and camera rig.
 * The last tests cover a train without driver controls and the race variant.
 */
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"
#include "lineside/AITrain.h"
#include "lineside/HelpManager.h"
#include "platform/store/Prefs.h"

namespace ts::test {
namespace {

using TrainBodyTest = DrivingTest;

// Torque the wheels got during exactly one frame.
float TorqueOfOneFrame(Rigidbody& wheel, float frameSeconds = 1.0f / 60) {
  // Whatever earlier frames left behind is cleared first, so the value returned belongs to this
  // frame alone.
  wheel.ClearPending();
  Runner::Frame(frameSeconds);
  return wheel.pendingTorque().x;
}

TEST_F(TrainBodyTest, ThrottleAndGearSetBodyDragAndWheelTorque) {
  Boot();
  struct Case {
    float slider;
    bool reverse;
    float drag;
    float torque;
  };
  // Body drag is 1 minus the slider. Forward torque is 20000 times the slider, while reverse is
  // twice as strong with the opposite sign: a slider of 0.25 gives -10000.
  const Case cases[] = {{1, false, 0, 20000},
                        {1, true, 0, -40000},
                        {0.5f, false, 0.5f, 10000},
                        {0.25f, true, 0.75f, -10000},
                        {0, false, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slider " << c.slider << " reverse " << c.reverse);
    tc->scrollbar->SetValue(c.slider);
    tm->isReverse = c.reverse;
    for (int i = 0; i < 2; ++i) {
      // Every call runs a frame of its own, so the second wheel is measured one frame after the
      // first with the same controls.
      EXPECT_FLOAT_EQ(TorqueOfOneFrame(*Wheel(i)), c.torque) << "wheel " << i;
      EXPECT_FLOAT_EQ(Wheel(i)->pendingTorque().y, 0);
    }
    EXPECT_FLOAT_EQ(Body()->drag, c.drag);
  }
}

TEST_F(TrainBodyTest, TorqueIsAddedOncePerFrameWhateverTheNumberOfPhysicsSteps) {
  Boot();
  tc->scrollbar->SetValue(1);
  uint64_t steps = Time::fixedStepCount;
  // A frame of 0.05 seconds contains at least two physics steps. If torque were added in every
  // step, the sum would be 40000 or more.
  EXPECT_FLOAT_EQ(TorqueOfOneFrame(*Wheel(0), 0.05f), 20000);
  EXPECT_GE(Time::fixedStepCount - steps, 2u);
}

TEST_F(TrainBodyTest, BrakeThrowsTheThrottleBackAndBrakesTheWheelsWithRisingDrag) {
  Boot();
  auto* dash = At<Slider>("/GameController/Dashboard/DashThrottle");
  tc->scrollbar->SetValue(1);
  dash->SetValue(1);
  Frames(1);
  tc->BrakePressed();
  // The frame that sees the brake still drives with the old throttle, then throws it back.
  EXPECT_FLOAT_EQ(TorqueOfOneFrame(*Wheel(0)), 20000);
  EXPECT_FLOAT_EQ(tc->scrollbar->value, 0);
  EXPECT_FLOAT_EQ(dash->value, 0);
  // k is 0.0025, the share of the way towards a drag of 3 that the brake covers in one frame. The
  // first frame therefore gives 0.0075.
  const float k = (1.0f / 60) * 0.15f;
  EXPECT_NEAR(Wheel(0)->drag, 3 * k, 1e-6);
  EXPECT_FLOAT_EQ(TorqueOfOneFrame(*Wheel(0)), 0);
  EXPECT_FLOAT_EQ(Body()->drag, 1);
  Frames(58);  // 60 frames of brake in all
  // Closing the same share each time leaves 0.9975 to the power of 60 of the gap, about 0.861, so
  // the drag ends near 0.418.
  float expected = 3 * (1 - std::pow(1 - k, 60.0f));
  EXPECT_NEAR(Wheel(0)->drag, expected, 1e-4);
  EXPECT_NEAR(Wheel(1)->drag, expected, 1e-4);
  // Drag does not fade after the release: one frame later it is exactly zero.
  tc->BrakeReleased();
  Frames(1);
  EXPECT_EQ(Wheel(0)->drag, 0);
  EXPECT_EQ(Wheel(1)->drag, 0);
}

TEST_F(TrainBodyTest, EmergencyBrakesOnlyAddDragWhileTheBrakeIsHeld) {
  Boot();
  // The flag alone must leave the wheels free, so ten frames pass before the brake is applied.
  tc->isPanicBrakes = true;
  Frames(10);
  EXPECT_EQ(Wheel(0)->drag, 0);
  tc->isBraking = true;
  Frames(1);
  const float k = (1.0f / 60) * 0.15f;
  // The emergency part comes first and lifts the drag from 0 to 0.05. The ordinary brake then
  // closes 0.0025 of the gap to 3, giving 0.057375. The other order would give about 0.05746,
  // which the tolerance tells apart.
  float d = 10 * 2 * k;
  d = d + (3 - d) * k;
  EXPECT_NEAR(Wheel(0)->drag, d, 1e-6);
}

TEST_F(TrainBodyTest, WheelsAreCappedAt80RadiansPerSecond) {
  Boot();
  EXPECT_EQ(Wheel(0)->maxAngularVelocity, 80);
  EXPECT_EQ(Wheel(1)->maxAngularVelocity, 80);
}

TEST_F(TrainBodyTest, SpeedIsWholeUnitsPerSecondOfTheFirstWheelTimesFive) {
  Boot();
  struct Case {
    Vec3 v;
    int speed;
  };
  // The length of the velocity is cut to a whole number before it is multiplied by five, so 7.9
  // gives 35 and not 39. The direction does not matter: (3, 0, 4) has length 5 and gives 25, and
  // moving backwards counts as well.
  const Case cases[] = {
      {{0, 0, 7.9f}, 35}, {{0, 0, 0}, 0}, {{3, 0, 4}, 25}, {{0, 0, -30.99f}, 150}, {{0, 0, 0.99f}, 0}};
  for (const Case& c : cases) {
    Wheel(0)->velocity = c.v;
    Wheel(1)->velocity = {0, 0, 100};  // only the first wheel counts
    Frames(1);
    EXPECT_EQ(tm->speed, c.speed);
    EXPECT_EQ(tc->Speed_text->text, "Speed: " + std::to_string(c.speed));
  }
}

TEST_F(TrainBodyTest, DistanceIsStraightLineFromTheStartInParentSpace) {
  Boot();
  EXPECT_EQ(tm->dist, 0);
  // The offset of 3 and 4 forms a right triangle, so the straight line is 5, where adding up the
  // axes would give 7.
  tm->transform().localPosition = tm->startPos + Vec3{3, 0, 4};
  Frames(1);
  EXPECT_FLOAT_EQ(tm->dist, 5);
}

TEST_F(TrainBodyTest, OverspeedZoneArmsEmergencyBrakesOnlyAbove150) {
  Boot();
  struct Case {
    float wheel;
    int speed;
    bool panic;
  };
  // 30.9 counts as 30 and gives exactly 150, which is still allowed. Because speed moves in steps
  // of five, 155 is the next possible value.
  const Case cases[] = {{30.9f, 150, false}, {31, 155, true}};
  for (const Case& c : cases) {
    tc->isPanicBrakes = false;
    SetWheelSpeed(c.wheel);
    // The frame brings the train's speed up to date before the volume callback looks at it.
    Frames(1);
    ASSERT_EQ(tm->speed, c.speed);
    tm->OnTriggerEnter(Vol("OverspeedTrigger"));
    EXPECT_EQ(tc->isPanicBrakes, c.panic) << "speed " << c.speed;
  }
  // Once armed it stays for the level.
  SetWheelSpeed(0);
  Frames(5);
  EXPECT_TRUE(tc->isPanicBrakes);
}

class EndStationTest : public DrivingTest {
 protected:
  // No frame runs between setting the velocities and the callback, so the outcome depends on the
  // velocities given here and not on the speed worked out in the last frame.
  void Stay(float wheel, float bodyZ) {
    SetWheelSpeed(wheel);
    Body()->velocity = {0, 0, bodyZ};
    tm->OnTriggerStay(Vol("Station"));
  }
};

TEST_F(EndStationTest, OnlyANearlyStoppedTrainCompletesTheLevel) {
  struct Case {
    float wheel, bodyZ;
    bool done;
  };
  // A wheel speed of 1 still passes and 1.01 does not. The body's z velocity has to be below 0.35,
  // and it is compared with its sign, so -3 passes too.
  const Case cases[] = {{5, 5, false}, {1.01f, 0.2f, false}, {1, 0.35f, false}, {0.5f, -3, true}, {1, 0.34f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wheel " << c.wheel << " body z " << c.bodyZ);
    Boot();
    Stay(c.wheel, c.bodyZ);
    EXPECT_EQ(gm->isGameOver, c.done);
    EXPECT_EQ(tc->LC_PopUp->activeSelf(), c.done);
  }
}

TEST_F(EndStationTest, CompletesOncePaysOnceAndTurnsTheViewBehindTheTrain) {
  Boot();
  GameEnums::iCurrentLevel = 3;
  // The view is turned away first, or the reset to zero could not be seen.
  Orbit::instance->rot_offset = {0, 40, 0};
  Stay(0, 0);
  // The callback repeats while a train stands in the volume. It is called again at once and once
  // more after some frames, and neither call may pay or unlock anything further.
  Stay(0, 0);
  Frames(3);
  Stay(0, 0);
  EXPECT_EQ(gm->totalCoins, 2000);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 2000);
  EXPECT_EQ(GameEnums::iCurrentLevel, 4);
  EXPECT_EQ(Prefs::GetInt("UnloackedLevelsCount"), 4);
  EXPECT_EQ(Orbit::instance->rot_offset, Vec3{});
  EXPECT_EQ(tc->LC_Score->text, "1000");
  EXPECT_EQ(tc->LC_TotalScore->text, "2000");
}

TEST_F(EndStationTest, TheUnlockedCountOnlyEverGrowsAndLevel16WrapsToOne) {
  struct Case {
    int level, stored, nextLevel, storedAfter;
  };
  // Finishing level 3 with 9 stored keeps the 9. Level 16 leads back to 1, and the stored count is
  // left alone, be it 16 or 3.
  const Case cases[] = {{3, 2, 4, 4}, {3, 9, 4, 9}, {16, 16, 1, 16}, {16, 3, 1, 3}, {1, 0, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " stored " << c.stored);
    Boot();
    GameEnums::iCurrentLevel = c.level;
    Prefs::SetInt("UnloackedLevelsCount", c.stored);
    Stay(0, 0);
    EXPECT_EQ(GameEnums::iCurrentLevel, c.nextLevel);
    EXPECT_EQ(Prefs::GetInt("UnloackedLevelsCount"), c.storedAfter);
  }
}

TEST_F(EndStationTest, OtherVolumesAndACrashedTrainDoNotComplete) {
  Boot();
  SetWheelSpeed(0);
  tm->OnTriggerStay(Vol("Fence"));
  EXPECT_FALSE(gm->isGameOver);
  // This collision carries no contact points, so the failure must not depend on having one.
  tm->OnCollisionEnter(Collision{&Vol("Rock"), &Vol("Rock").gameObject(), nullptr, {}, {}});
  ASSERT_TRUE(gm->isGameOver);
  gm->isGameOver = false;  // even with the flag cleared, a crashed train never completes
  Stay(0, 0);
  EXPECT_FALSE(tc->LC_PopUp->activeSelf());
  EXPECT_EQ(gm->totalCoins, 1000);
}

class ObstacleTest : public DrivingTest {
 protected:
  // Builds a collision with a single contact at the given point, its normal facing along -z.
  Collision Hit(const std::string& volume, Vec3 at) {
    Collider& c = Vol(volume);
    return Collision{&c, &c.gameObject(), nullptr, {}, {ContactPoint{at, {0, 0, -1}}}};
  }
  // Only direct children of the locomotive are counted, so the effect has to be attached there to
  // be found.
  size_t Blasts() const {
    size_t n = 0;
    for (auto& ch : tm->gameObject().children()) n += ch->name == "BlastEffect" ? 1 : 0;
    return n;
  }
};

TEST_F(ObstacleTest, AnObstacleFailsTheLevelOnceAndTheTrainStopsDriving) {
  Boot();
  tc->scrollbar->SetValue(1);
  Frames(1);
  tm->OnCollisionEnter(Hit("Rock", {0, 2, 9}));
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_TRUE(tm->hit());
  EXPECT_TRUE(tc->LF_PopUp->activeSelf());
  EXPECT_EQ(tc->LF_Score->text, "0");
  EXPECT_EQ(tc->LF_TotalScore->text, "1000");
  EXPECT_TRUE(Orbit::instance->isrotateCam);
  // The coach gets the same drag as the locomotive: both bodies are listed in the train's
  // _constraints.
  EXPECT_EQ(Body()->drag, 10);
  EXPECT_EQ(At<Rigidbody>(TrainPath() + "/Coach")->drag, 10);
  ASSERT_EQ(Blasts(), 1u);
  GameObject* blast = nullptr;
  for (auto& ch : tm->gameObject().children())
    if (ch->name == "BlastEffect") blast = ch.get();
  // The effect belongs at the point of contact and not at the locomotive's origin.
  EXPECT_NEAR(Distance(blast->position(), {0, 2, 9}), 0, 1e-4);
  // No more drive torque after the end.
  EXPECT_FLOAT_EQ(TorqueOfOneFrame(*Wheel(0)), 0);
  // A second contact changes nothing.
  tc->LF_Score->text = "untouched";
  tm->OnCollisionEnter(Hit("Rock", {0, 2, 9}));
  EXPECT_EQ(Blasts(), 1u);
  EXPECT_EQ(tc->LF_Score->text, "untouched");
  EXPECT_EQ(sm->GameOverSource->oneShotCount, 1);
}

TEST_F(ObstacleTest, OtherObjectsAndTheRaceVariantDoNotFail) {
  Boot();
  tm->OnCollisionEnter(Hit("Fence", {0, 0, 0}));
  // An empty collision has no collider or object, and the callback has to accept it.
  tm->OnCollisionEnter(Collision{});
  EXPECT_FALSE(gm->isGameOver);
  // From here on the race flag is set, and neither the rock nor the station may produce a result.
  IsMultiplayerCheck::instance->IsMulti = true;
  tm->OnCollisionEnter(Hit("Rock", {0, 0, 0}));
  SetWheelSpeed(0);
  tm->OnTriggerStay(Vol("Station"));
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_FALSE(tc->LF_PopUp->activeSelf());
  EXPECT_FALSE(tc->LC_PopUp->activeSelf());
}

TEST_F(TrainBodyTest, CameraEffectPairShowsAndHidesTheEffectCameraAndLeavesTheCabView) {
  Boot();
  GameObject* fx = lm->CameraEffect.get();
  ASSERT_TRUE(fx);
  struct Case {
    int before, after;
  };
  // Only the cab view, mode 1, is left for mode 0. The other modes stay as they are while the
  // effect camera is shown.
  const Case cases[] = {{1, 0}, {0, 0}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    while (tc->camCount != c.before) tc->CameraCheck();
    tm->OnTriggerEnter(Vol("CamEffectTrigger"));
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(tc->camCount, c.after) << "from mode " << c.before;
    EXPECT_FALSE(tc->Dashboard->activeSelf());
    EXPECT_TRUE(tc->GameUI->activeSelf());
    tm->OnTriggerEnter(Vol("CamEffectTriggerOFF"));
    EXPECT_FALSE(fx->activeSelf());
  }
}

TEST_F(TrainBodyTest, PromptVolumesDoNothingInALevelWithoutPrompts) {
  Boot();
  // The count of null accesses is compared before and after, so a missing prompt has to be skipped
  // and not merely survived.
  size_t before = World::Get().nullReferenceCount();
  for (const char* v : {"BrakeTrigger", "CamTrigger", "StationTrigger", "TurnTrigger"}) tm->OnTriggerEnter(Vol(v));
  EXPECT_EQ(World::Get().nullReferenceCount(), before);
}

TEST_F(TrainBodyTest, PromptVolumesShowTheirPromptForItsTime) {
  Boot(R"({"name": "Help", "components": [{"type": "HelpManager", "brake": "/Help/Brake", "cam": "/Help/Cam",
            "turn": "/Help/Turn", "WarningText": "/Help/Warn"}],
           "children": [{"name": "Brake", "active": false}, {"name": "Cam", "active": false},
                        {"name": "Turn", "active": false}, {"name": "Warn", "active": false}]})");
  struct Case {
    const char* volume;
    const char* prompt;
    double seconds;
  };
  // The brake prompt stays for 5 seconds and the others for 4. Each is checked a tenth of a second
  // before and after its end.
  const Case cases[] = {{"BrakeTrigger", "/Help/Brake", 5},
                        {"CamTrigger", "/Help/Cam", 4},
                        {"StationTrigger", "/Help/Warn", 4},
                        {"TurnTrigger", "/Help/Turn", 4}};
  for (const Case& c : cases) {
    tm->OnTriggerEnter(Vol(c.volume));
    EXPECT_TRUE(Obj(c.prompt)->activeSelf()) << c.volume;
    Seconds(c.seconds - 0.1);
    EXPECT_TRUE(Obj(c.prompt)->activeSelf()) << c.volume;
    Seconds(0.2);
    EXPECT_FALSE(Obj(c.prompt)->activeSelf()) << c.volume;
  }
}

TEST_F(TrainBodyTest, AnAIStartVolumeReleasesItsTrain) {
  Boot(R"({"name": "AITrain", "components": [{"type": "AITrainMovement"}]},
          {"name": "AIGo", "tag": "AI_Start", "position": [3000, 0, -5000],
           "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "AIStartColliderManager", "_Train": "/AITrain:AITrainMovement"}]})");
  auto* ai = At<AITrainMovement>("/AITrain");
  ASSERT_FALSE(ai->_IsStart);
  // The volume stands for itself here: the train to release is found through the component on the
  // collider that was touched.
  tm->OnTriggerEnter(*At<Collider>("/AIGo"));
  EXPECT_TRUE(ai->_IsStart);
}

TEST_F(TrainBodyTest, ASelfRunningTrainDrivesItselfWithoutDriverControls) {
  // This scene has no driver controls, referee or camera rig, so the train has to manage without
  // any of them.
  LoadText(R"({"objects": [{"prefab": "GameManager"},
    {"name": "Dummy", "children": [
      {"name": "Loco", "components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "TrainManager", "isDummyAI": true, "wheelBody": ["/Dummy/W:Rigidbody"]}]},
      {"name": "W", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "WheelManager"}]}]}]})");
  Frames(1);
  size_t before = World::Get().nullReferenceCount();
  auto* w = At<Rigidbody>("/Dummy/W");
  // The drag of 2 is a marker. Brake code running for this train would change it.
  w->drag = 2;
  EXPECT_FLOAT_EQ(TorqueOfOneFrame(*w), 100);
  Frames(5);
  EXPECT_EQ(w->drag, 2);  // the brake is the driver's, not the dummy's
  EXPECT_EQ(World::Get().nullReferenceCount(), before);
}

TEST_F(TrainBodyTest, InTheRaceVariantTheBodyAppliesNoTorqueAndEasesTheThrottle) {
  Boot();
  // The flag is set on the controls after the start, so the chosen train is already awake and can
  // be driven in race mode.
  tc->IsMulti = true;
  tc->scrollbar->SetValue(1);
  tm->speedSlider = 0;
  EXPECT_FLOAT_EQ(TorqueOfOneFrame(*Wheel(0)), 0);
  // One frame moves the train's own slider from 0 to 0.01, although the throttle is already at 1.
  EXPECT_NEAR(tm->speedSlider, 0.01f, 1e-6);
  tc->isBraking = true;
  Frames(1);
  // Braking lowers the throttle gradually here, from 1 to 0.95 in one frame, where the normal
  // level throws it straight back to 0.
  EXPECT_NEAR(tc->scrollbar->value, 0.95f, 1e-6);
}

}  // namespace
}  // namespace ts::test
