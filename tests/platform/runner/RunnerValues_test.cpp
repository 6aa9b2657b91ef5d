// Runner scripts with values the runner must not guess at: each is refused
// with its line number before any step runs (or, for a value only known when
// it runs, when its step runs), and the run fails.
#include <gtest/gtest.h>

#include "support/Fixtures.h"

namespace ts::test {
namespace {

class RunnerValuesTest : public WorldTest {};

TEST_F(RunnerValuesTest, BadValuesFailTheRunWithTheirLine) {
  struct Case {
    std::string step;
    std::string says;
  };
  // The text in `says` is searched for as a substring, so the first case of a group spells out the
  // full message and later ones only the quoted value. "frames 1e3" is refused although it equals
  // 1000, because a count must be written as plain digits.
  const std::vector<Case> cases = {
      {"frames abc", "frames needs a whole number from 0 to 10000000, found \"abc\""},
      {"frames 1e3", "found \"1e3\""},
      {"frames -1", "found \"-1\""},
      {"frames 1000000000000", "found \"1000000000000\""},
      {"frames 2.5", "found \"2.5\""},
      {"seconds -5", "seconds needs a number from 0 to 166667, found \"-5\""},
      {"seconds nan", "found \"nan\""},
      {"seconds inf", "found \"inf\""},
      {"seconds 1e300", "found \"1e300\""},
      {"until time.frame >= 5 within -1", "within needs a number from 0"},
      {"until time.frame >= 5 within nan", "within needs a number"},
      {"slider Throttle 7", "slider needs a number from 0 to 1"},
      {"touch one began 10 10", "touch FINGER needs a whole number"},
      {"touch 1 began nan 10", "touch X needs a number"},
      {"set prefs.x 1e999", "the number 1e999 is out of range"},
      {"expect time.frame == 1e999", "the number 1e999 is out of range"},
      {"call GameManager.instance.AddCoins 1e999", "the number 1e999 is out of range"},
      {"expect time.frame == " + std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 200 levels"},
      {"set prefs.name \"" + std::string(100000, 'x') + "\"", "a text longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step.substr(0, 60));
    std::string out, err;
    const int rc = Script("# a comment\nset prefs.ran 1\n" + c.step + "\n", &out, &err);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(err.rfind("test-script:3: error: ", 0), 0u) << err.substr(0, 300);
    EXPECT_NE(err.find(c.says), std::string::npos) << err.substr(0, 300);
    // Two of the steps are longer than 100000 bytes, so this bound holds only if the message
    // quotes an excerpt.
    EXPECT_LT(err.size(), 600u);
    EXPECT_FALSE(Prefs::HasKey("ran")) << "a step ran before the script was checked";
  }
}

// Values only checked when their step runs: the run stops there, with the line.
TEST_F(RunnerValuesTest, ValuesRefusedWhenTheStepRuns) {
  struct Case {
    std::string step;
    std::string says;
  };
  // Unlike 1e999 above, 1e300 is a finite double, so it gets past the script check and fails only
  // when the preference is stored.
  const std::vector<Case> cases = {
      {"set prefs.x 3000000000", "a preference integer is 32 bits; 3000000000 is out of range"},
      {"set prefs.x -3000000000", "is out of range"},
      {"set prefs.x 18446744073709551615", "is out of range"},
      {"set prefs.x 1e300", "number out of range"},
      {"set time.scale 1e38", "time.scale needs a number from 0 to 100, found 1e+38"},
      {"set time.scale -1", "time.scale needs a number from 0 to 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    std::string out, err;
    // The bad step sits between one that may run and one that must not, so prefs.after shows
    // whether the run went on past the error.
    const int rc = Script("frames 1\n" + c.step + "\nset prefs.after 1\n", &out, &err);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(err.rfind("test-script:2: error: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(Prefs::HasKey("x"));
    EXPECT_FALSE(Prefs::HasKey("after"));
  }
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// What the strict reading still accepts.
TEST_F(RunnerValuesTest, PlainValuesStillRead) {
  std::string out, err;
  // The frame count adds up as 0 + 3 + 3 + 0 = 6, since 0.05 seconds is 3 frames at 60 a second.
  // The integers are the two ends of the 32-bit range, and the unquoted text keeps its space.
  EXPECT_EQ(Script("frames 0\nframes 3\nseconds 0.05\nseconds 0\nset prefs.a 2147483647\nset prefs.b -2147483648\n"
                   "set prefs.c 0.25\nset prefs.d Time 02:30\nset time.scale 100\nset time.scale 1\n"
                   "expect prefs.a == 2147483647\nexpect prefs.d == \"Time 02:30\"\nexpect time.frame == 6\n",
                   &out, &err),
            0)
      << err;
  EXPECT_EQ(Prefs::GetInt("b"), INT32_MIN);
}

}  // namespace
}  // namespace ts::test
