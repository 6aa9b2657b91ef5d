// Rigid bodies on their own: torque and force bookkeeping, drag, gravity,
// kinematic bodies, and the component fields as scene files name them.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestStep.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

// Pushes its body in Update, once per frame.
class FramePusher : public Component {
  TS_COMPONENT(FramePusher, Component)
 public:
  Vec3 torque;
  // Looks the body up again each frame and does nothing on an object without a Rigidbody. The push
  // lands in the body's pending torque, so how much one step applies depends on how many frames
  // ran since the step before.
  void Update() override {
    if (auto* rb = GetComponent<Rigidbody>()) rb->AddRelativeTorque(torque);
  }
};
TS_REFLECT(FramePusher) { c.Field("torque", &FramePusher::torque); }

class BodiesTest : public WorldTest {
 protected:
  Rigidbody* Body(const char* name, Vec3 at = {}) {
    GameObject* o = World::Get().CreateObject(name);
    o->localPosition = at;
    return o->AddComponent<Rigidbody>();
  }
  // Runs one physics step of kStep directly, without going through Frames. Tests that rely on
  // FramePusher use Frames instead, since its push comes from Update.
  static void Step() { PhysicsWorld::Get().PhysicsStep(kStep); }
};

TEST_F(BodiesTest, TorqueOfSeveralCallsIsAppliedOnceByTheNextStepThenCleared) {
  Rigidbody* rb = Body("wheel");
  rb->AddRelativeTorque({20000, 0, 0});
  rb->AddRelativeTorque({20000, 0, 5});
  rb->AddForce({1, 2, 3});
  // Calls add up per axis: 20000 + 20000 on x and 0 + 5 on z. Nothing is applied until the step.
  EXPECT_EQ(rb->pendingTorque(), (Vec3{40000, 0, 5}));
  EXPECT_EQ(rb->pendingForce(), (Vec3{1, 2, 3}));
  Step();
  EXPECT_EQ(rb->lastAppliedTorque(), (Vec3{40000, 0, 5}));
  EXPECT_EQ(rb->pendingTorque(), Vec3{});
  EXPECT_EQ(rb->pendingForce(), Vec3{});
  Step();
  EXPECT_EQ(rb->lastAppliedTorque(), Vec3{}) << "a step without new torque applies none";
}

TEST_F(BodiesTest, FrameTorqueBeforeAStepIsAppliedTogetherAtThatStep) {
  Rigidbody* rb = Body("wheel");
  // Lifts the default cap of 7, which a whole second of steady torque could otherwise reach.
  rb->maxAngularVelocity = 1e9f;
  rb->gameObject().AddComponent<FramePusher>()->torque = {100, 0, 0};
  // 60 frames a second against 50 steps: some frames run no step, so the
  // next step gets two frames' torque.
  int doubles = 0, singles = 0;
  for (int f = 0; f < 60; ++f) {
    uint64_t before = Time::fixedStepCount;
    Frames(1);
    const uint64_t steps = Time::fixedStepCount - before;
    // Without a step lastAppliedTorque still holds the value of an earlier step, and counting it
    // again would inflate the totals.
    if (steps == 0) continue;
    ASSERT_EQ(steps, 1u);
    const float applied = rb->lastAppliedTorque().x;
    // 100 is one frame's push and 200 is two. Both are exact in float, so comparing with == is
    // fine. Only frame 0 may show some other amount without failing.
    if (applied == 200) ++doubles;
    else if (applied == 100) ++singles;
    else if (f > 0) ADD_FAILURE() << "frame " << f << " applied " << applied;
  }
  // 60 frames at 60 a second hold 50 steps, so about 10 frames run none. That gives roughly 10
  // doubles and 40 singles, and the limits leave room for where the first step falls.
  EXPECT_GT(doubles, 5);
  EXPECT_GT(singles, 30);
}

TEST_F(BodiesTest, TorqueAddedWhileTimeStandsStillIsDropped) {
  Rigidbody* rb = Body("wheel");
  rb->gameObject().AddComponent<FramePusher>()->torque = {100, 0, 0};
  Frames(3);
  Time::timeScale = 0;
  Frames(30);
  EXPECT_EQ(rb->pendingTorque(), Vec3{}) << "paused frames carry no game time to act";
  Time::timeScale = 1;
  for (int i = 0; i < 10; ++i) {
    uint64_t before = Time::fixedStepCount;
    Frames(1);
    if (Time::fixedStepCount != before) {
      // The first step after the pause may carry two frames' torque at most. Had the 30 paused
      // frames piled up, it would apply 3000 or more.
      EXPECT_LE(rb->lastAppliedTorque().x, 200);
      break;
    }
  }
}

TEST_F(BodiesTest, LinearDragScalesVelocityEachStepAndNeverReversesIt) {
  struct Case {
    float drag;
    int steps;
    float want;
  };
  // With a step of 0.02 s, drag 2 multiplies the speed by 0.96: 10 becomes 9.6 after one step and
  // about 3.6 after 25. Drag 60 would give a factor of 1 - 1.2 = -0.2, which has to end at 0.
  const Case cases[] = {
      {0, 10, 10},                                   // no drag keeps the speed
      {2, 1, 10 * (1 - 2 * kStep)},                  // one step
      {2, 25, 10 * std::pow(1 - 2 * kStep, 25.0f)},  // compounds per step
      {60, 3, 0},                                    // drag x step > 1 stops, not reverses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("drag " + std::to_string(c.drag));
    World::Get().Reset();
    Rigidbody* rb = Body("puck");
    rb->velocity = {10, 0, 0};
    rb->drag = c.drag;
    float x = 0;
    for (int i = 0; i < c.steps; ++i) {
      Step();
      // Summed after the step on purpose: drag changes the velocity first and the new velocity
      // moves the object. For drag 2 the first step covers 9.6 * 0.02 = 0.192 m, not 0.2.
      x += rb->velocity.x * kStep;
    }
    EXPECT_NEAR(rb->velocity.x, c.want, 1e-4f);
    // The tolerance above would let a tiny negative speed through; this does not.
    EXPECT_GE(rb->velocity.x, 0);
    EXPECT_NEAR(rb->gameObject().position().x, x, 1e-3f) << "the object moves by the velocity after drag";
  }
}

TEST_F(BodiesTest, ForceGravityAndKinematicBodies) {
  Rigidbody* pushed = Body("pushed");
  pushed->mass = 4;
  pushed->AddForce({8, 0, 0});
  Rigidbody* falling = Body("falling", {0, 100, 0});
  falling->useGravity = true;
  Rigidbody* held = Body("held", {5, 5, 5});
  // This body gets gravity, a velocity and a force all at once, so the checks below show that a
  // kinematic body ignores each of them.
  held->isKinematic = true;
  held->useGravity = true;
  held->velocity = {1, 0, 0};
  held->AddForce({100, 0, 0});
  Step();
  // Force over mass times step: 8 / 4 * 0.02 = 0.04.
  EXPECT_NEAR(pushed->velocity.x, 8.0f / 4 * kStep, 1e-6f);
  EXPECT_NEAR(falling->velocity.y, -9.81f * kStep, 1e-5f);
  EXPECT_LT(falling->gameObject().position().y, 100);
  EXPECT_EQ(held->gameObject().position(), (Vec3{5, 5, 5})) << "game code moves kinematic bodies";
  EXPECT_EQ(held->velocity, (Vec3{1, 0, 0}));
  // The step discards the force even though it moved nothing, so it cannot build up on a kinematic
  // body.
  EXPECT_EQ(held->pendingForce(), Vec3{});
}

TEST_F(BodiesTest, SpinIsCappedByMaxAngularVelocity) {
  Rigidbody* rb = Body("wheel");
  EXPECT_EQ(rb->maxAngularVelocity, 7);
  rb->AddRelativeTorque({1e6f, 0, 0});
  Step();
  EXPECT_NEAR(rb->angularVelocity.Length(), 7, 1e-4f);
  // The cap is read again at each step, so the second push takes the same body from 7 up to the
  // new limit.
  rb->maxAngularVelocity = 80;
  rb->AddRelativeTorque({1e6f, 0, 0});
  Step();
  EXPECT_NEAR(rb->angularVelocity.x, 80, 1e-3f);
}

TEST_F(BodiesTest, BadMassIsReportedWithTheObjectAndReplaced) {
  LogCapture log;
  Rigidbody* rb = Body("ghost");
  // Dividing the force by this mass would make the velocity infinite. The step writes 1 back into
  // the field before using it, so the force of 1 gives a finite speed.
  rb->mass = 0;
  rb->AddForce({1, 0, 0});
  Step();
  EXPECT_TRUE(log.Contains("Rigidbody on /ghost: mass 0")) << (log.lines.empty() ? "" : log.lines[0]);
  EXPECT_EQ(rb->mass, 1);
  EXPECT_TRUE(std::isfinite(rb->velocity.x));
}

TEST_F(BodiesTest, SceneFilesSetEveryFieldByItsName) {
  LoadText(R"({"objects": [
    {"name": "B", "components": [
      {"type": "Rigidbody", "mass": 3, "velocity": [1, 2, 3], "drag": 0.5, "angularVelocity": [4, 0, 0],
       "maxAngularVelocity": 80, "isKinematic": true, "useGravity": true},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
      {"type": "SphereCollider", "radius": 0.25},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 3, "direction": 2},
      {"type": "WheelInfo", "radius": 0.45}]},
    {"name": "R", "components": [
      {"type": "RailCollider", "pieces": [{"straight": 50}], "points": {"p": 10}, "drawTrack": false,
       "startAt": "", "endAt": ""},
      {"type": "RailVehicle", "wheelRadius": 0.6, "rollingResistance": 0.2, "speed": 0, "odometer": 0,
       "atLineEnd": false, "blocked": false},
      {"type": "RailRider", "speed": 2, "atLineEnd": false, "travelled": 0}]}
  ]})");
  GameObject* b = World::Get().Find("B");
  ASSERT_TRUE(b);
  auto* rb = b->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 3);
  EXPECT_EQ(rb->velocity, (Vec3{1, 2, 3}));
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_EQ(rb->angularVelocity, (Vec3{4, 0, 0}));
  EXPECT_EQ(rb->maxAngularVelocity, 80);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_TRUE(rb->useGravity);
  auto* box = b->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->center, (Vec3{0, 1, 0}));
  EXPECT_EQ(box->size, (Vec3{2, 3, 4}));
  EXPECT_EQ(b->GetComponent<SphereCollider>()->radius, 0.25f);
  auto* cap = b->GetComponent<CapsuleCollider>();
  EXPECT_EQ(cap->radius, 0.3f);
  EXPECT_EQ(cap->height, 3);
  EXPECT_EQ(cap->direction, 2);
  EXPECT_EQ(b->GetComponent<WheelInfo>()->radius, 0.45f);
  GameObject* r = World::Get().Find("R");
  auto* rc = r->GetComponent<RailCollider>();
  EXPECT_FALSE(rc->drawTrack);
  EXPECT_EQ(rc->points->at("p"), 10);
  // The length is worked out from the pieces, here a single straight of 50.
  EXPECT_NEAR(rc->Length(), 50, 1e-3f);
  EXPECT_EQ(r->GetComponent<RailVehicle>()->wheelRadius, 0.6f);
  EXPECT_EQ(r->GetComponent<RailVehicle>()->rollingResistance, 0.2f);
  EXPECT_EQ(r->GetComponent<RailRider>()->speed, 2);
  // The runner reaches them by the same names.
  std::string out;
  EXPECT_EQ(Script("expect /B:Rigidbody.drag == 0.5\ncall /B:Rigidbody.AddRelativeTorque [1,0,0]\n"
                   "expect /B:Rigidbody.maxAngularVelocity == 80\n",
                   &out),
            0)
      << out;
  // The script's call acted on this same live body, and no step has run since, so the torque is
  // still pending.
  EXPECT_EQ(rb->pendingTorque(), (Vec3{1, 0, 0}));
}

}  // namespace
}  // namespace ts::test
