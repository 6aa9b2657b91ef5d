/*
 * Checks the level's referee: the countdown, the two result pop-ups with their coins, the
 * interstitial request after a result, and the engine sound for each speed band. Most tests boot
 * the level, let game time pass with Seconds or call a result handler directly, then read the
 * labels, counters and audio sources that the referee feeds. Waiting times are often chosen just
 * before and just after a limit, so both sides of it are covered. Coin totals build on the 1000
 * coins that a profile has in these tests.
 */
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"
#include "platform/store/Prefs.h"

namespace ts::test {
namespace {

class RefereeTest : public DrivingTest {
 protected:
  std::string TimeLabel() const { return tc->Time_text->text; }
};

TEST_F(RefereeTest, TheClockCountsTheAllowanceDownInMinutesAndSeconds) {
  Boot();
  EXPECT_EQ(TimeLabel(), "Time 02:30");
  Seconds(10);
  EXPECT_EQ(TimeLabel(), "Time 02:20");
  // In all 81 of the 150 seconds are gone, which leaves 69, shown as 01:09.
  Seconds(71);
  EXPECT_EQ(TimeLabel(), "Time 01:09");
  EXPECT_EQ(lm->temp_time, 69);
}

TEST_F(RefereeTest, AnotherAllowanceFromTheScene) {
  std::string scene = DrivingScene();
  // The new setting is inserted in front of an existing key, with a trailing comma to keep the
  // JSON valid. Its 75 seconds show as 01:15.
  scene.replace(scene.find("\".:LevelManager.CameraEffect\""), 0, "\".:LevelManager.LevelTime\": 75, ");
  LoadText(scene);
  Frames(1);
  // Boot was not used, so the fixture's own pointers are not set and the instance is read
  // directly.
  EXPECT_EQ(TrainController::instance->Time_text->text, "Time 01:15");
}

TEST_F(RefereeTest, PausingStopsTheClock) {
  Boot();
  Seconds(3);
  tc->OnClick("PauseBtn");
  // The freeze comes a tenth of a second after the button, so the label is read only once time has
  // really stopped.
  Seconds(0.2);
  ASSERT_EQ(Time::timeScale, 0);
  std::string shown = TimeLabel();
  int left = lm->temp_time;
  Seconds(20);
  EXPECT_EQ(TimeLabel(), shown);
  EXPECT_EQ(lm->temp_time, left);
  tc->OnClick("pResume");
  Seconds(2);
  EXPECT_EQ(lm->temp_time, left - 2);
}

TEST_F(RefereeTest, RunningOutOfTimeFailsOnceAndLeavesTheLabel) {
  Boot();
  // The allowance is changed after the start, so this also relies on the clock reading it while
  // running and not just once at boot.
  lm->LevelTime = 2;
  Seconds(1.9);
  EXPECT_FALSE(gm->isGameOver);
  Seconds(0.2);
  EXPECT_EQ(TimeLabel(), "Time 00:00");
  Frames(1);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_TRUE(tc->LF_PopUp->activeSelf());
  EXPECT_EQ(tc->LF_Score->text, "0");
  EXPECT_EQ(tc->LF_TotalScore->text, "1000");
  // More time after the failure must neither move the label nor play the sound again.
  Seconds(5);
  EXPECT_EQ(TimeLabel(), "Time 00:00");
  EXPECT_EQ(sm->GameOverSource->oneShotCount, 1);
}

// Game time beyond what an int holds (a huge time scale, a very long session)
// runs the clock out instead of overflowing it.
TEST_F(RefereeTest, GameTimeBeyondAnIntRunsTheClockOut) {
  Boot();
  // An int ends at about 2.1e9, far below this value.
  Time::time = 1e38;
  Frames(2);
  EXPECT_LE(lm->temp_time, 0);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(TimeLabel(), "Time 00:00");
}

TEST_F(RefereeTest, AfterAResultTheClockFreezesAndCannotFailTheLevel) {
  Boot();
  lm->LevelTime = 10;
  Seconds(4);
  tm->OnTriggerStay(Vol("Station"));
  ASSERT_TRUE(gm->isGameOver);
  std::string shown = TimeLabel();
  // With the 4 seconds already played this passes the allowance of 10, so a clock that was still
  // running would fail the level here.
  Seconds(10);
  EXPECT_EQ(TimeLabel(), shown);
  EXPECT_FALSE(tc->LF_PopUp->activeSelf());
  // The one sound counted here belongs to the completed level, since no failure followed.
  EXPECT_EQ(sm->GameOverSource->oneShotCount, 1);
}

TEST_F(RefereeTest, ResultPopUpsShowDistanceInKilometres) {
  struct Case {
    float dist;
    const char* shown;
  };
  // The label shows twice the distance divided by 1000, rounded to two decimals: 2603 gives 5.206
  // and reads 5.21, while 1 gives 0.002 and reads 0.00.
  const Case cases[] = {{0, "0.00 Km"}, {625, "1.25 Km"}, {2603, "5.21 Km"}, {1, "0.00 Km"}};
  for (const Case& c : cases) {
    Boot();
    tm->dist = c.dist;
    lm->OnLevelFail();
    EXPECT_EQ(tc->LF_Distance->text, c.shown);
    lm->OnLevelComplete();
    EXPECT_EQ(tc->LC_Distance->text, c.shown);
  }
}

TEST_F(RefereeTest, CompletingPaysExactly1000AndFailingPaysNothing) {
  Boot();
  // The odd amount makes the total 1234, so a label showing the reward cannot be mistaken for one
  // showing the total.
  gm->AddCoins(234);
  lm->OnLevelFail();
  EXPECT_EQ(gm->totalCoins, 1234);
  EXPECT_EQ(tc->LF_TotalScore->text, "1234");
  lm->OnLevelComplete();
  EXPECT_EQ(gm->totalCoins, 2234);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 2234);
  EXPECT_EQ(tc->LC_Score->text, "1000");
  EXPECT_EQ(tc->LC_TotalScore->text, "2234");
}

TEST_F(RefereeTest, AnInterstitialIsAskedForAtStartAndShownThreeSecondsAfterAResult) {
  Boot();
  EXPECT_EQ(ads->Count("LoadInterstitial"), 1u);
  ads->interstitialReady = true;
  lm->OnLevelComplete();
  Seconds(2.9);
  EXPECT_EQ(ads->Count("IsInterstitialReady"), 0u);
  Seconds(0.2);
  EXPECT_EQ(ads->Count("IsInterstitialReady"), 1u);
  EXPECT_EQ(ads->Count("ShowInterstitial"), 1u);
  // The second result still asks whether an ad is ready, but as none is, the count of shown ads
  // stays at one.
  ads->interstitialReady = false;
  lm->OnLevelFail();
  Seconds(3.1);
  EXPECT_EQ(ads->Count("IsInterstitialReady"), 2u);
  EXPECT_EQ(ads->Count("ShowInterstitial"), 1u);
}

TEST_F(RefereeTest, TheRaceVariantRequestsNoInterstitial) {
  Boot();
  // This flag belongs to the separate check object and is not the IsMulti flag of the train
  // controls.
  IsMultiplayerCheck::instance->IsMulti = true;
  ads->interstitialReady = true;
  lm->OnLevelComplete();
  Seconds(4);
  EXPECT_EQ(ads->Count("IsInterstitialReady"), 0u);
  EXPECT_EQ(ads->Count("ShowInterstitial"), 0u);
}

TEST_F(RefereeTest, EachSpeedBandStartsItsEngineSoundOnceOnEntry) {
  Boot();
  AudioSource* engine = sm->TrainSource.get();
  // At the start only the idle band is armed: idle plays in the first frame.
  EXPECT_EQ(engine->playCount, 1);
  EXPECT_EQ(engine->lastPlayed, "engine_idle");
  EXPECT_FLOAT_EQ(engine->pitch, 0.2f);
  struct Step {
    float wheel;
    int speed;
    const char* clip;
    float pitch;
  };
  // Each step enters a different band from the one before, so each adds exactly one play. Speed 60
  // still sounds slow and 65 is already fast. A wheel speed of 6.5 is cut to 6 and gives 30.
  const Step steps[] = {{6, 30, "engine_slow", 1},   {16, 80, "engine_fast", 1}, {6.5f, 30, "engine_slow", 1},
                        {0, 0, "engine_idle", 0.2f}, {12, 60, "engine_slow", 1}, {13, 65, "engine_fast", 1}};
  int plays = 1;
  for (const Step& s : steps) {
    SetWheelSpeed(s.wheel);
    Seconds(2);  // staying in a band does not restart its sound
    ASSERT_EQ(tm->speed, s.speed);
    EXPECT_EQ(engine->playCount, ++plays) << "speed " << s.speed;
    EXPECT_EQ(engine->lastPlayed, s.clip) << "speed " << s.speed;
    EXPECT_EQ(engine->clip, s.clip);
    EXPECT_FLOAT_EQ(engine->pitch, s.pitch);
    EXPECT_TRUE(engine->isPlaying());
  }
  SetWheelSpeed(13);
  // The wait stays in the fast band. With the 12 seconds of the steps it is also well inside the
  // 150 second allowance, so no result interferes.
  Seconds(60);
  EXPECT_EQ(engine->playCount, plays);
}

}  // namespace
}  // namespace ts::test
