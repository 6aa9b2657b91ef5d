// AI trains driving their waypoints directly, frame by frame.
#include <gtest/gtest.h>

#include "lineside/AITrain.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

// Moves an AITrainMovement along its waypoints in a world loaded from JSON text and checks where
// the object ends up. Load builds the scene and returns the component; Pos looks the object up
// again at each call, so a test steps time with Seconds or Frames and then reads the position.
// Nothing moves until _IsStart is true, set either in the scene text or on the returned component.
class AITrainTest : public WorldTest {
 protected:
  // trainFields is pasted straight after the waypoint array, so a non-empty value has to begin
  // with a comma.
  AITrainMovement* Load(const std::string& trainFields, const std::string& waypoints) {
    LoadText(R"({"objects": [{"name": "AI", "rotation": [0, 30, 0], "components": [
        {"type": "AITrainMovement", "_WayPoints": ["/W0", "/W1"])" +
             trainFields + "}]}, " + waypoints + "]}");
    return World::Get().FindByPath("/AI")->GetComponent<AITrainMovement>();
  }
  Vec3 Pos() const { return World::Get().FindByPath("/AI")->position(); }
};

const char* kRoute = R"({"name": "W0", "position": [0, 0, 4]}, {"name": "W1", "position": [6, 0, 4]})";

TEST_F(AITrainTest, TwoWaypointsAtDefaultSpeedCoverTwoUnitsPerSecondAndEndOnTheLast) {
  AITrainMovement* ai = Load("", kRoute);
  Seconds(3);
  EXPECT_NEAR(Pos().z, 0, 1e-4);  // waiting: not released
  ai->_IsStart = true;
  Seconds(1);
  EXPECT_NEAR(Distance(Pos(), {0, 0, 0}), 2, 0.05);
  // At 2 units per second, 1.5 seconds cover 3 units, which leaves the train 1 short of W0 at z =
  // 4.
  Seconds(0.5);  // within the radius of W0 at z = 3: heads for W1
  EXPECT_NEAR(Pos().z, 3, 0.05);
  Seconds(1);
  EXPECT_GT(Pos().x, 1.5f);
  Seconds(10);
  Vec3 p = Pos();
  EXPECT_FLOAT_EQ(p.x, 6);
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_FLOAT_EQ(p.z, 4);
  Seconds(2);
  EXPECT_FLOAT_EQ(Pos().x, 6);
  // It kept its rotation all the way.
  EXPECT_NEAR(World::Get().FindByPath("/AI")->localEulerAngles().y, 30, 0.01);
}

TEST_F(AITrainTest, WaypointInsideTheRadiusIsPassedInTheFirstFrame) {
  // W0 lies 4 units from the start, inside the radius of 5.
  ASSERT_TRUE(Load(R"(, "_IsStart": true, "_fWayPointRadius": 5)", kRoute));
  Frames(1);
  EXPECT_GT(Pos().x, 0.0f);  // already heading for W1
}

TEST_F(AITrainTest, FollowsAMovingWaypointAndAnEmptyRouteStaysPut) {
  AITrainMovement* ai = Load(R"(, "_IsStart": true, "_Speed": 10)", kRoute);
  Seconds(2);
  // At speed 10 the route of about 10 units is finished within the two seconds, so this moves a
  // waypoint the train has already reached.
  World::Get().FindByPath("/W1")->localPosition = {6, 0, 30};
  Seconds(5);
  EXPECT_NEAR(Pos().z, 30, 1e-3);
  ai->_WayPoints.clear();
  Vec3 before = Pos();
  Seconds(1);
  EXPECT_FLOAT_EQ(Pos().z, before.z);
}

}  // namespace
}  // namespace ts::test
