// Progress must survive the game being killed at any instant: a writer process
// saves increasing values as fast as it can and is SIGKILLed at random moments.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/store/Prefs.h"
#include "platform/store/StoreTestSupport.h"

namespace ts {
namespace {

using Clock = std::chrono::steady_clock;

TEST(PrefsKill, CommittedValuesSurviveSigkill) {
  test::StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("prefs.db");
  constexpr int kRounds = 200;
  constexpr unsigned kSeed = 20240611;
  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> delayUs(0, 30000);

  long long last = 0;  // highest value known saved: reported by the writer or found on disk
  long long prevCounter = 0;
  std::string prevLabel;
  int roundsKilledWhileWriting = 0;
  const auto started = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
    // Most rounds time the kill from the writer's first saved value, so the kill
    // lands mid-writing however slow the disk is under load; every fourth from
    // the spawn, so some kills land while the store is being opened.
    const bool fromSpawn = round % 4 == 0;
    const auto delay = std::chrono::microseconds(delayUs(rng));

    auto child = test::SpawnWithPipe(TS_STORE_WRITER_BIN, {"count", path});
    ASSERT_GT(child.pid, 0) << "cannot start " << TS_STORE_WRITER_BIN;
    std::string out;
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    auto deadline = Clock::now() + delay;
    bool clockRunning = fromSpawn;
    bool open = true;
    while (open && Clock::now() < giveUp) {
      auto now = Clock::now();
      if (clockRunning && now >= deadline) break;
      int waitMs =
          clockRunning ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()) : 100;
      pollfd p{child.out, POLLIN, 0};
      poll(&p, 1, waitMs);
      open = test::DrainPipe(child.out, &out);
      const size_t ready = out.find("ready\n");
      if (!clockRunning && ready != std::string::npos && out.find('\n', ready + 6) != std::string::npos) {
        clockRunning = true;
        deadline = Clock::now() + delay;
      }
    }
    const bool hung = Clock::now() >= giveUp;
    kill(child.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    while (test::DrainPipe(child.out, &out)) {}
    close(child.out);
    ASSERT_FALSE(hung) << "the writer never opened its store, output:\n" << out;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own (status " << status << "), output:\n"
        << out;

    long long reported = -1;  // none this round
    for (const auto& line : test::CompleteLines(out))
      if (line != "start" && line != "ready") reported = std::stoll(line);
    if (reported >= 0) {
      ++roundsKilledWhileWriting;
      ASSERT_GT(reported, last);
      last = reported;
    }

    std::string err;
    auto store = PrefsStore::Open(path, &err);
    ASSERT_NE(store, nullptr) << err;
    ASSERT_EQ(err, "");
    ASSERT_TRUE(test::CorruptCopies(dir.path()).empty()) << "the store was found damaged";
    // The writer prints a value only after saving it, so what is on disk is the
    // last value reported or the one after it (saved, killed before printing).
    const long long counter = store->GetInt("counter");
    ASSERT_TRUE(counter == last || counter == last + 1) << "stored " << counter << ", last reported " << last;
    // The label is saved after its counter, so it may lag one step behind it:
    // it then still holds whatever was there before that counter was saved.
    const std::string label = store->GetString("label");
    const std::string lagging = reported >= 0 ? test::StoreLabel(reported) : prevLabel;
    const bool labelOk = counter == prevCounter ? label == prevLabel
                         : counter == reported  ? label == test::StoreLabel(counter)
                                                : label == lagging || label == test::StoreLabel(counter);
    ASSERT_TRUE(labelOk) << "stored " << counter << " with label \"" << label << "\", last reported " << reported
                         << ", before this round " << prevCounter << " \"" << prevLabel << "\"";
    last = prevCounter = counter;
    prevLabel = label;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("[kill] %d rounds, %d killed mid-writing, %lld values saved, %.1f s\n", kRounds, roundsKilledWhileWriting,
              last, seconds);
  // Guards the test itself: most kills must hit a writer that was busy saving.
  EXPECT_GE(roundsKilledWhileWriting, kRounds / 2);
}

// Reads the child's output until `marker` arrives or the child ends.
bool WaitForLine(const test::ChildProcess& child, const std::string& marker, std::string* out) {
  while (out->find(marker + "\n") == std::string::npos) {
    pollfd p{child.out, POLLIN, 0};
    poll(&p, 1, 10000);
    if (!test::DrainPipe(child.out, out)) return out->find(marker + "\n") != std::string::npos;
  }
  return true;
}

// Kills aimed at the first start, while the store file is being created: the
// next start must find either no store or a sound one, never a damaged file.
TEST(PrefsKill, KillWhileCreatingLeavesNoDamage) {
  test::StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  // How long a writer takes to create and open its store (median of a few).
  std::vector<Clock::duration> samples;
  for (int i = 0; i < 5; ++i) {
    auto child = test::SpawnWithPipe(TS_STORE_WRITER_BIN, {"count", dir.File("calibrate-" + std::to_string(i))});
    ASSERT_GT(child.pid, 0);
    std::string out;
    const bool started = WaitForLine(child, "start", &out);
    const auto t0 = Clock::now();
    const bool ready = started && WaitForLine(child, "ready", &out);
    samples.push_back(Clock::now() - t0);
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    close(child.out);
    ASSERT_TRUE(ready) << out;
  }
  std::sort(samples.begin(), samples.end());
  const auto openTime = samples[samples.size() / 2];

  // At least kRounds rounds, and on until enough of them caught a writer mid-open: the calibration can be taken
  // in a load spike that makes the later opens look quicker than they are, so a fixed round count is not enough.
  constexpr int kRounds = 100;
  constexpr int kMaxRounds = 400;
  constexpr int kWantKilledWhileOpening = kRounds / 4;
  constexpr unsigned kSeed = 77;
  std::mt19937 rng(kSeed);
  const long long spanUs = std::chrono::duration_cast<std::chrono::microseconds>(openTime).count() * 3 / 2;
  std::uniform_int_distribution<long long> delayUs(0, spanUs);
  int killedBeforeReady = 0;
  int round = 0;
  for (; round < kMaxRounds && (round < kRounds || killedBeforeReady < kWantKilledWhileOpening); ++round) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
    const std::string path = dir.File("fresh-" + std::to_string(round) + ".db");
    auto child = test::SpawnWithPipe(TS_STORE_WRITER_BIN, {"count", path});
    ASSERT_GT(child.pid, 0);
    std::string out;
    ASSERT_TRUE(WaitForLine(child, "start", &out)) << out;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    while (test::DrainPipe(child.out, &out)) {}
    close(child.out);
    if (out.find("ready\n") == std::string::npos) ++killedBeforeReady;

    std::string err;
    auto store = PrefsStore::Open(path, &err);
    ASSERT_NE(store, nullptr) << err;
    ASSERT_TRUE(test::CorruptCopies(dir.path()).empty()) << "a half-made store was taken for a damaged one";
    long long reported = 0;
    for (const auto& line : test::CompleteLines(out))
      if (line != "start" && line != "ready") reported = std::stoll(line);
    ASSERT_GE(store->GetInt("counter"), reported);
  }
  std::printf("[kill] creation: %d of %d rounds killed while opening (open takes %.2f ms)\n", killedBeforeReady, round,
              std::chrono::duration<double, std::milli>(openTime).count());
  EXPECT_GE(killedBeforeReady, kWantKilledWhileOpening);
}

}  // namespace
}  // namespace ts
