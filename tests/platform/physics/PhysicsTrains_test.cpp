// Trains on the rails: the drive model (torque, drag shares, speed cap,
// reverse, rolling resistance), bodies following the track and each other
// through switches, and the end of the line.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestStep.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

// Tests set these with designated initialisers, which must follow the order of declaration. Moving
// a field can stop the tests from compiling.
struct TrainSpec {
  float z = 20;  // where the train's root stands on the line
  float bodyMass = 1000;
  float bodyDrag = 0;
  float wheelMass = 100;
  // Limits the train's speed through the wheel radius of 0.5: 80 rad/s allows 40 m/s.
  float maxAngular = 80;
  float coachMass = 0;  // 0: no coach
  float rolling = 0;
};

// A locomotive body with four wheels (children of the body, 2 m apart) and
// optionally one coach 12 m behind; +z forward.
std::string TrainJson(const TrainSpec& t) {
  std::ostringstream o;
  o << R"({"name": "Train", "position": [0, 0, )" << t.z << R"(],
    "components": [{"type": "RailVehicle", "rollingResistance": )"
    << t.rolling << R"(}],
    "children": [
      {"name": "Loco", "position": [0, 1.5, 0], "components": [
         {"type": "Rigidbody", "mass": )"
    << t.bodyMass << R"(, "drag": )" << t.bodyDrag << R"(},
         {"type": "BoxCollider", "size": [3, 3, 10]}],
       "children": [)";
  for (int i = 0; i < 4; ++i) {
    // Wheels sit at z 3, 1, -1 and -3 from the body, so Wheel0 is the front-most body of the
    // train. With the body at 1.5 and the wheel 1 below, the centre is at 0.5, which is the
    // radius, so the wheel rests on a rail at y 0.
    o << (i ? "," : "") << R"({"name": "Wheel)" << i << R"(", "position": [0, -1, )" << 3 - 2 * i
      << R"(], "components": [{"type": "Rigidbody", "mass": )" << t.wheelMass << R"(, "maxAngularVelocity": )"
      << t.maxAngular << R"(}, {"type": "SphereCollider", "radius": 0.5}]})";
  }
  o << "]}";
  if (t.coachMass > 0)
    o << R"(, {"name": "Coach", "position": [0, 1.5, -12], "components": [
          {"type": "Rigidbody", "mass": )"
      << t.coachMass << R"(}, {"type": "BoxCollider", "size": [3, 3, 10]}]})";
  o << "]}";
  return o.str();
}

// The comma is added only when more has text, since a trailing comma would make the JSON invalid.
std::string Scene(const std::string& rails, const std::string& more) {
  return R"({"objects": [)" + rails + (more.empty() ? "" : ", " + more) + "]}";
}

const char* kStraight300 =
    R"({"name": "MainLine", "components": [{"type": "RailCollider", "pieces": [{"straight": 300}]}]})";

// Main line with a branch to the right leaving at 100.
const char* kJunction = R"(
  {"name": "MainLine", "components": [{"type": "RailCollider", "pieces": [{"straight": 300}], "points": {"fork": 100}}]},
  {"name": "Branch", "components": [{"type": "RailCollider", "enabled": false, "startAt": "MainLine.fork",
     "pieces": [{"arc": 100, "angle": 30}, {"straight": 200}]}]})";

class TrainsTest : public WorldTest {
 protected:
  // Has to run before any helper that uses the pointers, and again after each SetUp, because they
  // point into the scene that was loaded last.
  void Load(const std::string& rails, const TrainSpec& t, const std::string& more = "") {
    LoadText(Scene(rails, TrainJson(t) + (more.empty() ? "" : ", " + more)));
    vehicle = World::Get().FindByPath("/Train")->GetComponent<RailVehicle>();
    loco = Body("/Train/Loco");
    for (int i = 0; i < 4; ++i) wheel[i] = Body("/Train/Loco/Wheel" + std::to_string(i));
    coach = t.coachMass > 0 ? Body("/Train/Coach") : nullptr;
  }
  static Rigidbody* Body(const std::string& path) {
    GameObject* o = World::Get().FindByPath(path);
    // Gives null for an unknown path or an object with no Rigidbody, so a wrong name shows up at
    // the first use of the pointer.
    return o ? o->GetComponent<Rigidbody>() : nullptr;
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld::Get().PhysicsStep(kStep);
  }
  // The torque lasts for one step, as each step uses it up. A steady drive has to call this before
  // every Steps(1).
  void Torque(float perWheel) {
    for (Rigidbody* w : wheel) w->AddRelativeTorque({perWheel, 0, 0});
  }
  static Vec3 Pos(Rigidbody* rb) { return rb->gameObject().position(); }
  static void SetTrack(const char* name, bool on) {
    World::Get().FindByPath(std::string("/") + name)->GetComponent<RailCollider>()->SetEnabled(on);
  }

  // These point to components of the loaded scene, and the fixture does not own them. coach stays
  // null when the spec has no coach mass.
  RailVehicle* vehicle = nullptr;
  Rigidbody* loco = nullptr;
  Rigidbody* wheel[4] = {};
  Rigidbody* coach = nullptr;
};

TEST_F(TrainsTest, WheelTorqueDrivesTheTrainAndEachBodysDragTakesItsShare) {
  Load(kStraight300, {.bodyMass = 1000, .bodyDrag = 1, .wheelMass = 100});
  // TrainSpec has no wheel drag, so it is set on the loaded bodies. It differs from the body's
  // drag of 1 to show that drags are weighted by mass.
  for (Rigidbody* w : wheel) w->drag = 3;
  Torque(20000);
  Steps(1);
  const float mass = 1000 + 4 * 100;
  const float dragMass = 1000 * 1 + 4 * 100 * 3;
  // The force is 4 * 20000 / 0.5 = 160000 on a mass of 1400, which adds 2.286 m/s in a step. The
  // drag share is 2200 / 1400, so the factor is 0.9686 and the speed 2.214. Drag works on the
  // speed after the torque has been added; the other order would give 2.286.
  const float want = (4 * 20000 / 0.5f / mass * kStep) * (1 - dragMass / mass * kStep);
  EXPECT_NEAR(vehicle->speed, want, 1e-4f);
  for (Rigidbody* rb : {loco, wheel[0], wheel[3]}) EXPECT_NEAR(rb->velocity.z, want, 1e-4f);
  EXPECT_NEAR(wheel[2]->angularVelocity.x, want / 0.5f, 1e-3f) << "wheels spin at speed / radius";
  EXPECT_EQ(loco->angularVelocity, Vec3{});
  // The position moves by the new speed within the same step, so the train is already 0.044
  // further on.
  EXPECT_NEAR(Pos(loco).z, 20 + want * kStep, 1e-4f);
  EXPECT_NEAR(Pos(wheel[0]).z - Pos(loco).z, 3, 1e-4f) << "the wheel keeps its place under the body";
  EXPECT_NEAR(Pos(wheel[0]).y, 0.5f, 1e-4f);
  // The step clears the pending torque, or it would drive the train again, and keeps the value as
  // the last applied one.
  EXPECT_EQ(wheel[0]->pendingTorque(), Vec3{});
  EXPECT_EQ(wheel[0]->lastAppliedTorque(), (Vec3{20000, 0, 0}));

  // Coasting: only the drag acts.
  const float before = vehicle->speed;
  Steps(1);
  EXPECT_NEAR(vehicle->speed, before * (1 - dragMass / mass * kStep), 1e-4f);
}

TEST_F(TrainsTest, SpeedIsCappedByTheWheelsMaxAngularVelocityTimesRadius) {
  struct Case {
    float maxAngular;
    float cap;
  };
  for (Case c : {Case{7, 3.5f}, Case{80, 40}}) {
    SCOPED_TRACE(c.maxAngular);
    SetUp();
    // Even at 40 m/s the 200 steps cover 160 m, so the train stays clear of the end of the 300 m
    // line, which would also hold its speed down.
    Load(kStraight300, {.z = 20, .maxAngular = c.maxAngular});
    for (int i = 0; i < 200; ++i) {
      // This torque would add about 114 m/s in one step, far over both caps, so the limit has to
      // work from the first step on.
      Torque(1e6f);
      Steps(1);
      ASSERT_LE(vehicle->speed, c.cap + 1e-4f);
    }
    EXPECT_NEAR(vehicle->speed, c.cap, 1e-4f);
    EXPECT_NEAR(wheel[1]->angularVelocity.x, c.maxAngular, 1e-3f);
    EXPECT_NEAR(loco->velocity.z, c.cap, 1e-4f) << "the body (max angular 7) caps nothing itself";
  }
}

TEST_F(TrainsTest, ReverseTorqueRunsItBackwardsKeepingTheSpacing) {
  // Starting at 150 leaves room behind. One second of this reverse drive covers about 74 m even
  // with no speed cap, and the coach starts at 138.
  Load(kStraight300, {.z = 150, .coachMass = 800});
  const float gap = Pos(loco).z - Pos(coach).z;
  for (int i = 0; i < 50; ++i) {
    Torque(-40000);
    Steps(1);
  }
  EXPECT_LT(vehicle->speed, 0);
  EXPECT_LT(loco->velocity.z, 0) << "the world z velocity is signed";
  EXPECT_LT(coach->velocity.z, 0);
  EXPECT_LT(wheel[0]->angularVelocity.x, 0);
  EXPECT_LT(Pos(loco).z, 150);
  EXPECT_NEAR(Pos(loco).z - Pos(coach).z, gap, 1e-3f);
  // The odometer counts distance run, so it grows in reverse too.
  EXPECT_GT(vehicle->odometer, 0);
}

TEST_F(TrainsTest, RollingResistanceBringsACoastingTrainToAStandWithoutReversing) {
  Load(kStraight300, {.rolling = 1});
  vehicle->speed = 10;
  Steps(50);
  // A resistance of 1 takes 1 m/s off each second.
  EXPECT_NEAR(vehicle->speed, 9, 1e-3f);
  Steps(500);
  // Nine more seconds bring the train to rest and the steps cover ten. The speed must stop at
  // exactly 0, because going on subtracting would drive the train backwards.
  EXPECT_EQ(vehicle->speed, 0);
  const float z = Pos(loco).z;
  Steps(100);
  EXPECT_EQ(vehicle->speed, 0);
  EXPECT_EQ(Pos(loco).z, z);
  // 10 * 10 / 2 gives 50 m, so the train rests near z 70. Moving in steps of 0.02 s shifts that by
  // about 0.1, which the tolerance allows.
  EXPECT_NEAR(z, 20 + 10.0f * 10 / 2, 0.2f) << "v^2 / 2a";
}

TEST_F(TrainsTest, BodiesFollowTheTrackThroughCurves) {
  const char* curve = R"({"name": "MainLine", "components": [{"type": "RailCollider",
      "pieces": [{"straight": 50}, {"arc": 80, "angle": 90}, {"straight": 200}]}]})";
  Load(curve, {.z = 20, .coachMass = 800});
  vehicle->speed = 15;
  const rail::RailNetwork& net = PhysicsWorld::Rails();
  for (int i = 0; i < 700; ++i) {
    Steps(1);
    if (i % 10) continue;
    for (Rigidbody* rb : {loco, coach}) {
      // The body's centre stays 1.5 above the track, facing along it.
      rail::LocateResult at = net.Locate(Pos(rb));
      // Locate gives the full distance in space. A body that drifts sideways gets further than its
      // 1.5 height from the track, so this one number checks both.
      ASSERT_NEAR(at.distance, 1.5f, 2e-2f) << rb->gameObject().name << " at step " << i;
      Vec3 t = net.Sample(at.piece, at.s).tangent;
      // fabs is there because the tangent follows the direction of the piece, whichever way the
      // body faces. 0.999 allows about 2.5 degrees.
      ASSERT_GT(std::fabs(Dot(rb->gameObject().forward(), t)), 0.999f);
    }
  }
  EXPECT_NEAR(vehicle->odometer, 700 * kStep * 15, 2e-2f);
  // 210 m of running puts the loco 230 m along. The bend ends at 175.7 with x 80, so the loco is
  // near x 134.
  EXPECT_GT(Pos(loco).x, 100) << "round the bend heading +x";
  EXPECT_NEAR(loco->velocity.x, 15, 1e-2f);
}

TEST_F(TrainsTest, JunctionTakesTheEnabledBranch) {
  struct Case {
    const char* name;
    bool toBranch;
  };
  for (Case c : {Case{"straight on", false}, Case{"branch", true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Load(kJunction, {.z = 20, .coachMass = 800});
    if (c.toBranch) {
      SetTrack("Branch", true);
      SetTrack("MainLine", false);
    }
    vehicle->speed = 20;
    // The loco ends 80 m past the fork. On the branch the 30 degree arc takes it to x 13.4 and the
    // straight to about 27; the coach, 12 m behind, reaches about 21.
    Steps(400);  // 160 m
    if (c.toBranch) {
      EXPECT_GT(Pos(loco).x, 20);
      EXPECT_GT(Pos(coach).x, 10);
    } else {
      EXPECT_NEAR(Pos(loco).x, 0, 1e-3f);
      EXPECT_NEAR(Pos(loco).z, 180, 0.05f);
    }
  }
}

TEST_F(TrainsTest, SwitchThrownUnderTheTrainDoesNotSplitIt) {
  Load(kJunction, {.z = 20, .coachMass = 800});
  SetTrack("Branch", true);
  SetTrack("MainLine", false);
  vehicle->speed = 10;
  // The wheel at the front passes the fork at 100; the coach is 15 m behind it.
  for (int i = 0; i < 1000 && Pos(wheel[0]).z < 105; ++i) Steps(1);
  // The switch has to change while the train lies across it. With the coach past the fork already,
  // the rest would prove nothing.
  ASSERT_LT(Pos(coach).z, 100);
  SetTrack("Branch", false);
  SetTrack("MainLine", true);
  Steps(300);
  EXPECT_GT(Pos(loco).x, 10);
  EXPECT_GT(Pos(coach).x, 1) << "the coach follows the locomotive onto the branch";
  const rail::RailNetwork& net = PhysicsWorld::Rails();
  rail::LocateResult at = net.Locate(Pos(coach));
  EXPECT_NEAR(at.distance, 1.5f, 2e-2f);
  // The gap is 12 along the track, and a straight line across the curve is slightly shorter, hence
  // the wide tolerance.
  EXPECT_NEAR(Distance(Pos(loco), Pos(coach)), 12, 0.1f);
}

TEST_F(TrainsTest, LineEndStopsTheFrontBodyExactlyAtTheBuffers) {
  Load(kStraight300, {.z = 280});
  vehicle->speed = 12;
  Steps(200);
  EXPECT_TRUE(vehicle->atLineEnd);
  EXPECT_EQ(vehicle->speed, 0);
  // Wheel0 runs 3 m ahead of the body, so it is the one that meets the end. Stopping by the loco's
  // own position would push the wheel off the line.
  EXPECT_NEAR(Pos(wheel[0]).z, 300, 1e-3f) << "the front-most body stands at the end";
  EXPECT_NEAR(Pos(loco).z, 297, 1e-3f);
  EXPECT_EQ(loco->velocity, Vec3{});
  // Pushing on does nothing; backing off leaves the buffers.
  Torque(20000);
  Steps(1);
  EXPECT_TRUE(vehicle->atLineEnd);
  EXPECT_NEAR(Pos(wheel[0]).z, 300, 1e-3f);
  for (int i = 0; i < 10; ++i) {
    Torque(-40000);
    Steps(1);
  }
  EXPECT_FALSE(vehicle->atLineEnd);
  EXPECT_LT(Pos(wheel[0]).z, 300);
}

TEST_F(TrainsTest, TrainActivatedLaterIsPutOnTheRailsThen) {
  LoadText(Scene(kStraight300, TrainJson({.z = 40})));
  GameObject* train = World::Get().FindByPath("/Train");
  train->SetActive(false);
  // These steps pass while the train is inactive, so its bodies have to find the rails after it is
  // switched on and not at load.
  Steps(5);
  train->SetActive(true);
  vehicle = train->GetComponent<RailVehicle>();
  vehicle->speed = 5;
  Steps(50);
  EXPECT_NEAR(train->FindChild("Loco")->position().z, 45, 1e-3f);
}

TEST_F(TrainsTest, TrainFarFromAnyRailStaysPutWithAnError) {
  LogCapture log;
  LoadText(Scene(kStraight300, R"({"name": "Far", "position": [500, 0, 0], "components": [{"type": "RailVehicle"}],
      "children": [{"name": "Body", "components": [{"type": "Rigidbody"}]}]})"));
  // With a speed set, a train that did get on the rails would move, so staying put is a real
  // result.
  World::Get().FindByPath("/Far")->GetComponent<RailVehicle>()->speed = 5;
  Steps(10);
  EXPECT_TRUE(log.Contains("RailVehicle on /Far: its first body /Far/Body")) << (log.lines.empty() ? "" : log.lines[0]);
  // The position must be exactly the placed one: the body is neither pulled to the rail 500 m away
  // nor moved by its speed.
  EXPECT_EQ(World::Get().FindByPath("/Far/Body")->position(), (Vec3{500, 0, 0}));
}

}  // namespace
}  // namespace ts::test
