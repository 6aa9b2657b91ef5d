/*
 * Runs a world frame by frame and checks on which frame delayed calls and sequences of a Probe
 * take effect. Delays are in game seconds and a frame is a sixtieth of one, so a delay of 4 is due
 * on frame 240. Several tests look one frame early and again on the due frame. Results are read
 * from the probe's counter or from the shared Probe::log.
 */
#include <gtest/gtest.h>

#include "support/ProbeFixture.h"

namespace ts::test {
namespace {

TEST_F(DelaysTest, InvokeRunsAfterItsGameSecondsAndNotBefore) {
  probe->Invoke("Tick", 4);
  Frames(239);
  EXPECT_EQ(probe->counter, 0);
  Frames(1);
  EXPECT_EQ(probe->counter, 1);
  Frames(300);
  EXPECT_EQ(probe->counter, 1);
}

TEST_F(DelaysTest, InvokeWaitsWhileTimeIsStopped) {
  probe->Invoke("Tick", 0.5f);
  Time::timeScale = 0;
  Frames(120);
  EXPECT_EQ(probe->counter, 0);
  Time::timeScale = 1;
  // Half a second is 30 frames; the 120 stopped frames must have used up none of it.
  Frames(30);
  EXPECT_EQ(probe->counter, 1);
}

TEST_F(DelaysTest, RepeatingFirstAfterDelayThenEveryPeriodUntilCancelled) {
  probe->InvokeRepeating("Tick", 1, 0.5f);
  Frames(59);
  EXPECT_EQ(probe->counter, 0);
  Frames(1);
  EXPECT_EQ(probe->counter, 1);
  // The next calls fall at 1.5 and 2 seconds, frames 90 and 120, which makes three in all.
  Frames(60);
  EXPECT_EQ(probe->counter, 3);
  EXPECT_TRUE(probe->IsInvoking("Tick"));
  probe->CancelInvoke("Tick");
  EXPECT_FALSE(probe->IsInvoking("Tick"));
  Frames(120);
  EXPECT_EQ(probe->counter, 3);
}

TEST_F(DelaysTest, DelaysEndWithTheObject) {
  probe->Invoke("Tick", 0.1f);
  World::Get().Destroy(&probe->gameObject());
  Frames(30);  // must not touch the freed component (the sanitizer watches)
  EXPECT_TRUE(Only(Probe::log, "Tick").empty());
}

TEST_F(DelaysTest, UnknownOperationIsLoggedNotCalled) {
  LogCapture logs;
  probe->Invoke("NoSuchThing", 0.1f);
  Frames(10);
  EXPECT_TRUE(logs.Contains("Probe has no operation 'NoSuchThing'"));
}

TEST_F(DelaysTest, SequenceWaitsFrameSecondsAndCondition) {
  probe->StartSequence(probe->Steps());
  EXPECT_EQ(Probe::log, std::vector<std::string>{"d:seq0"});  // runs to the first wait at once
  Frames(1);
  EXPECT_EQ(Only(Probe::log, "seq1").size(), 1u);
  // seq2 is due 30 frames after seq1, so 29 must not be enough.
  Frames(29);
  EXPECT_TRUE(Only(Probe::log, "seq2").empty());
  Frames(1);
  EXPECT_EQ(Only(Probe::log, "seq2").size(), 1u);
  Frames(10);
  EXPECT_TRUE(Only(Probe::log, "seq3").empty());
  // Meets the condition that held the sequence back through the 10 frames above.
  probe->counter = 3;
  Frames(1);
  EXPECT_EQ(Only(Probe::log, "seq3").size(), 1u);
  EXPECT_EQ(World::Get().liveSequenceCount(), 0u);
}

TEST_F(DelaysTest, SequenceEndsWhenObjectIsDeactivatedOrDestroyed) {
  probe->StartSequence(probe->Steps());
  Frames(1);
  probe->gameObject().SetActive(false);
  EXPECT_EQ(World::Get().liveSequenceCount(), 0u);
  // Showing the object again must not resume a sequence that ended when it was hidden.
  probe->gameObject().SetActive(true);
  Frames(60);
  EXPECT_TRUE(Only(Probe::log, "seq2").empty());

  probe->StartSequence(probe->Steps());
  World::Get().Destroy(&probe->gameObject());
  Frames(60);
  EXPECT_EQ(World::Get().liveSequenceCount(), 0u);
}

}  // namespace
}  // namespace ts::test
