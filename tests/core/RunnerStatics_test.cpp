// Runner steps that reach the game's statics (GameEnums) next to an
// engine component's fields and the preferences.
#include <gtest/gtest.h>

#include "core/GameEnums.h"
#include "platform/runner/RunnerFixture.h"

namespace ts::test {
namespace {

TEST_F(RunnerTest, PrintSetCallAndExpect) {
  std::string out, err;
  int rc = Script(
      "set /P:Probe.counter 5\n"
      "call /P:Probe.Add 2\n"
      "print /P:Probe.counter\n"
      "expect /P:Probe.counter == 7\n"
      "set GameEnums.iCurrentLevel 3\n"
      "expect GameEnums.iCurrentLevel == 3\n"
      "set prefs.Greeting \"hello there\"\n"
      "expect prefs.Greeting == \"hello there\"\n"
      "expect prefs.Absent == 0\n"
      "print /Canvas/Go.position\n"
      "frames 2\n"
      "expect time.frame == 2\n",
      &out, &err);
  EXPECT_EQ(rc, 0) << err;
  EXPECT_NE(out.find("/P:Probe.counter = 7"), std::string::npos) << out;
  EXPECT_NE(out.find("/Canvas/Go.position = [0, 0, 0]"), std::string::npos) << out;
}

}  // namespace
}  // namespace ts::test
