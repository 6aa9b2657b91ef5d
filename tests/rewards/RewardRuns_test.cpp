// Real app runs on one data folder: rewards are on disk the moment they are
// paid, so a later run (or a run after a kill -9) finds every one of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ts {
namespace {

namespace fs = std::filesystem;

// Gives each test a data folder of its own. The folder is all that one run hands to the next, so
// whatever a later run finds must have been written to disk by an earlier one.
class RewardRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart when several run at the same time.
    dir_ = fs::path(::testing::TempDir()) / ("ts_reward_runs_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier, interrupted test run could have the
    // same name and bring old progress with it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Script(const std::string& steps) {
    // The counter gives each script its own file name, so the scripts of earlier runs stay in the
    // folder beside the later ones.
    fs::path script = dir_ / ("steps" + std::to_string(n_++) + ".tsx");
    std::ofstream(script) << steps;
    return script;
  }
  // One run to its end; the exit code (0: every expectation held).
  int Run(const std::string& steps) {
    fs::path script = Script(steps);
    std::string cmd = std::string("'") + TS_TRACKSIDE_BIN + "' --headless --data-dir '" + dir_.string() +
                      "' --scene Menu --script '" + script.string() + "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
    // On POSIX this is a wait status, in which exit code 1 reads as 256. Compare it with 0 only.
    return std::system(cmd.c_str());
  }
  // Starts a run and SIGKILLs it as soon as its output holds `marker`.
  bool RunAndKillAfter(const std::string& steps, const std::string& marker) {
    fs::path script = Script(steps), out = dir_ / "killed.txt";
    pid_t pid = fork();
    if (pid == 0) {
      // Redirected before execl because the new program inherits the open output. The parent then
      // follows the run by reading that file.
      FILE* f = std::freopen(out.c_str(), "w", stdout);
      (void)f;
      execl(TS_TRACKSIDE_BIN, TS_TRACKSIDE_BIN, "--headless", "--data-dir", dir_.c_str(), "--scene", "Menu", "--script",
            script.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and buffers copied from the
      // test process, and the normal exit makes the signal check below fail.
      _exit(127);
    }
    bool seen = false;
    // Polls every 50 ms for up to 1200 rounds, which is about 60 seconds, and reads the whole file
    // anew each time.
    for (int i = 0; i < 1200 && !seen; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream in(out);
      std::stringstream ss;
      ss << in.rdbuf();
      seen = ss.str().find(marker) != std::string::npos;
    }
    // Sent even if the marker never came, so no run is left behind. The process id cannot be
    // reused before waitpid collects the child, so the signal cannot hit another process.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before it was killed";
    return seen;
  }
  std::string Output() const {
    std::ifstream in(dir_ / "out.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
  int n_ = 0;
};

// The part before the colon is the object's path and the part after it the component; the scripts
// append a field name such as .isTesting.
const char* kWheel = "/Canvas/SpinWheel/SpinWheelPanel/Card/Wheel:SpinWheel";

TEST_F(RewardRuns, ClaimsOfEveryKindAreThereAfterARestart) {
  // Days 1, 3, 8 and 14: coins, a bar and two trains, each claimed through the button.
  std::string steps = "frames 1\nclick PrivacyOK\nclick ClaimBtn\n";
  // Each round sets the day, marks the reward as unclaimed and reloads the menu, which opens the
  // next claim without waiting for a real day to pass.
  for (int day : {3, 8, 14})
    steps += "set prefs.RewardDay " + std::to_string(day) + "\nset prefs.ClaimDone \"no\"\nload Menu\nframes 1\n" +
             "click DailyRewardBtn\nclick ClaimBtn\n";
  // The same total as after the day 1 claim alone in the kill test below, so the bar and the two
  // trains must not change the coins.
  steps += "expect GameManager.instance.totalCoins == 2000\n";
  ASSERT_EQ(Run(steps), 0) << Output();
  ASSERT_EQ(Run("frames 2\n"
                "expect GameManager.instance.totalCoins == 2000\n"
                "expect GameManager.instance.totalBars == 1\n"
                "expect GameManager.instance.TRAINS == [\"1\",\"0\",\"0\",\"1\",\"1\",\"0\",\"0\",\"0\",\"0\"]\n"
                "expect prefs.RewardCount == 4\n"
                "expect prefs.ClaimDone == \"yes\"\n"
                "expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == false\n"),
            0)
      << Output();
}

TEST_F(RewardRuns, TheVideoCoinGiftIsThereAfterARestart) {
  // Garage first: the calendar would open over the menu.
  std::string steps =
      "frames 2\nclick BTN_FreeCoins\nseconds 0.3\nclick RewardWatch\nseconds 0.3\n"
      "click BTN_FreeCoins\nseconds 0.3\nclick RewardWatch\nseconds 0.3\n"
      "expect GameManager.instance.totalCoins == 2000\n";
  // The command is built here because Run always starts in the Menu scene.
  fs::path script = Script(steps);
  std::string cmd = std::string("'") + TS_TRACKSIDE_BIN + "' --headless --data-dir '" + dir_.string() +
                    "' --scene TrainSelection --script '" + script.string() + "' > '" + (dir_ / "out.txt").string() +
                    "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Output();
  ASSERT_EQ(Run("frames 1\nexpect GameManager.instance.totalCoins == 2000\nexpect prefs.TotalCoins == 2000\n"), 0)
      << Output();
}

TEST_F(RewardRuns, AKillRightAfterAClaimAndAPrizeLosesNothing) {
  // The echo comes after the click, so once the marker is seen the claim has been handled. The
  // long wait keeps the run alive for the kill, leaving it no orderly exit in which to save.
  ASSERT_TRUE(
      RunAndKillAfter("frames 1\n"
                      "click PrivacyOK\n"
                      "click ClaimBtn\n"
                      "echo claimed\n"
                      "seconds 100000\n",
                      "claimed"));
  ASSERT_EQ(Run("frames 1\n"
                "expect GameManager.instance.totalCoins == 2000\n"
                "expect prefs.ClaimDone == \"yes\"\n"
                "expect prefs.RewardCount == 1\n"),
            0)
      << Output();
  // The wheel set to land on 1000 coins; killed the moment it stopped.
  ASSERT_TRUE(RunAndKillAfter(std::string("frames 1\n"
                                          "click SpinWheelBtn\n"
                                          "set ") +
                                  kWheel + ".isTesting true\nset " + kWheel + ".itemNumber 3\n" +
                                  "click SpinBtn\n"
                                  "until " +
                                  kWheel +
                                  ".spinning == false within 12\n"
                                  "echo stopped\n"
                                  "seconds 100000\n",
                              "stopped"));
  // 2000 coins from the claim plus the 1000 of the prize. Both runs that earned them ended by
  // SIGKILL.
  ASSERT_EQ(Run("frames 1\n"
                "expect GameManager.instance.totalCoins == 3000\n"
                "expect prefs.TotalCoins == 3000\n"
                "expect prefs.SpinDone == \"yes\"\n"),
            0)
      << Output();
}

}  // namespace
}  // namespace ts
