// Scenery movers driven by real frames of 1/60 s.
#include <cmath>
#include <numbers>

#include "lineside/Movers.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

class MoversTest : public WorldTest {
 protected:
  // The components text goes inside the component array, so several components are joined with
  // commas there. The extra text goes after the closing brace of M, so it must begin with ", " to
  // add another object. A missing M is only reported here and null is still returned, so a test
  // that goes on would dereference it.
  GameObject* Load(const std::string& components, const std::string& extra = "") {
    LoadText(R"({"objects": [{"name": "M", "components": [)" + components + "]}" + extra + "]}");
    GameObject* m = World::Get().FindByPath("/M");
    EXPECT_TRUE(m);
    return m;
  }
};

// At speed 2 a frame covers about 0.033 units, so 0.15 allows a turn to come some four frames
// early or late.
constexpr float kTol = 0.15f;  // a turn lands on a frame boundary

// Speed 2 for 3 s gives 6 units out. At 4.5 s the object has come 1.5 s back, so it stands at 6 -
// 3 = 3, and 12 s closes the second full period.
TEST_F(MoversTest, ShuttleGoesForwardThenBackWithPeriodOfBothTimes) {
  GameObject* m = Load(R"({"type": "LeftRightMove", "speed": 2, "Ltime": 3, "Rtime": 3, "left": true, "case1": 1})");
  struct {
    double at;
    float z;
  } table[] = {{1.5, 3}, {3, 6}, {4.5, 3}, {6, 0}, {9, 6}, {12, 0}};
  // The table holds absolute times but Seconds advances by a duration, so each row runs only the
  // difference to the one before.
  double now = 0;
  for (auto row : table) {
    Seconds(row.at - now);
    now = row.at;
    EXPECT_NEAR(m->localPosition.z, row.z, kTol) << "at " << row.at << " s";
    EXPECT_NEAR(m->localPosition.x, 0, 1e-4);
  }
}

// The scene differs from a working shuttle by case1 being 0. The one-second timers then never turn
// it, and 5 s at speed 1 leave it at y 5 instead of swinging between 0 and 1.
TEST_F(MoversTest, ShuttleWithoutDuePhaseDrivesAwayForGood) {
  GameObject* m = Load(R"({"type": "updownmove", "speed": 1, "Ltime": 1, "Rtime": 1, "left": true, "case1": 0})");
  Seconds(5);
  EXPECT_NEAR(m->localPosition.y, 5, kTol);
}

TEST_F(MoversTest, FrontBackAndUpDownTogetherMoveDiagonally) {
  GameObject* m = Load(
      R"({"type": "FrontBackMove", "FrontBack": true, "UpDown": true, "speed": 1, "Ltime": 2, "Rtime": 2,
          "left": true, "case1": 1})");
  Seconds(2);
  EXPECT_NEAR(m->localPosition.z, 2, kTol);
  EXPECT_NEAR(m->localPosition.y, 2, kTol);
  Seconds(2);  // back-down along the same diagonal, one pair of timers for both axes
  EXPECT_NEAR(m->localPosition.z, 0, kTol);
  EXPECT_NEAR(m->localPosition.y, 0, kTol);
  Seconds(2);
  EXPECT_NEAR(m->localPosition.z, 2, kTol);
}

// The factor between rotateSpeed and degrees per second is ten. Forward starts as +z, points along
// +x after a quarter turn about y and along -z after the half turn.
TEST_F(MoversTest, RotatorUpAtNineTurnsNinetyDegreesPerSecond) {
  GameObject* m = Load(R"({"type": "MoverRotator", "isRotate": true, "rotateSpeed": 9, "RotationDir": "Up"})");
  Seconds(1);
  Vec3 f = m->forward();
  EXPECT_NEAR(f.x, 1, 0.01);
  EXPECT_NEAR(f.z, 0, 0.01);
  Seconds(1);
  f = m->forward();
  EXPECT_NEAR(f.z, -1, 0.01);
}

// Each probe vector is perpendicular to the axis it tests, because a vector along the axis would
// look the same after any turn.
TEST_F(MoversTest, RotatorAxesFollowTheirDirection) {
  struct {
    const char* dir;
    Vec3 probe;
    Vec3 after;
  } table[] = {
      {"Forward", {1, 0, 0}, {0, 1, 0}},  // +90 about z takes x to y
      {"BackWard", {1, 0, 0}, {0, -1, 0}},
      {"Right", {0, 1, 0}, {0, 0, 1}},  // +90 about x takes y to z
      {"Left", {0, 1, 0}, {0, 0, -1}},
  };
  for (auto row : table) {
    // Every row loads another object named M, so the world is emptied first to keep the path /M
    // unambiguous.
    World::Get().Reset();
    GameObject* m =
        Load(std::string(R"({"type": "MoverRotator", "isRotate": true, "rotateSpeed": 9, "RotationDir": ")") + row.dir +
             "\"}");
    Seconds(1);
    Vec3 v = m->rotation() * row.probe;
    EXPECT_NEAR(v.x, row.after.x, 0.02) << row.dir;
    EXPECT_NEAR(v.y, row.after.y, 0.02) << row.dir;
    EXPECT_NEAR(v.z, row.after.z, 0.02) << row.dir;
  }
}

// The speed 1.5707963 is a quarter turn in radians. One quarter turn takes the object from End at
// x 10 to its own start at x 0, and the next one takes it back to 10.
TEST_F(MoversTest, SwayStartsAtEndPosReachesStartAfterOneSecondAndReturns) {
  GameObject* m = Load(R"({"type": "MoverRotator", "isMovable": true, "moveSpeed": 1.5707963, "endPos": "/End"})",
                       R"(, {"name": "End", "position": [10, 0, 0]})");
  Frames(1);
  EXPECT_NEAR(m->position().x, 10, 0.05);
  // One frame has already run, so only the rest of the first second is added.
  Seconds(1 - 1.0 / 60);
  EXPECT_NEAR(m->position().x, 0, 0.05);
  Seconds(1);
  EXPECT_NEAR(m->position().x, 10, 0.05);
}

TEST_F(MoversTest, SwayWithoutEndPosStaysPut) {
  GameObject* m = Load(R"({"type": "MoverRotator", "isMovable": true, "moveSpeed": 2})");
  m->localPosition = {3, 0, 0};
  Seconds(1);
  EXPECT_NEAR(m->position().x, 3, 1e-4);
}

// The speed is taken as plain degrees per second here, without the factor of ten that MoverRotator
// applies.
TEST_F(MoversTest, CenterBaseRotationTurnsAboutItsVerticalAxis) {
  GameObject* m = Load(R"({"type": "CenterBaseRotation", "f_RotationSpeed": 30})");
  Seconds(1);
  EXPECT_NEAR(m->localEulerAngles().y, 30, 0.5);
}

TEST_F(MoversTest, StopperSwitchesRotatorOffAfterTenSecondsOnlyOnce) {
  GameObject* m = Load(R"({"type": "MoverRotator", "isRotate": true, "rotateSpeed": 1, "RotationDir": "Up"},
                          {"type": "StopRotaterOfCrossing"})");
  auto* r = m->GetComponent<MoverRotator>();
  auto* s = m->GetComponent<StopRotaterOfCrossing>();
  // The checks at 9.9 s and 10.1 s enclose the ten-second limit from both sides.
  Seconds(9.9);
  EXPECT_TRUE(r->enabled());
  Seconds(0.2);
  EXPECT_FALSE(r->enabled());
  // Enabled again, the stopper (started once already) does not act a second time.
  s->SetEnabled(false);
  s->SetEnabled(true);
  r->SetEnabled(true);
  // Twelve seconds outlast another ten-second wait, so a second stop would show up here.
  Seconds(12);
  EXPECT_TRUE(r->enabled());
}

// The pointer from Load is dropped on purpose: the object is destroyed during the test, so it is
// looked up by path each time.
TEST_F(MoversTest, AutoDestroyRemovesItsObjectAfterThreeSeconds) {
  Load(R"({"type": "AutoDestroy"})");
  Seconds(2.9);
  EXPECT_TRUE(World::Get().FindByPath("/M"));
  Seconds(0.2);
  EXPECT_FALSE(World::Get().FindByPath("/M"));
}

}  // namespace
}  // namespace ts::test
