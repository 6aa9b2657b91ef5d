/*
 * Sends key events, frame steps and focus changes to KeyboardControls in a loaded Level1 scene and
 * checks what they do to the train controller, lamp, horn, pause pop-up and time scale. Keys enter
 * through Key, while a held throttle key moves its slider as Frame is given elapsed time, so
 * throttle tests must step both the controls and the world. The fixture loads a fresh scene for
 * each of its tests; the last test runs without one, to cover keys pressed when there is no train.
 */
#include "ui/KeyboardControls.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/AppStart.h"
#include "core/GameEnums.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Widgets.h"
#include "sound/SoundManager.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

class KeyboardControlsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Set before the load because this selection is global and could still hold an earlier test's
    // train.
    GameEnums::i_CurrentTrainSelected = 0;
    LoadScene("Level1");
    Frames(2);
    tc = TrainController::instance.get();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use tc and its
    // scrollbar without checking them again.
    ASSERT_TRUE(tc);
    ASSERT_TRUE(tc->scrollbar);
  }
  // No frame passes between down and up, so this suits only keys that act on the event itself;
  // throttle keys need Hold.
  void Tap(const std::string& key) {
    keys.Key(key, true);
    keys.Key(key, false);
  }
  // Holds a key for `frames` frames, feeding the throttle as the window loop does.
  void Hold(const std::string& key, int frames) {
    keys.Key(key, true);
    for (int i = 0; i < frames; ++i) {
      keys.Frame(1.0f / 60);
      Frames(1);
    }
    keys.Key(key, false);
  }
  bool PauseShown() const { return tc->PausePopUp->activeSelf(); }

  KeyboardControls keys;
  TrainController* tc = nullptr;
};

TEST_F(KeyboardControlsTest, ThrottleKeysMoveTheThrottleWhileHeldAndStopAtTheEnds) {
  for (const char* up : {"w", "up"}) {
    tc->scrollbar->SetValue(0.2f);
    Hold(up, 30);  // half a second
    // Thirty steps of 1/60 s make 0.5 s, hence half of kThrottleRate. Starting at 0.2 leaves room
    // to rise without reaching the upper end.
    EXPECT_NEAR(tc->scrollbar->value, 0.2f + 0.5f * KeyboardControls::kThrottleRate, 0.02f) << up;
    const float after = tc->scrollbar->value;
    keys.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(tc->scrollbar->value, after) << up << " released";
  }
  for (const char* down : {"s", "down"}) {
    tc->scrollbar->SetValue(0.6f);
    Hold(down, 30);
    EXPECT_NEAR(tc->scrollbar->value, 0.6f - 0.5f * KeyboardControls::kThrottleRate, 0.02f) << down;
  }
  // 200 frames last about 3.3 s, longer than the full travel takes, so the slider must stop at
  // exactly 1 and then 0.
  Hold("w", 200);
  EXPECT_FLOAT_EQ(tc->scrollbar->value, 1.0f);
  Hold("s", 200);
  EXPECT_FLOAT_EQ(tc->scrollbar->value, 0.0f);
  // Both held: they cancel.
  tc->scrollbar->SetValue(0.5f);
  keys.Key("w", true);
  keys.Key("s", true);
  keys.Frame(0.5f);
  EXPECT_FLOAT_EQ(tc->scrollbar->value, 0.5f);
}

TEST_F(KeyboardControlsTest, InTheCabViewTheThrottleKeysDriveTheDashboardSlider) {
  tc->scrollbar->SetValue(0.3f);
  Tap("c");
  ASSERT_EQ(tc->camCount, 1);
  Hold("w", 30);
  EXPECT_GT(tc->Dashboard_Scrollbar->value, 0.6f);
  // The main throttle follows the dashboard one, as with the on-screen slider.
  EXPECT_FLOAT_EQ(tc->scrollbar->value, tc->Dashboard_Scrollbar->value);
}

TEST_F(KeyboardControlsTest, BrakeAndSteeringActOnlyWhileHeld) {
  struct Case {
    const char* key;
    bool braking;
    // -1 is left, 1 is right and 0 is no steering.
    int turn;
  };
  for (const Case& c : {Case{"space", true, 0}, Case{"a", false, -1}, Case{"left", false, -1}, Case{"d", false, 1},
                        Case{"right", false, 1}}) {
    keys.Key(c.key, true);
    Frames(1);
    EXPECT_EQ(tc->isBraking, c.braking) << c.key;
    EXPECT_EQ(tc->turnVal, c.turn) << c.key;
    keys.Key(c.key, false);
    Frames(1);
    EXPECT_FALSE(tc->isBraking) << c.key << " released";
    EXPECT_EQ(tc->turnVal, 0) << c.key << " released";
  }
}

TEST_F(KeyboardControlsTest, GearLightCameraAndHornKeys) {
  ASSERT_TRUE(tc->Rev_DriveBtn);
  // The starting state is read, not assumed; two taps then check the toggle in both directions.
  const bool reverse = tc->Rev_DriveBtn->isOn;
  Tap("r");
  EXPECT_EQ(tc->Rev_DriveBtn->isOn, !reverse);
  Tap("r");
  EXPECT_EQ(tc->Rev_DriveBtn->isOn, reverse);

  GameObject* lamp = TrainManager::instance->Light.get();
  ASSERT_TRUE(lamp);
  const bool lit = lamp->activeSelf();
  Tap("l");
  EXPECT_EQ(lamp->activeSelf(), !lit);
  Tap("l");
  EXPECT_EQ(lamp->activeSelf(), lit);

  // The view starts at 0, so the fourth tap must wrap round to it.
  for (int mode : {1, 2, 3, 0}) {
    Tap("c");
    EXPECT_EQ(tc->camCount, mode);
  }

  AudioSource* horn = SoundManager::instance->HornSource.get();
  ASSERT_TRUE(horn);
  keys.Key("h", true);
  // Checked with no frame in between: the horn has to start and stop within the Key call.
  EXPECT_TRUE(horn->isPlaying());
  keys.Key("h", false);
  EXPECT_FALSE(horn->isPlaying());
}

TEST_F(KeyboardControlsTest, PauseKeysShowThePopUpFreezeAndResume) {
  // "p" comes straight from the window; escape is the back key and arrives with the frame.
  auto press = [&](const std::string& key) {
    if (key == "p") return Tap(key);
    Input::FeedKey(key, true);
    Input::FeedKey(key, false);
    Frames(1);
  };
  for (const char* key : {"p", "escape"}) {
    press(key);
    EXPECT_TRUE(PauseShown()) << key;
    Seconds(0.2);
    EXPECT_EQ(Time::timeScale, 0) << key;
    press(key);
    EXPECT_FALSE(PauseShown()) << key;
    EXPECT_EQ(Time::timeScale, 1) << key;
    // Waits as long as the freeze was given above, so a late freeze left over from the pause would
    // show up here.
    Seconds(0.2);
    EXPECT_EQ(Time::timeScale, 1) << key << " stays running";
  }
}

TEST_F(KeyboardControlsTest, LosingFocusPausesTheLevelAndTellsTheAdNetwork) {
  // The level's own ads start-up object hears the app's pause and passes it on.
  ASSERT_NE(World::Get().FindByPath("/LevelManager/AppStart"), nullptr);
  Frames(1);
  // Drops calls recorded during loading, so the counts below cover only the focus changes.
  ads->calls.clear();
  keys.FocusLost();
  EXPECT_TRUE(PauseShown());
  Seconds(0.1);
  Frames(1);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(ads->Count("OnApplicationPause true"), 1u);
  // A second loss while paused does not resume or re-show anything.
  keys.FocusLost();
  EXPECT_TRUE(PauseShown());
  EXPECT_EQ(Time::timeScale, 0);
  keys.FocusGained();
  EXPECT_EQ(ads->Count("OnApplicationPause false"), 1u);
  EXPECT_TRUE(PauseShown()) << "coming back leaves the player on the pause screen";
}

// A plain TEST, since the fixture would load a level. Reset clears any scene left by earlier
// tests, and the closing check confirms that no controller exists.
TEST(KeyboardControlsNoLevel, KeysOutsideADrivingSceneDoNothing) {
  World::Get().Reset();
  KeyboardControls keys;
  for (const char* k : {"w", "space", "a", "r", "l", "c", "h", "p", "escape"}) {
    keys.Key(k, true);
    keys.Key(k, false);
  }
  keys.Frame(1);
  keys.FocusLost();
  keys.FocusGained();
  EXPECT_FALSE(TrainController::instance);
}

}  // namespace
}  // namespace ts::test
