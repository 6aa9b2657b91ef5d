// The race display's countdown and the countdown bar.
#include <gtest/gtest.h>

#include "menus/RaceDisplay.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

// StartBg, Start and Drag begin hidden while Bg, Yes and No begin shown, so every change the
// countdown makes can be seen against the loaded state. The texts begin filled for the same
// reason.
const char* kRaceScene = R"({"objects": [{"prefab": "GameManager"},
  {"name": "Race", "components": [{"type": "Canvas"}, {"type": "PlayerAndScoreInfo",
    "Bg": "/Race/Bg", "StartBg": "/Race/StartBg", "StartText": "/Race/Start:Text", "YesBtn": "/Race/Yes",
    "NoBtn": "/Race/No", "DragForSpeed": "/Race/Drag", "Waiting": "/Race/Waiting:Text",
    "WantToPlayAgain": "/Race/Again:Text", "LevelCompletePopup": "/Race/Popup"}],
   "children": [{"name": "Bg", "components": [{"type": "Image"}]}, {"name": "StartBg", "active": false},
     {"name": "Start", "active": false, "components": [{"type": "Text"}]}, {"name": "Yes"}, {"name": "No"},
     {"name": "Drag", "active": false}, {"name": "Waiting", "components": [{"type": "Text", "text": "Waiting..."}]},
     {"name": "Again", "components": [{"type": "Text", "text": "Again?"}]}, {"name": "Popup"}]},
  {"name": "Timer", "components": [{"type": "ShootingTimmer", "PrintTime": "/Timer/Label:Text",
    "Filling": "/Timer/Bar:Image"}], "children": [{"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Bar", "components": [{"type": "Image"}]}]}]})";

class RaceDisplayTest : public WorldTest {
 protected:
  // The display is fetched through its static instance after one frame. If it is null the fatal
  // assertion ends the setup and the test body does not run, so the tests may use d unchecked.
  void SetUp() override {
    WorldTest::SetUp();
    LoadText(kRaceScene);
    Frames(1);
    d = PlayerAndScoreInfo::instance.get();
    ASSERT_TRUE(d);
  }
  std::string Start() const { return d->StartText->text; }
  bool Shown(const char* p) const { return World::Get().FindByPath(std::string("/Race/") + p)->activeSelf(); }
  PlayerAndScoreInfo* d = nullptr;
};

TEST_F(RaceDisplayTest, CountdownTimeline) {
  d->BlackBgDelayOff();
  d->BlackBgDelayOff();  // twice in one frame: one countdown
  EXPECT_FALSE(Shown("Bg"));
  EXPECT_TRUE(Shown("StartBg"));
  EXPECT_TRUE(Shown("Start"));
  EXPECT_EQ(Start(), "3");
  Frames(1);
  EXPECT_FALSE(Shown("Yes"));
  EXPECT_FALSE(Shown("No"));
  EXPECT_EQ(d->Waiting->text, "");
  EXPECT_EQ(d->WantToPlayAgain->text, "");
  struct {
    double at;
    const char* text;
  } table[] = {{0.9, "3"}, {1.1, "2"}, {2.1, "1"}, {3.1, "Go!"}};
  // The origin is taken one frame after the countdown began. Each wait is worked out from it
  // again, so rounding to whole frames does not add up over the rows, and the 0.1 s margins absorb
  // the one-frame offset.
  double t0 = Time::time;
  for (auto row : table) {
    Seconds(t0 + row.at - Time::time);
    EXPECT_EQ(Start(), row.text) << row.at;
  }
  // "Go!" stays for about a second, then the drag hint takes its place for about three, from 4 s
  // to 7 s.
  Seconds(t0 + 4.1 - Time::time);
  EXPECT_FALSE(Shown("Start"));
  EXPECT_FALSE(Shown("StartBg"));
  EXPECT_TRUE(Shown("Drag"));
  Seconds(t0 + 7.1 - Time::time);
  EXPECT_FALSE(Shown("Drag"));
  // The countdown was requested twice, so a second sequence running late would show the start text
  // again in this time.
  Seconds(5);
  EXPECT_FALSE(Shown("Start"));  // one sequence only
}

TEST_F(RaceDisplayTest, LoadMainMenuGoesToTheRaceHomeOneSecondLater) {
  d->LoadMainMenu();
  Seconds(0.9);
  EXPECT_NE(World::Get().sceneName(), "SelfTestingPhoton");
  Seconds(0.2);
  EXPECT_EQ(World::Get().sceneName(), "SelfTestingPhoton");
}

// The shown number is 10 minus the whole seconds passed, and it goes on below zero: 12.55 s give
// 10 - 12 = -2. The bar is 0.03 per shown second, so 9 gives 0.27, but it stays at 0 once the
// number is negative.
TEST_F(RaceDisplayTest, TimerCountsWholeSecondsAndRestartsWhenEnabledAgain) {
  auto* t = ShootingTimmer::instance.get();
  ASSERT_TRUE(t);
  struct {
    double after;
    int shown;
    float fill;
  } table[] = {{0, 10, 0.3f}, {0.9, 10, 0.3f}, {1.0, 9, 0.27f}, {4.0, 6, 0.18f}, {10.5, 0, 0}, {12.5, -2, 0}};
  // The timer's own start mark is the origin, so the rows do not depend on how many frames ran
  // before.
  double t0 = t->tempTime;
  for (auto row : table) {
    // The extra 0.05 s keeps each reading clear of a whole-second edge: the 1.0 row is read at
    // about 1.05 s and the 0.9 row at about 0.95 s.
    Seconds(t0 + row.after + 0.05 - Time::time);
    EXPECT_EQ(t->time, row.shown) << row.after;
    EXPECT_EQ(t->PrintTime->text, std::to_string(row.shown));
    EXPECT_NEAR(t->Filling->fillAmount, row.fill, 1e-5);
  }
  t->SetEnabled(false);
  // The pause tells a restart from a resumed count, which would not show a full 10 on the first
  // frame.
  Seconds(4);
  t->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(t->time, 10);
}

}  // namespace
}  // namespace ts::test
