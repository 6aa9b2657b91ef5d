// Stations, signals, crossings and hazards on the small driving level.
#include <gtest/gtest.h>

#include "lineside/Crossings.h"
#include "lineside/Hazards.h"
#include "lineside/HelpForWarnning.h"
#include "lineside/LinesideFixture.h"
#include "lineside/Movers.h"
#include "lineside/Signals.h"
#include "lineside/Stations.h"
#include "menus/RaceDisplay.h"

namespace ts::test {
namespace {

// --- stations ---

const char* kStation = R"({"name": "Station", "position": [0, 0, -9000],
  "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "PassangerStation", "Stoper": "/Station/Stoper", "Stop": "/Station/Stop", "Go": "/Station/Go",
     "Toll": "/Station/Toll", "PickPassangerBtn": "/PickBtn"}],
  "children": [{"name": "Stoper"}, {"name": "Stop"}, {"name": "Go", "active": false},
    {"name": "Toll", "components": [
      {"type": "MoverRotator", "enabled": false, "isRotate": true, "rotateSpeed": 9, "RotationDir": "Up"},
      {"type": "StopRotaterOfCrossing", "enabled": false}]}]},
  {"name": "Penalty", "position": [50, 0, -9000], "components": [
    {"type": "CoinMinusAtPassanger", "CollectedOrNot": "/UI/Msg", "TextBg": "/UI/MsgBg", "Check": true}]},
  {"name": "Reminder", "position": [60, 0, -9000], "components": [
    {"type": "CoinMinusAtPassanger", "CollectedOrNot": "/UI/Msg", "TextBg": "/UI/MsgBg", "Help": true}]})";

// The pick button lies at the root of the scene, because the station refers to it as /PickBtn, and
// it starts hidden. The station's own callbacks are called by hand, so a step in the platform
// happens exactly when a test calls Stay.
class StationTest : public LinesideTest {
 protected:
  void SetUp() override {
    LinesideTest::SetUp();
    BootWith(std::string(kStation) + R"(, {"name": "PickBtn", "active": false})");
    btn = Obj("/PickBtn");
    st = At<PassangerStation>("/Station");
  }
  /// One physics step of the locomotive in the platform at the given speeds.
  void Stay(float wheel, float locoZ) {
    // Both speeds are set before the callback, so the station judges the train by them. The frame
    // comes last and lets the timers and the barrier run on what the callback switched.
    SetWheelSpeed(wheel);
    Body()->velocity = {0, 0, locoZ};
    st->OnTriggerStay(Loco());
    Frames(1);
  }
  GameObject* btn = nullptr;
  PassangerStation* st = nullptr;
};

TEST_F(StationTest, RollingThroughNeverOffersTheButton) {
  // Two seconds of steps at 3 are well above both standing limits, so neither the button nor the
  // way out may appear at any point up to the end.
  for (int i = 0; i < 120; ++i) Stay(3, 3);
  EXPECT_FALSE(btn->activeSelf());
  EXPECT_TRUE(Obj("/Station/Stop")->activeSelf());
  EXPECT_FALSE(Obj("/Station/Go")->activeSelf());
  EXPECT_TRUE(Obj("/Station/Stoper")->activeSelf());
}

// Both limits must hold together. A wheel speed of 1.0 still counts as standing and 1.01 does not;
// a z speed of 0.34 does and 0.35 does not. The z speed is compared with its sign, so rolling
// backwards at -5 counts as standing while the wheels are slow.
TEST_F(StationTest, StandingThresholds) {
  struct {
    float wheel, z;
    bool standing;
  } table[] = {{0.9f, 0.3f, true}, {1.0f, 0.34f, true}, {1.01f, 0, false}, {0.5f, 0.35f, false}, {0.5f, -5, true}};
  for (auto row : table) {
    SetWheelSpeed(row.wheel);
    Body()->velocity = {0, 0, row.z};
    EXPECT_EQ(PassangerStation::TrainStanding(Loco().gameObject()), row.standing)
        << "wheel " << row.wheel << " z " << row.z;
  }
}

TEST_F(StationTest, StandingOffersTheButtonAndTappingOpensWithinOneStep) {
  Stay(0.9f, 0.3f);
  EXPECT_TRUE(btn->activeSelf());
  EXPECT_FALSE(st->YesGo);
  // The tap only records the boarding and hides the button. Stop, Go, Stoper and the barrier
  // change at the next OnTriggerStay, which is why the old state is checked before another Stay.
  st->YesGoBtn();
  EXPECT_TRUE(st->YesGo);
  EXPECT_FALSE(btn->activeSelf());
  EXPECT_TRUE(Obj("/Station/Stop")->activeSelf());  // boarded, not yet open
  Stay(0.9f, 0.3f);
  EXPECT_FALSE(Obj("/Station/Stop")->activeSelf());
  EXPECT_TRUE(Obj("/Station/Go")->activeSelf());
  EXPECT_FALSE(Obj("/Station/Stoper")->activeSelf());
  EXPECT_TRUE(Obj("/Station/Toll")->GetComponent<MoverRotator>()->enabled());
}

TEST_F(StationTest, NonEngineColliderNeverOpens) {
  // Boarding is already done and the wheels stand still, so the collider is the one condition left
  // that can keep the station closed.
  st->YesGo = true;
  SetWheelSpeed(0);
  st->OnTriggerStay(Vol("Fence"));
  EXPECT_TRUE(Obj("/Station/Stop")->activeSelf());
}

// The stopper switches the rotator off during a frame, so the check after that Stay sees it off.
// The next OnTriggerStay switches it on again, and because the stopper acts only once, nothing
// turns it off afterwards.
TEST_F(StationTest, BarrierStopsAfterTenSecondsThenTurnsForGoodWhileStanding) {
  st->YesGoBtn();
  auto* rot = Obj("/Station/Toll")->GetComponent<MoverRotator>();
  int stoppedFrames = 0;
  // A negative value means that no stop has been seen, so only the first one is recorded.
  double firstStop = -1;
  double opened = Time::time;
  // Thirty seconds of steps leave room for two more ten-second waits, which would raise the count
  // above one.
  for (int i = 0; i < 60 * 30; ++i) {
    Stay(0.5f, 0);
    if (!rot->enabled()) {
      ++stoppedFrames;
      if (firstStop < 0) firstStop = Time::time - opened;
    }
  }
  // Exactly one step without rotation, ten seconds in; from then on it turns for good.
  EXPECT_EQ(stoppedFrames, 1);
  EXPECT_NEAR(firstStop, 10, 0.1);
  EXPECT_TRUE(rot->enabled());
}

// Exactly 100 coins are enough and leave 0, while 99 stay untouched rather than going negative or
// to zero. The message is the same in both cases, so it does not tell whether coins were taken.
TEST_F(StationTest, PenaltyTakesHundredOnlyWhenCoveredAndShowsForThreeSeconds) {
  auto* pen = At<CoinMinusAtPassanger>("/Penalty");
  struct {
    int before, after;
  } table[] = {{100, 0}, {99, 99}, {250, 150}};
  for (auto row : table) {
    // The amount is written to both the manager and the stored preference, so the two checks below
    // start from the same value.
    SetCoins(row.before);
    pen->OnTriggerEnter(Loco());
    EXPECT_EQ(gm->totalCoins, row.after);
    EXPECT_EQ(Prefs::GetInt("TotalCoins"), row.after);
    EXPECT_EQ(Msg().text, "-100 Points Because You Not Collected Passanger's.");
    EXPECT_TRUE(MsgShown());
    Seconds(2.9);
    EXPECT_TRUE(MsgShown()) << row.before;
    Seconds(0.2);
    EXPECT_FALSE(MsgShown()) << row.before;
    // The text goes back to a single space, as it was loaded, not to an empty string.
    EXPECT_EQ(Msg().text, " ");
  }
}

TEST_F(StationTest, ReminderTakesNothingAndOtherCollidersDoNothing) {
  SetCoins(500);
  At<CoinMinusAtPassanger>("/Reminder")->OnTriggerEnter(Loco());
  EXPECT_EQ(Msg().text, "Collect Passanger's From Station ");
  EXPECT_EQ(gm->totalCoins, 500);
  // The reminder's message has to run out first, otherwise the last check could not tell it from
  // one shown by the penalty volume.
  Seconds(3.1);
  At<CoinMinusAtPassanger>("/Penalty")->OnTriggerEnter(Vol("Rock"));
  EXPECT_EQ(gm->totalCoins, 500);
  EXPECT_FALSE(MsgShown());
}

// --- signals ---

const char* kSignal = R"({"name": "Signal", "position": [0, 0, -9100],
  "components": [{"type": "SignalManager", "Green": "/Signal/Green", "Red": "/Signal/Red",
    "board1": "/Signal/B1", "board2": "/Signal/B2", "board3": "/Signal/B3", "board4": "/Signal/B4"}],
  "children": [{"name": "Green"}, {"name": "Red", "active": false}, {"name": "B1"}, {"name": "B2"},
    {"name": "B3", "active": false}, {"name": "B4", "active": false}]},
  {"name": "Enabler", "position": [20, 0, -9100], "components": [
    {"type": "GreenSignalEnabler", "_signal": "/Signal:SignalManager", "CrossingSignalCollider": "/Crossing"}]},
  {"name": "Crossing", "position": [40, 0, -9100], "components": [
    {"type": "SignalCrossing", "BlowHornText": "/UI/Msg", "TextBg": "/UI/MsgBg"}]})";

using SignalTest = LinesideTest;

TEST_F(SignalTest, StartsRedAndPassingRedWithFortyKeepsFortyAndShowsForThreeSeconds) {
  BootWith(kSignal);
  // The scene loads with Green active and Red hidden, so seeing the opposite here proves that the
  // signal sets its own state when it starts.
  EXPECT_TRUE(Obj("/Signal/Red")->activeSelf());
  EXPECT_FALSE(Obj("/Signal/Green")->activeSelf());
  // Forty is less than the 100 the message names, so nothing is taken, yet the message still
  // appears.
  SetCoins(40);
  At<SignalCrossing>("/Crossing")->OnTriggerEnter(Loco());
  EXPECT_EQ(gm->totalCoins, 40);
  EXPECT_EQ(Msg().text, "-100 Coins You Crossed The Signal");
  Seconds(2.9);
  EXPECT_TRUE(MsgShown());
  Seconds(0.2);
  EXPECT_FALSE(MsgShown());
  EXPECT_EQ(Msg().text, " ");
  // Each entry costs again while the volume is active.
  SetCoins(250);
  // There is no frame between the two entries and both are charged: 250 - 100 - 100 = 50.
  At<SignalCrossing>("/Crossing")->OnTriggerEnter(Loco());
  At<SignalCrossing>("/Crossing")->OnTriggerEnter(Loco());
  EXPECT_EQ(gm->totalCoins, 50);
}

// Turning green also deactivates the crossing object that holds the penalty. The boards are left
// alone outside a race.
TEST_F(SignalTest, ObstacleAtTheEnablerTurnsGreenAndRemovesThePenalty) {
  BootWith(kSignal);
  auto* en = At<GreenSignalEnabler>("/Enabler");
  en->OnTriggerEnter(Loco());  // the player's own train does not clear it
  EXPECT_TRUE(Obj("/Signal/Red")->activeSelf());
  EXPECT_TRUE(Obj("/Crossing")->activeSelf());
  en->OnTriggerEnter(Vol("Rock"));
  EXPECT_FALSE(Obj("/Signal/Red")->activeSelf());
  EXPECT_TRUE(Obj("/Signal/Green")->activeSelf());
  EXPECT_FALSE(Obj("/Crossing")->activeSelf());
  EXPECT_TRUE(Obj("/Signal/B1")->activeSelf());  // boards only swap in a race
  // A second obstacle must leave the signal green; the enabler sets the state and does not toggle
  // it.
  en->OnTriggerEnter(Vol("Rock"));
  EXPECT_TRUE(Obj("/Signal/Green")->activeSelf());
}

// The race flag is held in two places, the train controller and IsMultiplayerCheck, and the test
// sets both so that they agree. Unlike in a single run, the crossing stays active although the
// signal turns green.
TEST_F(SignalTest, InARaceTheBoardsSwapAndThePenaltyStays) {
  BootWith(kSignal);
  tc->IsMulti = true;
  IsMultiplayerCheck::instance->IsMulti = true;
  At<GreenSignalEnabler>("/Enabler")->OnTriggerEnter(Vol("Rock"));
  EXPECT_FALSE(Obj("/Signal/B1")->activeSelf());
  EXPECT_FALSE(Obj("/Signal/B2")->activeSelf());
  EXPECT_TRUE(Obj("/Signal/B3")->activeSelf());
  EXPECT_TRUE(Obj("/Signal/B4")->activeSelf());
  EXPECT_TRUE(Obj("/Signal/Green")->activeSelf());
  EXPECT_TRUE(Obj("/Crossing")->activeSelf());
}

// --- level crossings ---

std::string Arm(const std::string& name) {
  // The rotator and its stopper both start disabled, so any turning comes from the crossing that
  // enables them. Speed 9 is 90 degrees per second about z.
  return R"({"name": ")" + name + R"(", "components": [
    {"type": "MoverRotator", "enabled": false, "isRotate": true, "rotateSpeed": 9, "RotationDir": "Forward"},
    {"type": "StopRotaterOfCrossing", "enabled": false}]})";
}
// With case1 at 0 and no times given, the car never turns back once it is enabled. At speed 3 it
// stands 6 units along z after two seconds.
std::string Car(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "FrontBackMove", "enabled": false,
    "FrontBack": true, "speed": 3, "left": true, "case1": 0}]})";
}

using CrossingTest = LinesideTest;

// The first entry starts the cars and arms, and each arm's stopper ends the turning ten seconds
// later. A second entry enables the rotators again, but the stoppers have already had their one
// run, so the arms keep turning.
TEST_F(CrossingTest, TwoCarsStartArmsStopAfterTenAndReentryTurnsThemForGood) {
  BootWith(R"({"name": "LC", "position": [0, 0, -9200], "components": [{"type": "RailWayCrossingScript",
      "Car1": "/LC/C1", "Car2": "/LC/C2", "Hanger1": "/LC/A1", "Hanger2": "/LC/A2"}],
    "children": [)" +
           Car("C1") + ", " + Car("C2") + ", " + Arm("A1") + ", " + Arm("A2") + "]}");
  auto* lc = At<RailWayCrossingScript>("/LC");
  auto* a1 = Obj("/LC/A1")->GetComponent<MoverRotator>();
  auto* a2 = Obj("/LC/A2")->GetComponent<MoverRotator>();
  lc->OnTriggerEnter(Vol("Rock"));  // only the locomotive sets it off
  EXPECT_FALSE(a1->enabled());
  lc->OnTriggerEnter(Loco());
  EXPECT_TRUE(Obj("/LC/C1")->GetComponent<FrontBackMove>()->enabled());
  EXPECT_TRUE(Obj("/LC/C2")->GetComponent<FrontBackMove>()->enabled());
  Seconds(2);
  EXPECT_TRUE(a1->enabled());
  EXPECT_TRUE(a2->enabled());
  EXPECT_NEAR(Obj("/LC/C1")->localPosition.z, 6, 0.1);
  // With the two seconds before, this is 10.1 s after the entry, just past the stop.
  Seconds(8.1);
  EXPECT_FALSE(a1->enabled());
  EXPECT_FALSE(a2->enabled());
  // The angle is kept to show that the arms really rest between the stop and the second entry, and
  // not merely that the component reads as disabled.
  Vec3 still = Obj("/LC/A1")->localEulerAngles();
  Seconds(4.9);  // 15 s after the first entry
  EXPECT_NEAR(Obj("/LC/A1")->localEulerAngles().z, still.z, 1e-3);
  lc->OnTriggerEnter(Loco());
  // Twenty seconds are twice the stopper's wait, so a second stop would be noticed.
  Seconds(20);
  EXPECT_TRUE(a1->enabled());
  EXPECT_TRUE(a2->enabled());
}

// The lights load as one on and one off. Each toggle flips both in the same frame, so they never
// match, and the check in the loop holds this for every single frame.
TEST_F(CrossingTest, AlarmLightsAtHalfSecondToggleTwiceASecondInOppositePhase) {
  BootWith(R"({"name": "Prop", "position": [0, 0, -9300], "components": [
      {"type": "CollisionItemCar", "AlarmDelay": 0.5, "AlarmLights": ["/Prop/L1:MeshRenderer", "/Prop/L2:MeshRenderer"]}],
    "children": [{"name": "L1", "components": [{"type": "MeshRenderer", "mesh": "crossing_light"}]},
                 {"name": "L2", "components": [{"type": "MeshRenderer", "mesh": "crossing_light", "enabled": false}]}]})");
  auto* l1 = Obj("/Prop/L1")->GetComponent<MeshRenderer>();
  auto* l2 = Obj("/Prop/L2")->GetComponent<MeshRenderer>();
  // The first toggle came with the prop's first frame (the boot frame).
  EXPECT_FALSE(l1->enabled());
  EXPECT_TRUE(l2->enabled());
  int toggles = 0;
  bool last = l1->enabled();
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // The comma joins both actions under the one condition: a change is counted and becomes the
    // new state to compare with.
    if (l1->enabled() != last) ++toggles, last = l1->enabled();
    EXPECT_NE(l1->enabled(), l2->enabled());
  }
  // 120 frames are two seconds, and one toggle every 0.5 s gives four.
  EXPECT_EQ(toggles, 4);
}

// --- crashes and hazards ---

const char* kCoaches = R"({"name": "CoachA", "position": [0, 0, -9400], "components": [{"type": "BogiCollision"}]},
  {"name": "CoachB", "position": [10, 0, -9400], "components": [{"type": "BogiCollision"}]})";

class CrashTest : public LinesideTest {
 protected:
  // The collision is filled in by hand with the collider and its object, which the coaches are
  // handed as if physics had reported them. Both pointers refer to objects the scene owns, so the
  // result is good only while the volume exists.
  Collision Hit(const std::string& volume) {
    Collision c;
    c.collider = &Vol(volume);
    c.gameObject = &c.collider->gameObject();
    return c;
  }
  // The count adds up from the boot on, so a test that has already caused sounds must compare it
  // with an earlier reading.
  int FailSounds() const { return At<AudioSource>("/LevelManager/SoundManager/GameOverSource")->oneShotCount; }
};

// Both coaches hit the rock with no frame in between, so the guard against a second failure has to
// work at once and not at the next update. One sound and one popup are the result.
TEST_F(CrashTest, TwoCoachesOnObstaclesInOneStepFailTheLevelOnce) {
  BootWith(kCoaches);
  int coins = gm->totalCoins;
  // The fence is solid but does not count as an obstacle, so it must not end the game.
  At<BogiCollision>("/CoachA")->OnCollisionEnter(Hit("Fence"));
  EXPECT_FALSE(gm->isGameOver);
  At<BogiCollision>("/CoachA")->OnCollisionEnter(Hit("Rock"));
  At<BogiCollision>("/CoachB")->OnCollisionEnter(Hit("Rock"));
  EXPECT_TRUE(gm->isGameOver);
  Seconds(1);
  EXPECT_TRUE(Obj("/GameController/LF_PopUp")->activeSelf());
  EXPECT_EQ(FailSounds(), 1);
  EXPECT_EQ(gm->totalCoins, coins);
}

// Two guards are tested in turn: a game that is already over, and a race. Either one alone must
// keep the coach from failing the level.
TEST_F(CrashTest, CoachAfterCompletionOrInARaceDoesNothing) {
  BootWith(kCoaches);
  lm->OnLevelComplete();
  gm->isGameOver = true;
  Seconds(1);
  // The completion has had a second to play its own sounds, so this reading is the base and only
  // what the coach adds would change it.
  int sounds = FailSounds();
  At<BogiCollision>("/CoachA")->OnCollisionEnter(Hit("Rock"));
  Seconds(1);
  EXPECT_FALSE(Obj("/GameController/LF_PopUp")->activeSelf());
  EXPECT_EQ(FailSounds(), sounds);

  // The game-over flag is cleared so that the race flag is the only thing left that can block the
  // second coach.
  gm->isGameOver = false;
  IsMultiplayerCheck::instance->IsMulti = true;
  At<BogiCollision>("/CoachB")->OnCollisionEnter(Hit("Rock"));
  EXPECT_FALSE(gm->isGameOver);
}

// The names and sprites stand only in the in-game widgets, and those of the popup are empty, so
// the result panel passes only if it copies them. The crowns load as for a lost race, with the
// second one shown, so a win has to swap both.
const char* kRaceDisplay = R"({"name": "Race", "components": [{"type": "Canvas"}, {"type": "PlayerAndScoreInfo",
    "IgPl1Img": "/Race/IgImg1", "IgPl2Img": "/Race/IgImg2", "IgPl1Name": "/Race/IgName1", "IgPl2Name": "/Race/IgName2",
    "LevelCompletePopup": "/Race/Popup", "Pl1Crown": "/Race/Popup/Crown1", "Pl2Crown": "/Race/Popup/Crown2",
    "Bg": "/Race/Bg", "Pl1Img": "/Race/Popup/Img1:Image", "Pl2Img": "/Race/Popup/Img2:Image",
    "WinText": "/Race/Popup/Win:Text", "Pl1Name": "/Race/Popup/Name1:Text", "Pl2Name": "/Race/Popup/Name2:Text",
    "Pl1PrizeText": "/Race/Popup/Prize1:Text", "Pl2PrizeText": "/Race/Popup/Prize2:Text"}],
  "children": [
    {"name": "IgImg1", "components": [{"type": "Image", "sprite": "train_1"}]},
    {"name": "IgImg2", "components": [{"type": "Image", "sprite": "train_2"}]},
    {"name": "IgName1", "components": [{"type": "Text", "text": "Asha"}]},
    {"name": "IgName2", "components": [{"type": "Text", "text": "Ravi"}]},
    {"name": "Bg", "active": false, "components": [{"type": "Image"}]},
    {"name": "Popup", "active": false, "children": [
      {"name": "Crown1", "active": false}, {"name": "Crown2"},
      {"name": "Img1", "components": [{"type": "Image"}]}, {"name": "Img2", "components": [{"type": "Image"}]},
      {"name": "Win", "components": [{"type": "Text"}]},
      {"name": "Name1", "components": [{"type": "Text"}]}, {"name": "Name2", "components": [{"type": "Text"}]},
      {"name": "Prize1", "components": [{"type": "Text"}]}, {"name": "Prize2", "components": [{"type": "Text"}]}]}]})";

// The prize arrives together with the panel two seconds after the call. Until then the balance
// stays at 1234, then it becomes 1234 + 1000 = 2234 in both the manager and the stored preference.
TEST_F(CrashTest, WonRaceAddsExactlyThousandAndFillsTheResultPanel) {
  BootWith(std::string(kCoaches) + ", " + kRaceDisplay);
  SetCoins(1234);
  At<BogiCollision>("/CoachA")->LevelComplete();
  Seconds(1.9);
  EXPECT_EQ(gm->totalCoins, 1234);
  Seconds(0.2);
  EXPECT_EQ(gm->totalCoins, 2234);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 2234);
  EXPECT_TRUE(Obj("/Race/Popup")->activeSelf());
  EXPECT_TRUE(Obj("/Race/Bg")->activeSelf());
  EXPECT_TRUE(Obj("/Race/Popup/Crown1")->activeSelf());
  EXPECT_FALSE(Obj("/Race/Popup/Crown2")->activeSelf());
  EXPECT_EQ(At<Text>("/Race/Popup/Prize1")->text, "1000");
  EXPECT_EQ(At<Text>("/Race/Popup/Prize2")->text, "0000");
  EXPECT_EQ(At<Text>("/Race/Popup/Win")->text, "You Win!");
  EXPECT_EQ(At<Text>("/Race/Popup/Name1")->text, "Asha");
  EXPECT_EQ(At<Text>("/Race/Popup/Name2")->text, "Ravi");
  EXPECT_EQ(At<Image>("/Race/Popup/Img1")->sprite, "train_1");
  EXPECT_EQ(At<Image>("/Race/Popup/Img2")->sprite, "train_2");
  // Five more seconds show that the prize is paid once and not again by a later frame.
  Seconds(5);
  EXPECT_EQ(gm->totalCoins, 2234);
}

// The same panel is filled the other way round: the 1000 stands beside the opponent as text only,
// and the player's balance of 10 does not change.
TEST_F(CrashTest, LostRaceAddsNothingAndCrownsTheOpponent) {
  BootWith(std::string(kCoaches) + ", " + kRaceDisplay);
  SetCoins(10);
  At<BogiCollision>("/CoachA")->Levelfail();
  Seconds(2.1);
  EXPECT_EQ(gm->totalCoins, 10);
  EXPECT_EQ(At<Text>("/Race/Popup/Win")->text, "You Lose!");
  EXPECT_EQ(At<Text>("/Race/Popup/Prize2")->text, "1000");
  EXPECT_EQ(At<Text>("/Race/Popup/Prize1")->text, "0000");
  EXPECT_TRUE(Obj("/Race/Popup/Crown2")->activeSelf());
  EXPECT_FALSE(Obj("/Race/Popup/Crown1")->activeSelf());
}

// Every hazard loads in its resting state: movers disabled, the ice model and explosion hidden,
// the bridge shown. Any difference after an entry was therefore made by the volume.
const char* kHazards = R"({"name": "Animal", "position": [0, 0, -9500], "components": [
    {"type": "AnimalCollision", "Model": "/Animal/Cow"}], "children": [{"name": "Cow", "tag": "Obstacle",
    "components": [{"type": "MoverRotator", "enabled": false, "isRotate": true, "rotateSpeed": 3, "RotationDir": "Up"}]}]},
  {"name": "Tractor", "position": [20, 0, -9500], "components": [{"type": "TractorCollide", "Model": "/Tractor/Model"}],
    "children": [{"name": "Model", "components": [{"type": "FrontBackMove", "enabled": false, "FrontBack": true,
      "speed": 2, "left": true, "case1": 0}]}]},
  {"name": "Ice", "position": [40, 0, -9500], "components": [{"type": "IceCollide", "Model": "/Ice/Model"}],
    "children": [{"name": "Model", "active": false}]},
  {"name": "Blast", "position": [60, 0, -9500], "components": [{"type": "ExplosionScriptTakeRev",
    "HelpText": "/UI/Msg", "Bg": "/UI/MsgBg", "Explosion": "/Boom", "Bridge": "/Bridge"}]},
  {"name": "Boom", "active": false}, {"name": "Bridge"})";

using HazardTest = LinesideTest;

// Rock and fence go through all four volumes, so the test covers the obstacle as well as a plain
// collider.
TEST_F(HazardTest, CollidersWithoutEngineTagTriggerNothing) {
  BootWith(kHazards);
  for (const char* v : {"Rock", "Fence"}) {
    At<AnimalCollision>("/Animal")->OnTriggerEnter(Vol(v));
    At<TractorCollide>("/Tractor")->OnTriggerEnter(Vol(v));
    At<IceCollide>("/Ice")->OnTriggerEnter(Vol(v));
    At<ExplosionScriptTakeRev>("/Blast")->OnTriggerEnter(Vol(v));
  }
  // Three seconds outlast the two-second delay of the explosion's prompt, so a prompt started by
  // mistake would be visible.
  Seconds(3);
  EXPECT_FALSE(Obj("/Animal/Cow")->GetComponent<MoverRotator>()->enabled());
  EXPECT_FALSE(Obj("/Tractor/Model")->GetComponent<FrontBackMove>()->enabled());
  EXPECT_FALSE(Obj("/Ice/Model")->activeSelf());
  EXPECT_FALSE(Obj("/Boom")->activeSelf());
  EXPECT_TRUE(Obj("/Bridge")->activeSelf());
  EXPECT_FALSE(MsgShown());
}

TEST_F(HazardTest, EngineWakesAnimalTractorAndIce) {
  BootWith(kHazards);
  At<AnimalCollision>("/Animal")->OnTriggerEnter(Loco());
  At<TractorCollide>("/Tractor")->OnTriggerEnter(Loco());
  At<IceCollide>("/Ice")->OnTriggerEnter(Loco());
  At<IceCollide>("/Ice")->OnTriggerEnter(Loco());  // again: harmless
  Seconds(1);
  // The tractor covers 2 units at speed 2 in one second.
  EXPECT_NEAR(Obj("/Tractor/Model")->localPosition.z, 2, 0.1);
  // A rotateSpeed of 3 is 30 degrees per second, so after one second the x part of forward is sin
  // 30 = 0.5.
  EXPECT_NEAR(Obj("/Animal/Cow")->forward().x, std::sin(30 * 3.14159265f / 180), 0.02);
  EXPECT_TRUE(Obj("/Ice/Model")->activeSelf());
}

// The explosion and the loss of the bridge happen at once, the prompt comes after two seconds, and
// at ten seconds the prompt goes and the volume is destroyed. The checks lie 0.1 s to either side
// of each limit: 1.9, 2.1, 9.9 and 10.1.
TEST_F(HazardTest, ExplosionShowsPromptFromTwoToTenSecondsThenGoesWithItsVolume) {
  BootWith(kHazards);
  auto* ex = At<ExplosionScriptTakeRev>("/Blast");
  ex->OnTriggerEnter(Loco());
  EXPECT_TRUE(Obj("/Boom")->activeSelf());
  EXPECT_FALSE(Obj("/Bridge")->activeSelf());
  Seconds(1.9);
  EXPECT_FALSE(MsgShown());
  Seconds(0.2);
  EXPECT_TRUE(MsgShown());
  EXPECT_TRUE(Obj("/UI/Msg")->activeSelf());
  ex->OnTriggerEnter(Loco());  // re-entry within the 10 s neither shortens nor lengthens it
  Seconds(7.8);
  EXPECT_TRUE(MsgShown());
  EXPECT_TRUE(World::Get().FindByPath("/Blast"));
  Seconds(0.2);
  EXPECT_FALSE(MsgShown());
  EXPECT_FALSE(Obj("/UI/Msg")->activeSelf());
  // The object is gone from here on, so ex must not be used any more.
  EXPECT_FALSE(World::Get().FindByPath("/Blast"));
  // The second entry came at about 2.1 s, so its own ten seconds would end near 12.1 s. Waiting
  // until 15.1 s covers anything it might have left running.
  Seconds(5);
  EXPECT_FALSE(MsgShown());
}

// The volume is not used up by an entry: the second pass starts after the first message has gone
// and must show it for the full time again.
TEST_F(HazardTest, WarningVolumeShowsItsPromptForThreeSecondsAtEachEntry) {
  BootWith(R"({"name": "Warn", "position": [0, 0, -9600], "components": [
    {"type": "HelpForWarnning", "HelpText": "/UI/Msg", "Bg": "/UI/MsgBg"}]})");
  auto* w = At<HelpForWarnning>("/Warn");
  for (int entry = 0; entry < 2; ++entry) {
    w->OnTriggerEnter(Loco());
    EXPECT_TRUE(MsgShown());
    Seconds(2.9);
    EXPECT_TRUE(MsgShown());
    Seconds(0.2);
    EXPECT_FALSE(MsgShown());
  }
  // The message is already hidden at this point, so a prompt set off by the rock would show at
  // once.
  w->OnTriggerEnter(Vol("Rock"));
  EXPECT_FALSE(MsgShown());
}

}  // namespace
}  // namespace ts::test
