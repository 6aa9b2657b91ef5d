/*
 * Checks how a junction volume chooses between a straight rail and a branch, and how a second kind
 * of volume swaps scenery. A test boots the driving level with these objects added, sets the
 * steering through the train controls and calls the trigger callbacks with a collider of its
 * choice. It then runs a few frames and reads which of the two rail colliders is enabled. The
 * order of steering, entering, running frames and leaving is what most of the cases are about.
 */
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"

namespace ts::test {
namespace {

// A junction volume with its two rail colliders (both enabled in the file:
// the junction itself picks the straight road when it starts).
std::string JunctionObjects(const char* turn) {
  // The text starts and ends without a comma because DrivingScene adds the separator. The two
  // junction components sit on one object and refer to each other by path, so renaming that object
  // means changing both references.
  return std::string(R"({"name": "Straight", "components": [{"type": "RailCollider", "pieces": [{"straight": 50}]}]},
    {"name": "Branch", "components": [{"type": "RailCollider", "pieces": [{"arc": 200, "angle": -10}]}]},
    {"name": "Junction", "position": [5000, 0, -5000], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [10, 8, 40]},
      {"type": "TurnManager", "_turn": ")") +
         turn + R"(", "_trackChanger": "/Junction:TrackChanger"},
      {"type": "TrackChanger", "NewTrack": "/Branch:RailCollider", "CurrentTrack": "/Straight:RailCollider",
       "_turnManager": "/Junction:TurnManager"}]},
    {"name": "Scenery", "children": [{"name": "OldSign"}, {"name": "OldTree"}, {"name": "NewSign", "active": false}]},
    {"name": "Swap", "position": [6000, 0, -5000], "components": [
      {"type": "BoxCollider", "isTrigger": true},
      {"type": "WayChange", "Off": "/Scenery/OldSign", "Off2": "/Scenery/OldTree", "On": "/Scenery/NewSign"}]})";
}

class JunctionTest : public DrivingTest {
 protected:
  // The lookups come after Boot because they point into the scene it loads. Calling this again in
  // a loop replaces all four pointers.
  void BootJunction(const char* turn) {
    Boot(JunctionObjects(turn));
    junction = At<TurnManager>("/Junction");
    straight = At<Collider>("/Straight");
    branch = At<Collider>("/Branch");
    engine = tm->GetComponent<Collider>();
  }
  // Both conditions are needed: with both rails enabled, or neither, the train does not count as
  // being on the branch.
  bool OnBranch() const { return branch->enabled() && !straight->enabled(); }
  TurnManager* junction = nullptr;
  Collider* straight = nullptr;
  Collider* branch = nullptr;
  Collider* engine = nullptr;
};

TEST_F(JunctionTest, StartsOnTheStraightRoad) {
  BootJunction("LEFT");
  EXPECT_TRUE(straight->enabled());
  EXPECT_FALSE(branch->enabled());
  EXPECT_FALSE(junction->isActive);
}

TEST_F(JunctionTest, HoldingTheMatchingSteerInsideTheVolumeTakesTheBranch) {
  struct Case {
    const char* turn;
    int steer;
    bool branch;
  };
  // Left is -1 and right is 1. A "NONE" junction never takes the branch, not even when the
  // steering matches it.
  const Case cases[] = {{"LEFT", -1, true},   {"LEFT", 1, false}, {"LEFT", 0, false}, {"RIGHT", 1, true},
                        {"RIGHT", -1, false}, {"NONE", 0, false}, {"NONE", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.turn << " steering " << c.steer);
    BootJunction(c.turn);
    tc->turnVal = c.steer;
    // Entering marks the junction active at once, before any frame runs. The road is checked after
    // two more frames.
    junction->OnTriggerEnter(*engine);
    EXPECT_TRUE(junction->isActive);
    Frames(2);
    EXPECT_EQ(OnBranch(), c.branch);
    // A match is remembered; a straight-on junction counts "no steering" as a match.
    bool matched = c.branch || (std::string(c.turn) == "NONE" && c.steer == 0);
    EXPECT_EQ(junction->canChangeCollider, matched);
  }
}

TEST_F(JunctionTest, SteeringTooLateOrOutsideDoesNothing) {
  BootJunction("LEFT");
  tc->TurnLeft();
  Frames(3);  // held before reaching the volume: nothing yet
  EXPECT_FALSE(OnBranch());
  junction->OnTriggerEnter(*engine);
  // The steering is let go before a frame runs inside the volume, so the turn held on the way in
  // must not count.
  tc->TurnNone();
  Frames(2);
  junction->OnTriggerExit(*engine);
  EXPECT_FALSE(junction->isActive);
  tc->TurnLeft();
  Frames(3);
  EXPECT_FALSE(OnBranch());
}

TEST_F(JunctionTest, OnlyTheLocomotiveCountsAndTheBranchStaysTaken) {
  BootJunction("RIGHT");
  tc->TurnRight();
  // The steering already matches here, so the kind of collider is the one thing that can keep the
  // junction from switching.
  junction->OnTriggerEnter(Vol("Fence"));
  Frames(2);
  EXPECT_FALSE(junction->isActive);
  EXPECT_FALSE(OnBranch());
  junction->OnTriggerEnter(*engine);
  Frames(1);
  ASSERT_TRUE(OnBranch());
  // Once the branch is taken, neither opposite steering, nor leaving the volume, nor centring the
  // steering may bring the straight road back.
  tc->TurnLeft();
  Frames(2);
  junction->OnTriggerExit(*engine);
  tc->TurnNone();
  Frames(2);
  EXPECT_TRUE(OnBranch());
}

TEST_F(JunctionTest, WayChangeSwapsSceneryWhenTheLocomotivePasses) {
  BootJunction("LEFT");
  auto* swap = At<WayChange>("/Swap");
  swap->OnTriggerEnter(Vol("Fence"));
  EXPECT_TRUE(Obj("/Scenery/OldSign")->activeSelf());
  EXPECT_FALSE(Obj("/Scenery/NewSign")->activeSelf());
  // No frame runs before the checks, so the swap has to happen inside the callback itself.
  swap->OnTriggerEnter(*engine);
  EXPECT_FALSE(Obj("/Scenery/OldSign")->activeSelf());
  EXPECT_FALSE(Obj("/Scenery/OldTree")->activeSelf());
  EXPECT_TRUE(Obj("/Scenery/NewSign")->activeSelf());
}

}  // namespace
}  // namespace ts::test
