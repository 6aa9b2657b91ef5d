// Physics in scene files and around them: rails built from rail colliders,
// "along" placement, riders through switches, raycasts and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestStep.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Widgets.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

// Compares axis by axis, so a point may be off by tol in x, y and z at once. Tests pass a smaller
// tol for unit vectors such as forward(), where 2e-3 would hide a real turn.
void ExpectNear(Vec3 got, Vec3 want, float tol = 2e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Counts OnTap calls, so a test can tell one tap from none or two. The scene text creates it by
// the type name "TapTarget".
class TapTarget : public Component {
  TS_COMPONENT(TapTarget, Component)
 public:
  int taps = 0;
  void OnTap() override { ++taps; }
};
TS_REFLECT(TapTarget) { c.Field("taps", &TapTarget::taps); }

class PhysicsSceneTest : public WorldTest {
 protected:
  // Runs physics steps alone, not whole frames. Simulated time is n * 0.02 s, so Steps(50) is one
  // second.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld::Get().PhysicsStep(kStep);
  }
  static GameObject* Obj(const std::string& path) { return World::Get().FindByPath(path); }
  // Builds a scene file from text and returns the loader's error ("" when it loads).
  static std::string LoadError(const std::string& objects) {
    std::string err;
    // Success is judged by staged, not by err being empty, so text left in err by a file that does
    // load would not count as an error.
    auto staged = SceneFile::BuildFromText(R"({"objects": [)" + objects + "]}", "along.json", err);
    return staged ? "" : err;
  }
};

// A rail heading +x from (10, 0, 0): 100 straight, then a quarter turn right
// of radius 50 to heading 180 (-z).
const char* kBend = R"({"name": "MainLine", "position": [10, 0, 0], "rotation": [0, 90, 0],
    "components": [{"type": "RailCollider", "pieces": [{"straight": 100}, {"arc": 50, "angle": 90}],
                    "points": {"spur": 50}}]})";

// Each object checks one part of "along": Signal the side and height offsets, Back the extra yaw,
// Child a parent that has its own pose, and OnSpur a rail that hangs on another rail.
TEST_F(PhysicsSceneTest, AlongPlacesObjectsOnTheRailFacingAlongIt) {
  const float mid = 100 + 50 * kPi / 4;  // halfway round the bend, heading 135
  LoadText(std::string(R"({"objects": [
    {"name": "Signal", "along": {"rail": "MainLine", "at": )") +
           std::to_string(mid) + R"(, "side": 2, "height": 1}},
    {"name": "Back", "along": {"rail": "MainLine", "at": 50, "yaw": 180}},
    {"name": "Group", "position": [5, 0, 5], "rotation": [0, 30, 0],
     "children": [{"name": "Child", "along": {"rail": "MainLine", "at": 10}}]},
    {"name": "OnSpur", "along": {"rail": "Spur", "at": 10, "side": -1}},
    {"name": "Spur", "components": [{"type": "RailCollider", "startAt": "MainLine.spur", "pieces": [{"straight": 20}]}]},
    )" + kBend +
           "]}");
  // Arc centre (110, 0, -50); at heading 135 the right-hand side points to (-1, 0, -1) / sqrt 2.
  const float r = 0.70710678f;
  // The centre line is 50 from the arc centre at 45 degrees, which is (145.36, 0, -14.64). Side 2
  // takes 1.41 off both x and z, and height lifts y, giving (143.94, 1, -16.06).
  ExpectNear(Obj("/Signal")->position(), {110 + 50 * r - 2 * r, 1, -50 + 50 * r - 2 * r});
  ExpectNear(Obj("/Signal")->forward(), {r, 0, -r}, 1e-4f);
  ExpectNear(Obj("/Signal")->up(), {0, 1, 0}, 1e-4f);
  ExpectNear(Obj("/Back")->position(), {60, 0, 0});
  ExpectNear(Obj("/Back")->forward(), {-1, 0, 0}, 1e-4f);
  // "along" fixes the world pose. Group stands at (5, 0, 5) turned by 30 degrees, yet Child must
  // end up 10 along the rail at (20, 0, 0) with the rail's heading.
  ExpectNear(Obj("/Group/Child")->position(), {20, 0, 0}, 1e-3f);
  ExpectNear(Obj("/Group/Child")->forward(), {1, 0, 0}, 1e-4f);
  // A rail that leaves from another's point, listed before it in the file.
  ExpectNear(Obj("/OnSpur")->position(), {70, 0, 1});
  // The world network agrees with what the file worked out.
  Vec3 pos;
  Quat rot;
  // PoseAt takes the distance and the side but no height, so the next check adds the 1 that
  // "height" gave Signal.
  ASSERT_TRUE(Obj("/MainLine")->GetComponent<RailCollider>()->PoseAt(mid, 2, pos, rot));
  ExpectNear(pos + Vec3{0, 1, 0}, Obj("/Signal")->position());
  EXPECT_NEAR(Obj("/MainLine")->GetComponent<RailCollider>()->Length(), 100 + 50 * kPi / 2, 1e-3f);
  EXPECT_NEAR(Obj("/Spur")->GetComponent<RailCollider>()->Length(), 20, 1e-4f);
  // The line is only 178.54 long. PoseAt answers an off-rail distance with false, where the scene
  // loader refuses the whole file.
  EXPECT_FALSE(Obj("/MainLine")->GetComponent<RailCollider>()->PoseAt(500, 0, pos, rot));
}

// A bad "along" stops the file from loading. The error has to carry both the reason and the object
// that asked, so that a scene writer can find the entry.
TEST_F(PhysicsSceneTest, AlongRefusesTheFileWithTheObjectAndTheReason) {
  struct Case {
    const char* along;
    const char* want;
  };
  const Case cases[] = {
      {R"({"rail": "Nope", "at": 1})", R"(no rail object named "Nope" in this scene)"},
      {R"({"rail": "Plain", "at": 1})", R"(object "Plain" (/Plain) has no RailCollider)"},
      {R"({"rail": "MainLine", "at": 500})", R"("at" 500 is off rail "MainLine")"},
      {R"({"rail": "MainLine", "at": -1})", R"("at" -1 is off rail "MainLine")"},
      {R"({"rail": "MainLine"})", R"("at": the distance along the rail is missing)"},
      {R"({"rail": "MainLine", "at": "far"})", R"("at": expected a number)"},
      {R"({"rail": "MainLine", "at": 1, "sideways": 2})", R"(unknown key "sideways")"},
      {R"({"rail": "Broken", "at": 1})", R"(rail "Broken" startAt: no rail object named "Ghost")"},
      {R"({"rail": "BadPoint", "at": 1})", R"(has no point 'nowhere')"},
      {R"("MainLine")", R"(expected {"rail")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.along);
    // The scene is the same for each case and only the value of Lamp's "along" changes. Broken and
    // BadPoint are always there, so their errors must come up in the cases that place Lamp on
    // them, and the MainLine cases must still report their own reason.
    std::string err = LoadError(std::string(kBend) + R"(, {"name": "Plain"},
        {"name": "Broken", "components": [{"type": "RailCollider", "startAt": "Ghost.p", "pieces": [{"straight": 5}]}]},
        {"name": "BadPoint", "components": [{"type": "RailCollider", "startAt": "MainLine.nowhere", "pieces": [{"straight": 5}]}]},
        {"name": "Lamp", "along": )" +
                                c.along + "}");
    EXPECT_NE(err.find(c.want), std::string::npos) << err;
    EXPECT_NE(err.find("(\"Lamp\").along"), std::string::npos) << err;
  }
}

// Unlike a bad "along", a rail that cannot be built does not refuse the file: the scene loads, the
// reason goes to the log and the other rails keep working.
TEST_F(PhysicsSceneTest, RailsThatCannotBeBuiltSayWhichAndWhy) {
  struct Case {
    const char* rail;
    const char* want;
  };
  const Case cases[] = {
      {R"("startAt": "Ghost.p", "pieces": [{"straight": 5}])",
       R"(RailCollider on /Bad: startAt "Ghost.p" names rail "Ghost", which is not in the scene)"},
      {R"("startAt": "MainLine.nowhere", "pieces": [{"straight": 5}])", "has no point 'nowhere'"},
      {R"("pieces": [{"curve": 5}])", R"(RailCollider on /Bad: pieces[0]: unknown key "curve")"},
      {R"("pieces": [{"arc": 5}])", R"(pieces[0]: an arc needs "angle")"},
      {R"("pieces": [{"straight": -5}])", "must be positive"},
      {R"("pieces": [])", "pieces: expected a list"},
      {R"("startAt": "MainLine", "pieces": [{"straight": 5}])", R"(expected "RailObjectName.pointName")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rail);
    // gtest calls SetUp once per test, not once per loop pass, so it is called by hand to give
    // each case its own start.
    SetUp();
    // Made before LoadText and anew for each case, so it catches messages from the load as well as
    // the step, and none from the case before.
    LogCapture log;
    LoadText(std::string(R"({"objects": [)") + kBend + R"(, {"name": "Bad", "components": [{"type": "RailCollider", )" +
             c.rail + "}]}]}");
    Steps(1);
    EXPECT_TRUE(log.Contains(c.want)) << (log.lines.empty() ? "(no log)" : log.lines.back());
    RailCollider* bad = Obj("/Bad")->GetComponent<RailCollider>();
    // The component stays on its object after the failure. Callers can tell by kNone and a length
    // of 0 that it has no track.
    EXPECT_EQ(bad->pathId(), rail::kNone);
    EXPECT_EQ(bad->Length(), 0);
    EXPECT_NEAR(Obj("/MainLine")->GetComponent<RailCollider>()->Length(), 100 + 50 * kPi / 2, 1e-3f);
  }
}

TEST_F(PhysicsSceneTest, EachSceneHasItsOwnRails) {
  LoadText(std::string(R"({"objects": [)") + kBend + "]}");
  // The 100 straight is cut at "spur" into 50 and 50, and the arc is the third piece.
  ASSERT_EQ(PhysicsWorld::Rails().PieceCount(), 3u) << "the straight is split at the point";
  LogCapture log;
  LoadText(
      R"({"objects": [{"name": "MainLine", "components": [{"type": "RailCollider", "pieces": [{"straight": 40}]}]}]})");
  Steps(1);
  // The second scene uses the name MainLine again. A rail network refuses a path name that is
  // already taken, so a rail left over from the first scene would show up here as a logged error.
  // front() is reached only when the check fails, which means there is a line to print.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(PhysicsWorld::Rails().PieceCount(), 1u);
  EXPECT_NEAR(Obj("/MainLine")->GetComponent<RailCollider>()->Length(), 40, 1e-4f);
}

// Straight 100 along +z with a branch turning left at 50.
const char* kFork = R"(
  {"name": "MainLine", "components": [{"type": "RailCollider", "pieces": [{"straight": 100}], "points": {"fork": 50}}]},
  {"name": "Branch", "components": [{"type": "RailCollider", "enabled": false, "startAt": "MainLine.fork",
     "pieces": [{"arc": 40, "angle": -90}, {"straight": 20}]}]},
  {"name": "Car", "position": [0, 0.5, 10], "components": [{"type": "RailRider"}]})";

TEST_F(PhysicsSceneTest, RiderFollowsTheSwitchAndTurnsWithTheTrack) {
  LoadText(std::string(R"({"objects": [)") + kFork + "]}");
  RailRider* car = Obj("/Car")->GetComponent<RailRider>();
  EXPECT_NEAR(car->Move(30), 30, 1e-4f);
  ExpectNear(Obj("/Car")->position(), {0, 0.5f, 40});
  // Thrown by a tap: the branch is on, the straight road off.
  Obj("/Branch")->GetComponent<RailCollider>()->SetEnabled(true);
  // The car still stands on MainLine at 40 when that rail is turned off. This must not stop it: it
  // rolls the last 10 to the fork, and the switch setting matters only for the piece it enters
  // there.
  Obj("/MainLine")->GetComponent<RailCollider>()->SetEnabled(false);
  car->Move(10 + 40 * kPi / 2);  // to the end of the quarter turn
  // The left quarter turn of radius 40 starts at (0, 0, 50) and ends at (-40, 0, 90) heading -x.
  // The car keeps the 0.5 height it was placed with.
  ExpectNear(Obj("/Car")->position(), {-40, 0.5f, 90}, 1e-2f);
  ExpectNear(Obj("/Car")->forward(), {-1, 0, 0}, 1e-3f);
  EXPECT_FALSE(car->atLineEnd);
  // Move returns the distance really covered, not the one asked for: only the 20 straight is left
  // after the turn.
  EXPECT_NEAR(car->Move(1000), 20, 1e-2f) << "stops where the branch ends";
  EXPECT_TRUE(car->atLineEnd);
  ExpectNear(Obj("/Car")->position(), {-60, 0.5f, 90}, 1e-2f);
  // And back again.
  EXPECT_NEAR(car->Move(-25), -25, 1e-3f);
  // Backing off by 25 crosses the 20 straight and goes 5 into the arc, so the end flag has to
  // clear again.
  EXPECT_FALSE(car->atLineEnd);
}

TEST_F(PhysicsSceneTest, RiderWithASpeedMovesEveryStepAndStopsAtTheEnd) {
  LoadText(std::string(R"({"objects": [)") + kFork + "]}");
  RailRider* car = Obj("/Car")->GetComponent<RailRider>();
  car->speed = 10;
  Steps(50);
  // 50 steps at speed 10 cover 10, from z 10 to 20.
  ExpectNear(Obj("/Car")->position(), {0, 0.5f, 20});
  EXPECT_NEAR(car->travelled, 10, 1e-3f);
  Steps(1000);
  // 1000 more steps would cover 200, but only 80 of line is left. Branch is disabled, so the car
  // passes the fork straight on.
  ExpectNear(Obj("/Car")->position(), {0, 0.5f, 100});
  EXPECT_TRUE(car->atLineEnd);
}

// Around encloses the origin with half size 1.5, so the rays from there start inside it and have
// to pass it by.
TEST_F(PhysicsSceneTest, RaycastHitsTheNearestColliderNotOneItStartsIn) {
  LoadText(R"({"objects": [
    {"name": "Near", "position": [0, 0, 10], "components": [{"type": "SphereCollider", "radius": 1}]},
    {"name": "Far", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [4, 4, 2]}]},
    {"name": "Pill", "position": [0, 5, 30], "components": [{"type": "CapsuleCollider", "radius": 1, "height": 6, "direction": 0}]},
    {"name": "Around", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]}]})");
  struct Case {
    Vec3 from, dir;
    float max;
    const char* want;
    float at;
  };
  // Distances run to the surface, not the centre: Near is met at 10 - 1 = 9, and Far from z 15 at
  // 19 - 15 = 4. Pill lies along x with half length 3, so it is met at x -3 after 7 from the side,
  // and at z 29 after 9 from the front. The ray with max 5 ends short of Near.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 100, "Near", 9},    {{0, 0, 15}, {0, 0, 1}, 100, "Far", 4},
      {{0, 0, 15}, {0, 0, -1}, 100, "Near", 4},  {{0, 0, 0}, {0, 0, 1}, 5, nullptr, 0},
      {{-10, 5, 30}, {1, 0, 0}, 100, "Pill", 7}, {{2, 5, 20}, {0, 0, 1}, 100, "Pill", 9},
      {{0, 0, 0}, {1, 0, 0}, 100, nullptr, 0},  // starts inside "Around" only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want ? c.want : "nothing");
    Vec3 hit;
    Collider* got = PhysicsWorld::Get().Raycast(c.from, c.dir, c.max, &hit);
    if (!c.want) {
      EXPECT_EQ(got, nullptr);
      continue;
    }
    // ASSERT leaves the test at once, so a miss does not reach the lines below that read through
    // got.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->gameObject().name, c.want);
    EXPECT_NEAR(Distance(hit, c.from), c.at, 1e-3f);
  }
}

// Camera, Target, Blocker and Bare share x 0 and y 2, so they line up on the camera's axis.
// Blocker is inactive and Bare has no collider, so neither stops a tap until a test changes that.
const char* kTapScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 2, -10], "components": [{"type": "Camera"}]},
  {"name": "Target", "position": [0, 2, 10], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "TapTarget"}]},
  {"name": "Blocker", "active": false, "position": [0, 2, 0], "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "TapTarget"}]},
  {"name": "Bare", "position": [0, 2, 5]}]})";

TEST_F(PhysicsSceneTest, TapsReachTheObjectUnderTheFinger) {
  LoadText(kTapScene);
  TapTarget* target = Obj("/Target")->GetComponent<TapTarget>();
  // Target lies on the camera's axis and so shows at (640, 360). Bare is nearer but must not be
  // picked, because it has no collider.
  EXPECT_EQ(UiSystem::Get().worldPicker(Vec2{640, 360}), Obj("/Target"));
  EXPECT_EQ(UiSystem::Get().worldPicker(Vec2{10, 10}), nullptr);
  std::string out, err;
  EXPECT_EQ(Script("tap Target\n", &out, &err), 0) << err;
  EXPECT_EQ(target->taps, 1);
  // A finger on the screen through the input path.
  EXPECT_EQ(Script("touch 0 began 640 360\nframes 1\ntouch 0 ended 640 360\nframes 1\n", &out, &err), 0) << err;
  // Began and ended, a frame apart, make one tap together, so the count goes from 1 to 2 and not
  // to 3.
  EXPECT_EQ(target->taps, 2);
}

TEST_F(PhysicsSceneTest, TapThatCannotLandSaysWhy) {
  struct Case {
    const char* name;
    // Run after LoadText, because it looks up objects that exist only once the scene is loaded.
    std::function<void()> arrange;
    const char* object;
    const char* want;
  };
  const Case cases[] = {
      {"hidden", [] { Obj("/Blocker")->SetActive(true); }, "Target",
       R"("Target" is hidden at (640, 360) behind "Blocker")"},
      {"off screen",
       [] {
         Obj("/Target")->localPosition = {100, 2, 10};
       },
       "Target", R"("Target" is off screen)"},
      {"behind",
       [] {
         // The camera stands at z -10 facing +z, so z -20 puts Target behind it.
         Obj("/Target")->localPosition = {0, 2, -20};
       },
       "Target", R"("Target" is behind the camera)"},
      {"no collider", [] {}, "Bare", R"("Bare" has no enabled collider to tap)"},
      {"collider off", [] { Obj("/Target")->GetComponent<BoxCollider>()->SetEnabled(false); }, "Target",
       "no enabled collider"},
      {"no camera", [] { Obj("/Main Camera")->SetActive(false); }, "Target", "no camera shows the scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LoadText(kTapScene);
    c.arrange();
    std::string out, err;
    EXPECT_NE(Script(std::string("tap ") + c.object + "\n", &out, &err), 0);
    EXPECT_NE(err.find(c.want), std::string::npos) << err;
    // A refused tap must not reach Target by another way, so the script's failure and the count
    // are both checked.
    EXPECT_EQ(Obj("/Target")->GetComponent<TapTarget>()->taps, 0);
  }
}

}  // namespace
}  // namespace ts::test
