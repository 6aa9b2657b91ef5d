/*
 * Checks the follow camera's swipes, views and settling, then the effect camera and the buttons
 * that switch between cameras. The Orbit tests boot a driving scene, feed touches one frame at a
 * time and read the rig's rot_offset and height, or its final position once damping has run out.
 * The view is chosen through tc->camCount, which the rig picks up on the next frame. Touches and
 * leftover turning carry over between frames, so tests lift fingers and wait before starting an
 * unrelated swipe.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "driving/DrivingFixture.h"

namespace ts::test {
namespace {

class OrbitTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    // The screen size must be set before Boot(), because the rig works out its swipe rectangle
    // from it at start.
    Screen::width = 1280;
    Screen::height = 720;
    Boot();
    rig = Orbit::instance.get();
    ASSERT_TRUE(rig);
  }
  // Steps a frame after each event, so the rig sees every phase on its own.
  void Touch(int finger, TouchPhase phase, Vec2 at) {
    Input::FeedTouch(finger, phase, at);
    Frames(1);
  }
  /// A one-finger swipe: down at `from`, one move by `by`; the finger stays down.
  void Swipe(Vec2 from, Vec2 by) {
    Touch(1, TouchPhase::Began, from);
    Touch(1, TouchPhase::Moved, from + by);
  }
  Orbit* rig = nullptr;
};

TEST_F(OrbitTest, StartSetsTheFollowDistancesAndTheSwipeRectangle) {
  EXPECT_FLOAT_EQ(rig->height, 3.5f);
  EXPECT_FLOAT_EQ(rig->distance, 10);
  EXPECT_FLOAT_EQ(rig->damp_height, 2);
  EXPECT_FLOAT_EQ(rig->damp_rotation, 3);
  // The rectangle's fields are read by path through a Runner, the way a script reads them.
  Runner r(std::cout, std::cerr);
  json v;
  std::string err;
  ASSERT_TRUE(r.Read("Orbit.instance.x_point", v, err)) << err;
  EXPECT_FLOAT_EQ(v.get<float>(), 320);
  ASSERT_TRUE(r.Read("Orbit.instance.y_point", v, err));
  EXPECT_FLOAT_EQ(v.get<float>(), 144);
  ASSERT_TRUE(r.Read("Orbit.instance.width_point", v, err));
  // About 807.7: this is the band's right edge, not its width, as the swipe cases in the next test
  // show.
  EXPECT_NEAR(v.get<float>(), 1280 - 1280 / 2.71f, 1e-3);
  ASSERT_TRUE(r.Read("Orbit.instance.height_point", v, err));
  EXPECT_FLOAT_EQ(v.get<float>(), 600);
}

TEST_F(OrbitTest, ASwipeTurnsTheViewOnlyWhenItBeginsInsideTheBand) {
  struct Case {
    Vec2 at;
    bool turns;
  };
  // The band runs from 320 to about 807.7 across and from 144 to 600 up. Its lower edges are
  // outside, so a swipe from exactly x 320 or y 144 does nothing, while one from {800, 590} still
  // turns.
  const Case cases[] = {{{640, 360}, true},  {{300, 360}, false}, {{320, 360}, false}, {{640, 100}, false},
                        {{640, 144}, false}, {{640, 650}, false}, {{900, 360}, false}, {{800, 590}, true}};
  for (const Case& c : cases) {
    // Each case starts from zero, so the offset shows this swipe alone: 50 px gives 4.5 degrees,
    // well over the threshold of 1.
    rig->rot_offset = {};
    Swipe(c.at, {50, 0});
    EXPECT_EQ(std::fabs(rig->rot_offset.y) > 1, c.turns) << c.at.x << "," << c.at.y;
    Touch(1, TouchPhase::Ended, c.at + Vec2{50, 0});
    Frames(60);  // let any swipe die away
  }
}

TEST_F(OrbitTest, TheSwipeKeepsTurningAndDiesAwayByATenthEachFrame) {
  Swipe({640, 360}, {50, 0});
  // 50 px x 0.1 sensitivity, already decayed once.
  EXPECT_NEAR(rig->rot_offset.y, -4.5f, 1e-4);
  Frames(1);  // the finger stays where it is
  // Each frame turns nine tenths as far as the one before, 4.5, 4.05, then 3.645, and the offset
  // adds them up. A swipe to the right makes it negative.
  EXPECT_NEAR(rig->rot_offset.y, -4.5f - 4.05f, 1e-4);
  Frames(1);
  EXPECT_NEAR(rig->rot_offset.y, -4.5f - 4.05f - 3.645f, 1e-3);
  EXPECT_FLOAT_EQ(rig->rot_offset.x, 0);
}

TEST_F(OrbitTest, ASecondFingerStopsTheSwipeButNotItsDecay) {
  Swipe({640, 360}, {50, 0});
  Touch(2, TouchPhase::Began, {700, 300});
  float before = rig->rot_offset.y;
  // Both fingers move: no new swipe step, the old one still decays.
  Input::FeedTouch(1, TouchPhase::Moved, {800, 360});
  // Both moves are fed before a single frame, so the rig sees two moving fingers at once.
  Input::FeedTouch(2, TouchPhase::Moved, {800, 300});
  Frames(1);
  float step = before - rig->rot_offset.y;
  // The frame of the second touch already used the 4.05 step, so this one is 3.645. A new step
  // from the first finger's 110 px move would have added far more.
  EXPECT_NEAR(step, 4.5f * 0.9f * 0.9f, 1e-3);
  // Lifting the second finger does not resume the swipe.
  Touch(2, TouchPhase::Ended, {800, 300});
  Frames(1);
  Touch(1, TouchPhase::Moved, {900, 360});
  float after = rig->rot_offset.y;
  Frames(1);
  // A resumed swipe of 100 px would turn 9 degrees in its own frame and 8.1 in this one, over the
  // limit; the old swipe's decay stays well below it.
  EXPECT_LT(std::fabs(rig->rot_offset.y - after), 4.0f);
}

TEST_F(OrbitTest, SwipingUpAndDownStopsAtTheHeightLimits) {
  Swipe({640, 400}, {0, -190});  // downwards raises the camera
  // The swipe goes on raising the camera as it decays, so the limit is checked after it has run
  // out.
  Frames(60);
  EXPECT_FLOAT_EQ(rig->height, 10);
  // The finger is lifted so that the next touch begins a new swipe; both swipes start inside the
  // band.
  Touch(1, TouchPhase::Ended, {640, 210});
  Swipe({640, 200}, {0, 390});
  Frames(60);
  EXPECT_FLOAT_EQ(rig->height, 3.5f);
}

TEST_F(OrbitTest, EachViewTrailsItsAnchorAndOnlyTheChaseViewKeepsTheSwipe) {
  // A leftover turn of 40 degrees must give way to each fixed view's own yaw: 0, 15 and 0.
  rig->rot_offset = {0, 40, 0};
  struct Case {
    int mode;
    const char* anchor;
    float yaw;
  };
  const Case cases[] = {{1, "DriverPos", 0}, {2, "SidePos", 15}, {3, "TopPos", 0}};
  for (const Case& c : cases) {
    tc->camCount = c.mode;
    Frames(1);
    EXPECT_EQ(rig->player.get(), Obj(TrainPath() + "/Loco/" + c.anchor)) << c.anchor;
    EXPECT_FLOAT_EQ(rig->rot_offset.y, c.yaw) << c.anchor;
  }
  tc->camCount = 0;
  Frames(1);
  EXPECT_EQ(rig->player.get(), Obj(TrainPath() + "/Loco/CamPos"));
  EXPECT_FLOAT_EQ(rig->rot_offset.y, 0);  // the top view left it at 0
}

TEST_F(OrbitTest, TheCameraSettlesBehindAndAboveItsTarget) {
  // Height and rotation are damped, so the camera needs time to reach its resting place.
  Seconds(20);
  Vec3 target = Obj(TrainPath() + "/Loco/CamPos")->position();
  Vec3 cam = rig->transform().position();
  EXPECT_NEAR(cam.x, target.x, 0.05);
  EXPECT_NEAR(cam.y, target.y + 3.5f, 0.05);
  EXPECT_NEAR(cam.z, target.z - 10, 0.05);
  Vec3 look = (target - cam).Normalized();
  EXPECT_NEAR(Dot(rig->transform().forward(), look), 1, 1e-4);
  // The side view trails with a 15-degree yaw offset.
  tc->camCount = 2;
  Seconds(20);
  // A yaw offset of 15 turns the camera to -15. DeltaAngle compares across the wrap, so 345 counts
  // as the same angle.
  EXPECT_NEAR(DeltaAngle(rig->transform().eulerAngles().y, -15), 0, 0.5);
}

TEST_F(OrbitTest, AfterACrashTheChaseViewCirclesAtHeightSix) {
  rig->isrotateCam = true;
  Frames(1);
  EXPECT_FLOAT_EQ(rig->height, 6);
  float yaw = rig->rot_offset.y;
  Frames(10);
  // Ten frames add 5 degrees, half a degree each.
  EXPECT_NEAR(rig->rot_offset.y - yaw, 5, 1e-3);
  EXPECT_FLOAT_EQ(rig->height, 6);
  // isrotateCam stays set, yet the top view puts the yaw back to 0.
  tc->camCount = 3;  // other views do not spin
  Frames(5);
  EXPECT_FLOAT_EQ(rig->rot_offset.y, 0);
}

TEST_F(DrivingTest, TheEffectCameraKeepsLookingAtTheTrain) {
  Boot();
  GameObject* fx = Obj("/FxCam");
  fx->SetActive(true);
  Frames(2);
  auto* effect = fx->GetComponent<SpecialEffectCamera>();
  EXPECT_EQ(effect->CamPos.get(), Obj(TrainPath() + "/Loco/CamPos"));
  Vec3 look = (effect->CamPos->position() - fx->position()).Normalized();
  // A dot product of 1 between unit vectors means the camera points straight at the anchor.
  EXPECT_NEAR(Dot(fx->forward(), look), 1, 1e-4);
}

class CameraSwitchTest : public WorldTest {};

TEST_F(CameraSwitchTest, EachButtonLeavesExactlyOneCameraOn) {
  LoadText(R"({"objects": [
    {"name": "A", "components": [{"type": "Camera"}]}, {"name": "B", "components": [{"type": "Camera"}]},
    {"name": "C", "components": [{"type": "Camera"}]},
    {"name": "Switch", "components": [{"type": "cameraswitch", "cams": ["/A:Camera", "/B:Camera", "/C:Camera"]}]},
    {"name": "Short", "components": [{"type": "cameraswitch", "cams": ["/A:Camera"]}]}]})");
  Frames(1);
  auto* sw = World::Get().FindByPath("/Switch")->GetComponent<cameraswitch>();
  Camera* cams[] = {World::Get().FindByPath("/A")->GetComponent<Camera>(),
                    World::Get().FindByPath("/B")->GetComponent<Camera>(),
                    World::Get().FindByPath("/C")->GetComponent<Camera>()};
  // The order visits all three cameras and ends on C, the state the refused call below must leave
  // alone.
  const int picks[] = {1, 2, 0, 2};
  for (int pick : picks) {
    if (pick == 0) sw->camMainMove();
    if (pick == 1) sw->camOneMove();
    if (pick == 2) sw->camTwoMove();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cams[i]->enabled(), i == pick) << "pick " << pick << " camera " << i;
  }
  LogCapture logs;
  // Short lists only A, so it has no second camera to turn on; the call logs and changes nothing.
  World::Get().FindByPath("/Short")->GetComponent<cameraswitch>()->camOneMove();
  EXPECT_TRUE(logs.Contains("needs three cameras"));
  // Nothing switched: the last pick still stands.
  EXPECT_FALSE(cams[0]->enabled());
  EXPECT_FALSE(cams[1]->enabled());
  EXPECT_TRUE(cams[2]->enabled());
}

}  // namespace
}  // namespace ts::test
