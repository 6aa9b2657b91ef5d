// Horn zones, check zones and the hand-over, with the level sound manager's horn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lineside/HornHandOver.h"
#include "lineside/HornZones.h"
#include "lineside/LinesideFixture.h"
#include "platform/store/StoreTestSupport.h"

namespace ts::test {
namespace {

// Checks the coin rules around the horn: a SetHorn zone arms it, blowing it while armed pays 100
// coins, and a CheckHorn zone takes 100 if it was not blown and the balance allows. The two zones
// are reached through their static instances, whose flags PressHorn and CheckHornPressed carry the
// state from one step to the next. HornPair writes the scene text for one zone and its check,
// which share a message text and background. Later tests cover the hand-over to a second pair and
// the reminders that Prefs remembers between runs.
std::string HornPair(const std::string& n, bool station, bool active, float x) {
  std::string a = active ? "true" : "false";
  std::string xs = std::to_string(x);
  return R"({"name": "Set)" + n + R"(", "active": )" + a + R"(, "position": [)" + xs + R"(, 0, -9000],
      "components": [{"type": "SetHorn", "BlowHornText": "/UI/Msg", "TextBg": "/UI/MsgBg", "Station": )" +
         (station ? "true" : "false") + R"(}]},
    {"name": "Check)" +
         n + R"(", "active": )" + a + R"(, "position": [)" + xs + R"(, 0, -9100],
      "components": [{"type": "CheckHorn", "NotCollectedCoins": "/UI/Msg", "Textbg": "/UI/MsgBg"}]})";
}

// Only pair 1 starts active. Pair 2 waits for the DeleteOldHornCheck volume, which is given the
// paths of all four objects.
const std::string kTwoPairs = HornPair("1", false, true, 0) + ", " + HornPair("2", false, false, 100) +
                              R"(, {"name": "HandOver", "position": [200, 0, -9000], "components": [
    {"type": "DeleteOldHornCheck", "set1": "/Set1", "check1": "/Check1", "set2": "/Set2", "check2": "/Check2"}]})";

class HornTest : public LinesideTest {
 protected:
  SetHorn& Zone() const { return *SetHorn::instance; }
  CheckHorn& Check() const { return *CheckHorn::instance; }
  // One complete blow with no frame run in between, so the tests expect the coin change as soon as
  // it returns.
  void Horn() {
    sm->StartHorn();
    sm->StopHorn();
  }
};

// Four flag combinations times three actions give the twelve rows. The horn pays only while
// PressHorn is set, then clears it and sets CheckHornPressed. Entering the zone sets PressHorn and
// leaves the other flag alone. Entering the check takes 100 only if CheckHornPressed is clear, and
// clears that flag but not PressHorn.
TEST_F(HornTest, StateTableRows) {
  BootWith(kTwoPairs);
  enum Action { kHorn, kEnterZone, kEnterCheck };
  struct Row {
    bool press, checked;
    Action act;
    int coinDelta;
    bool pressAfter, checkedAfter;
  } rows[] = {
      // PressHorn false, CheckHornPressed false
      {false, false, kHorn, 0, false, false},
      {false, false, kEnterZone, 0, true, false},
      {false, false, kEnterCheck, -100, false, false},
      // true, false
      {true, false, kHorn, 100, false, true},
      {true, false, kEnterZone, 0, true, false},
      {true, false, kEnterCheck, -100, true, false},
      // false, true
      {false, true, kHorn, 0, false, true},
      {false, true, kEnterZone, 0, true, true},
      {false, true, kEnterCheck, 0, false, false},
      // true, true
      {true, true, kHorn, 100, false, true},
      {true, true, kEnterZone, 0, true, true},
      {true, true, kEnterCheck, 0, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "flags " << r.press << r.checked << " action " << r.act);
    // Balance and flags are written afresh for each row, so no row depends on the one before. 500
    // is enough for the deduction to apply.
    SetCoins(500);
    Zone().PressHorn = r.press;
    Check().CheckHornPressed = r.checked;
    if (r.act == kHorn) Horn();
    if (r.act == kEnterZone) Zone().OnTriggerEnter(Loco());
    if (r.act == kEnterCheck) Check().OnTriggerEnter(Loco());
    EXPECT_EQ(gm->totalCoins, 500 + r.coinDelta);
    // The stored balance has to follow the one in memory at once, without waiting for a frame.
    EXPECT_EQ(Prefs::GetInt("TotalCoins"), 500 + r.coinDelta);
    EXPECT_EQ(Zone().PressHorn, r.pressAfter);
    EXPECT_EQ(Check().CheckHornPressed, r.checkedAfter);
  }
}

TEST_F(HornTest, UsualApproachesAndTheLowCoinPenalty) {
  BootWith(kTwoPairs);
  // Horn before the zone pays nothing; the check then takes 100.
  SetCoins(250);
  // The zone is not armed yet, so 250 stays 250 and the check brings it down to 150.
  Horn();
  Zone().OnTriggerEnter(Loco());
  Check().OnTriggerEnter(Loco());
  EXPECT_EQ(gm->totalCoins, 150);
  EXPECT_EQ(Msg().text, "-100 Points Cut for Not Blowning Horn");
  // 1.9 and then 2.1 seconds after the check, on both sides of the two seconds the message lasts.
  Seconds(1.9);
  EXPECT_TRUE(MsgShown());
  Seconds(0.2);
  EXPECT_FALSE(MsgShown());
  // Twice after the zone: paid once, check passes.
  SetCoins(0);
  Zone().OnTriggerEnter(Loco());
  // The first blow pays 100 and clears PressHorn, so the second finds the zone unarmed.
  // CheckHornPressed stays set, the check takes nothing, and the balance ends at 100.
  Horn();
  Horn();
  Check().OnTriggerEnter(Loco());
  EXPECT_EQ(gm->totalCoins, 100);
  // 60 coins, never blown: nothing taken, message shown all the same.
  Seconds(3);
  SetCoins(60);
  // The previous check cleared CheckHornPressed, so the earlier blows do not count for this
  // approach.
  Zone().OnTriggerEnter(Loco());
  Check().OnTriggerEnter(Loco());
  EXPECT_EQ(gm->totalCoins, 60);
  EXPECT_EQ(Msg().text, "-100 Points Cut for Not Blowning Horn");
  // Other colliders do nothing.
  Seconds(3);
  // The last loco entry left the zone armed. Without clearing the flag, the expectation below
  // could not show that the rock leaves it alone.
  Zone().PressHorn = false;
  Zone().OnTriggerEnter(Vol("Rock"));
  Check().OnTriggerEnter(Vol("Rock"));
  EXPECT_FALSE(Zone().PressHorn);
  EXPECT_EQ(gm->totalCoins, 60);
}

TEST_F(HornTest, HandOverMakesTheNextPairCurrentWhateverTheOldState) {
  BootWith(kTwoPairs);
  SetHorn* old = SetHorn::instance.get();
  // If this state carried over to pair 2, the first blow after the hand-over would pay 100 instead
  // of leaving 0.
  old->PressHorn = true;  // left armed
  // A collider other than the loco must not trigger the swap.
  At<DeleteOldHornCheck>("/HandOver")->OnTriggerEnter(Vol("Fence"));
  EXPECT_TRUE(Obj("/Set1")->activeSelf());
  At<DeleteOldHornCheck>("/HandOver")->OnTriggerEnter(Loco());
  Frames(1);
  EXPECT_FALSE(Obj("/Set1")->activeSelf());
  EXPECT_FALSE(Obj("/Check1")->activeSelf());
  ASSERT_EQ(SetHorn::instance.get(), Obj("/Set2")->GetComponent<SetHorn>());
  ASSERT_EQ(CheckHorn::instance.get(), Obj("/Check2")->GetComponent<CheckHorn>());
  SetCoins(0);
  Horn();  // the new zone is not armed yet
  EXPECT_EQ(gm->totalCoins, 0);
  Zone().OnTriggerEnter(Loco());
  Horn();
  EXPECT_EQ(gm->totalCoins, 100);
  Check().OnTriggerEnter(Loco());
  EXPECT_EQ(gm->totalCoins, 100);
}

// The store keeps the one-time reminders; the second "run" reloads the level on the same store.
TEST_F(HornTest, EachReminderShowsOncePerInstallationAcrossRuns) {
  // One signal zone and one station zone, both active. The Station flag decides which text and
  // which key a zone uses.
  const std::string scene = HornPair("S", false, true, 0) + ", " + HornPair("T", true, true, 300);
  struct {
    const char* zone;
    const char* text;
    const char* key;
  } kinds[] = {{"/SetS", "Blow Horn Before Every Signal", "HornOnce1"},
               {"/SetT", "Blow Horn On Reaching the Stations", "StationHornOnce1"}};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run ? "second run" : "first run");
    World::Get().Reset();
    BootWith(scene);
    for (auto& k : kinds) {
      // Each kind has its own key, so in the first run the station key must still be missing after
      // the signal zone has stored its own.
      EXPECT_EQ(Prefs::HasKey(k.key), run == 1);
      auto* z = At<SetHorn>(k.zone);
      z->OnTriggerEnter(Loco());
      EXPECT_TRUE(z->PressHorn);  // the zone arms either way
      if (run == 0) {
        EXPECT_EQ(Msg().text, k.text);
        EXPECT_TRUE(MsgShown());
        EXPECT_EQ(Prefs::GetInt(k.key), 1);
      } else {
        EXPECT_FALSE(MsgShown());
      }
      // 2.9 and then 3.1 seconds after the entry, on both sides of the three seconds a reminder
      // stays up.
      Seconds(2.9);
      EXPECT_EQ(MsgShown(), run == 0);
      Seconds(0.2);
      EXPECT_FALSE(MsgShown());
      // The next zone of the same kind in the same run shows nothing.
      z->OnTriggerEnter(Loco());
      EXPECT_FALSE(MsgShown());
      // Both kinds write to the same text object, so the message time is allowed to run out before
      // the next one starts.
      Seconds(3.1);
    }
  }
}

}  // namespace
}  // namespace ts::test

namespace ts::test {
namespace {

// Two real app runs on one data folder: the signal reminder shows on the first only.
TEST(HornReminderRuns, SignalReminderOnTheFirstRunOnly) {
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  auto run = [&](const std::string& steps) { return RunScriptedGame(TS_TRACKSIDE_BIN, dir.path(), "Level2", steps); };
  // The throttle takes the train into the zone by its own movement, with 90 as the limit for
  // getting there, instead of a direct call to the trigger.
  const std::string drive = "frames 2\nslider Throttle 1\nuntil SetHorn.instance.PressHorn == true within 90\n";
  // The opening expectation shows that the reminder is not yet recorded, without which the text
  // check would say nothing about a first run.
  Finished first = run("expect prefs.HornOnce1 == 0\n" + drive +
                       "expect /LinesideUI/RuleText.text == \"Blow Horn Before Every Signal\"\n"
                       "expect /LinesideUI/RuleBg.active == true\n"
                       "expect prefs.HornOnce1 == 1\n");
  EXPECT_EQ(first.code, 0) << first.out;
  // The drive still ends with PressHorn set, so only the reminder is held back on a later run, not
  // the arming.
  Finished second = run(drive +
                        "expect /LinesideUI/RuleText.text == \" \"\n"
                        "expect /LinesideUI/RuleBg.active == false\n"
                        "expect prefs.HornOnce1 == 1\n"
                        "seconds 3.5\n"
                        "expect /LinesideUI/RuleBg.active == false\n");
  EXPECT_EQ(second.code, 0) << second.out;
}

}  // namespace
}  // namespace ts::test
