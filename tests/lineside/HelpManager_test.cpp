// The tutorial prompt timeline, driven through the train body's named volumes.
#include <gtest/gtest.h>

#include "lineside/HelpManager.h"
#include "lineside/LinesideFixture.h"

namespace ts::test {
namespace {

// Boots a level with a set of prompt objects, passes named volumes to the trigger handler and
// checks which prompts are active at chosen moments. The scene text gives HelpManager a path to
// each prompt, and Speed is the one prompt that starts active. The second test calls the prompt
// methods directly, then boots a level without a HelpManager.
const char* kPrompts = R"({"name": "Help", "components": [{"type": "HelpManager", "horn": "/Help/Horn",
    "speed": "/Help/Speed", "brake": "/Help/Brake", "cam": "/Help/Cam", "reverse": "/Help/Reverse",
    "turn": "/Help/Turn", "WarningText": "/Help/Warning", "HelpCanvas": "/Help/Canvas"}],
  "children": [{"name": "Canvas", "active": false}, {"name": "Speed"}, {"name": "Horn", "active": false},
    {"name": "Brake", "active": false}, {"name": "Cam", "active": false}, {"name": "Reverse", "active": false},
    {"name": "Turn", "active": false}, {"name": "Warning", "active": false}]})";

using PromptTest = LinesideTest;

TEST_F(PromptTest, TutorialTimeline) {
  BootWith(kPrompts);
  auto shown = [&](const char* p) { return Obj(std::string("/Help/") + p)->activeSelf(); };
  // Takes a moment on the level's clock and runs only the time still left until then. The moments
  // must rise through the test, since an earlier one would give a negative duration.
  auto at = [&](double t) { Seconds(t - Time::time); };
  at(1.9);
  EXPECT_FALSE(shown("Canvas"));
  at(2.1);
  EXPECT_TRUE(shown("Canvas"));
  at(7.9);
  EXPECT_TRUE(shown("Speed"));
  at(8.1);  // hidden whether or not the throttle was touched
  EXPECT_FALSE(shown("Speed"));
  at(20);
  // Entered at about 20, so the checks at 24.9 and 25.1 sit on both sides of a hide five seconds
  // later.
  tm->OnTriggerEnter(Vol("BrakeTrigger"));
  EXPECT_TRUE(shown("Brake"));
  at(24.9);
  EXPECT_TRUE(shown("Brake"));
  at(25.1);
  EXPECT_FALSE(shown("Brake"));
  at(30);
  tm->OnTriggerEnter(Vol("CamTrigger"));
  at(32);
  // The entry at 30 hides the prompt at 34. If this one restarted the time, Cam would stay up
  // until 36 and the check at 34.1 would fail.
  tm->OnTriggerEnter(Vol("CamTrigger"));  // the first hide still wins
  at(33.9);
  EXPECT_TRUE(shown("Cam"));
  at(34.1);
  EXPECT_FALSE(shown("Cam"));
  tm->OnTriggerEnter(Vol("TurnTrigger"));
  tm->OnTriggerEnter(Vol("StationTrigger"));
  EXPECT_TRUE(shown("Turn"));
  EXPECT_TRUE(shown("Warning"));
  at(38.2);
  EXPECT_FALSE(shown("Turn"));
  EXPECT_FALSE(shown("Warning"));
}

TEST_F(PromptTest, BoundOperationsAndALevelWithoutPrompts) {
  BootWith(kPrompts);
  auto* h = At<HelpManager>("/Help");
  h->OnHornHelpEnable();
  h->OnReverseEnable();
  EXPECT_TRUE(Obj("/Help/Horn")->activeSelf());
  EXPECT_TRUE(Obj("/Help/Reverse")->activeSelf());
  h->OnHornDisable();
  EXPECT_FALSE(Obj("/Help/Horn")->activeSelf());
  Seconds(60);
  EXPECT_TRUE(Obj("/Help/Reverse")->activeSelf());  // nothing hides it

  World::Get().Reset();
  BootWith("");
  // The static instance must read as empty once its world is gone, not keep pointing at the
  // HelpManager of the first boot.
  EXPECT_FALSE(HelpManager::instance);
  tm->OnTriggerEnter(Vol("TurnTrigger"));  // nothing to show; nothing breaks
  Frames(10);
  EXPECT_FALSE(gm->isGameOver);
}

}  // namespace
}  // namespace ts::test
