/*
 * Runs short scripts against the probe and canvas scene and checks the exit code, the printed
 * output and the error text. A script that completes returns 0, a failed expectation or click
 * returns 1, and a script error returns 2. Most checks read the scene back through the script's
 * own expect and print steps, so a test covers both the action and the path lookup. State carries
 * over between scripts within one test, which the click test relies on.
 */
#include <gtest/gtest.h>

#include "platform/runner/RunnerFixture.h"
#include "platform/widgets/Widgets.h"
#include "support/Probe.h"

namespace ts::test {
namespace {

TEST_F(RunnerTest, FailedExpectationNamesPathWantedAndActualAndRunGoesOn) {
  std::string out, err;
  int rc = Script("expect /P:Probe.counter == 3\nprint /P:Probe.label\n", &out, &err);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(err.find("test-script:1: expect failed: /P:Probe.counter: wanted == 3, got 0"), std::string::npos) << err;
  EXPECT_NE(out.find("/P:Probe.label = \"p\""), std::string::npos);  // the run went on
}

TEST_F(RunnerTest, ErrorsStopTheRunWithTheLineNumber) {
  struct Case {
    const char* script;
    const char* says;
  };
  for (Case c : {Case{"frames 1\nfly away\n", "test-script:2: error: unknown step \"fly\""},
                 Case{"print /Nope.active\n", "test-script:1: error: no object at \"/Nope\""},
                 Case{"print /P:Probe.missing\n", "Probe has no field \"missing\""},
                 Case{"print Nobody.instance\n", "unknown class or path \"Nobody\""},
                 Case{"call /P:Probe.Add\n", "takes 1 argument(s), got 0"}}) {
    std::string err;
    EXPECT_EQ(Script(c.script, nullptr, &err), 2) << c.script;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(RunnerTest, ClickGoesThroughTheTouchPathAndRefusesBlockedOrHiddenWidgets) {
  std::string err;
  // Cover sits over the button's centre: the click must fail and name it.
  EXPECT_EQ(Script("click Go\n", nullptr, &err), 1);
  EXPECT_NE(err.find("\"/Canvas/Cover\" is in front of it"), std::string::npos) << err;
  // Read straight from the world, this shows that the refused click never reached the button's
  // Tick, not just that an error was reported.
  EXPECT_EQ(World::Get().Find("P")->GetComponent<Probe>()->counter, 0);
  EXPECT_EQ(Script("click Hidden\n", nullptr, &err), 1);
  EXPECT_NE(err.find("is hidden"), std::string::npos) << err;
  // With the cover gone the click lands once.
  EXPECT_EQ(
      Script("set /Canvas/Cover.active false\nclick Go\nexpect /P:Probe.counter == 1\n! click Hidden\n", nullptr, &err),
      0)
      << err;
}

// The canvas centre is x 640, so the slider at -400 with width 300 is centred on 240 and spans 240
// - 150 to 240 + 150. The touch must begin inside that span to take hold.
TEST_F(RunnerTest, SliderAndTouchDragSetTheValue) {
  std::string err;
  EXPECT_EQ(Script("slider Throttle 0.25\nexpect /Canvas/Throttle.value == 0.25\n", nullptr, &err), 0) << err;
  // Screen 1280x720: the slider spans x 90..390 at y 360. A drag past its right end gives 1.
  EXPECT_EQ(Script("touch 1 began 100 360\ntouch 1 moved 700 360\ntouch 1 ended 700 360\n"
                   "expect /Canvas/Throttle.value == 1\n",
                   nullptr, &err),
            0)
      << err;
}

// Physics steps depend on game time: 7 frames at 60 a second give about 0.117 s, and one real
// second at half speed adds 0.5 s. With steps of 0.02 s that is 5 and then 25.
TEST_F(RunnerTest, SameScriptGivesTheSameOutput) {
  const char* script = "frames 7\nprint time.game\nset time.scale 0.5\nseconds 1\nprint time.game\nprint time.steps\n";
  std::string a, b;
  Script(script, &a);
  // Rebuilding the world by hand keeps the calls paired, as the test framework tears down this
  // second set-up when the body ends.
  TearDown();
  SetUp();
  Script(script, &b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("time.steps = 30"), std::string::npos) << a;  // 5 at full speed + 25 at half speed
}

}  // namespace
}  // namespace ts::test
