/*
 * Feeds touches to the garage camera frame by frame and checks how a drag moves its follow target,
 * where a drag may begin, and how the camera itself then moves and turns. The fixture builds a
 * small scene and allows dragging through the garage's flag. Each touch is one input followed by
 * one frame, and a step is measured from the previous touch point, so the order of the calls
 * decides the result. The last tests leave touch aside and cover the camera's fallback target, its
 * limits around an anchor and the view point a showroom train restores.
 */
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "menus/SelectionTrainScript.h"
#include "menus/TrainSelectionCamera.h"

namespace ts::test {
namespace {

// A camera with a follow target inside limits, and a garage that allows or
// forbids dragging; no showroom around it.
class GarageCameraTest : public MenuTest {
 protected:
  TrainSelectionCamera* cam = nullptr;
  TrainSelectionHandler* garage = nullptr;
  LogCapture quiet;  // the bare garage reports the widgets it lacks
  void SetUp() override {
    MenuTest::SetUp();
    LoadText(R"({"objects":[
      {"name":"UI","active":false},
      {"name":"Cam","position":[0,0,-10],"components":[{"type":"TrainSelectionCamera","trainSelectionUI":"/UI",
        "_StaticPos":"/Static","target":"/Look","_Target":"/Rig/Follow","fHeightDamping":0,
        "xLowerLimit":-3,"xHigherLimit":3,"yLowerLimit":-1,"yHigherLimit":2}]},
      {"name":"Static","position":[5,5,5]},{"name":"Look","position":[0,0,10]},
      {"name":"Rig","position":[100,0,0],"children":[{"name":"Follow"}]},
      {"name":"Garage","components":[{"type":"TrainSelectionHandler"}]}]})");
    cam = World::Get().FindObjectOfType<TrainSelectionCamera>();
    garage = World::Get().FindObjectOfType<TrainSelectionHandler>();
    // One frame lets the components start before dragging is allowed, so each test begins with the
    // permission given and no touch pending.
    Frames(1);
    garage->isCamRotation = true;
  }
  // The position is local to Rig, which stands at x 100. The limits of -3 to 3 apply to this local
  // value, as a world position would lie far outside them.
  Vec3 Follow() { return At("/Rig/Follow")->localPosition; }
  // The same finger id is used throughout, and the frame makes the camera handle each phase before
  // the next one is fed.
  void Touch(TouchPhase phase, float x, float y) {
    Input::FeedTouch(1, phase, {x, y});
    Frames(1);
  }
};

// The interface loads hidden, so the camera must have switched it on. The band fits a screen of
// 1280 by 720 with an eighth left out at each side and a tenth at top and bottom: 1280 / 8 = 160
// and 720 / 10 = 72.
TEST_F(GarageCameraTest, StartShowsTheInterfaceAndSetsTheDragBandFromTheScreen) {
  EXPECT_TRUE(Shown("/UI"));
  EXPECT_FLOAT_EQ(cam->xTouchLowerPos, 160);
  EXPECT_FLOAT_EQ(cam->xTouchHigherPos, 1120);
  EXPECT_FLOAT_EQ(cam->yTouchLowerPos, 72);
  EXPECT_FLOAT_EQ(cam->yTouchHigherPos, 648);
}

// A pixel is worth 0.02 units. The second 100 pixels would lead to 4 and are cut to 3, and 50
// pixels back then give 2. Vertically the sign is reversed: the release 100 pixels lower adds 2 to
// -1 and ends at 1.
TEST_F(GarageCameraTest, HundredPixelsRightMovesTheTargetTwoUnitsUpToTheLimit) {
  Touch(TouchPhase::Began, 400, 300);
  EXPECT_EQ(Follow(), Vec3());  // a began touch only marks the start
  Touch(TouchPhase::Moved, 500, 300);
  EXPECT_NEAR(Follow().x, 2, 1e-4);
  Touch(TouchPhase::Moved, 600, 300);
  EXPECT_NEAR(Follow().x, 3, 1e-4);  // clamped
  Touch(TouchPhase::Moved, 550, 300);
  EXPECT_NEAR(Follow().x, 2, 1e-4);  // back from the limit at once: the clamp keeps no excess
  Touch(TouchPhase::Moved, 550, 350);
  EXPECT_NEAR(Follow().y, -1, 1e-4);  // dragging up lowers the target
  Touch(TouchPhase::Ended, 550, 250);
  EXPECT_NEAR(Follow().y, 1, 1e-4);  // the release makes a last step
  EXPECT_FALSE(cam->_bIsTouch);
}

// The four starts miss the band on the left, right, bottom and top in turn. The later points all
// lie inside it, which shows that where a drag began decides, not where it goes.
TEST_F(GarageCameraTest, DragsBeginningOutsideTheBandNeverMove) {
  struct Start {
    float x, y;
  };
  for (Start s : {Start{100, 300}, Start{1150, 300}, Start{600, 50}, Start{600, 700}}) {
    // The number names the failing row: 100300 stands for the start at 100, 300.
    SCOPED_TRACE(s.x * 1000 + s.y);
    Touch(TouchPhase::Began, s.x, s.y);
    Touch(TouchPhase::Moved, 640, 360);
    Touch(TouchPhase::Moved, 700, 400);
    Touch(TouchPhase::Ended, 700, 400);
    EXPECT_EQ(Follow(), Vec3());
  }
}

// The step from 1000 to 1150 is 150 pixels, or 3 units, and lands exactly on the limit. Coming
// back inside does not revive the drag; after a new touch, 50 pixels left give 3 - 1 = 2.
TEST_F(GarageCameraTest, FingerLeavingTheBandStopsUntilANewTouch) {
  Touch(TouchPhase::Began, 1000, 300);
  Touch(TouchPhase::Moved, 1150, 300);  // this step began inside: it moves
  EXPECT_NEAR(Follow().x, 3, 1e-4);
  Touch(TouchPhase::Moved, 1000, 300);  // began outside: nothing
  Touch(TouchPhase::Moved, 900, 300);
  EXPECT_NEAR(Follow().x, 3, 1e-4);
  Touch(TouchPhase::Ended, 900, 300);
  Touch(TouchPhase::Began, 900, 300);
  Touch(TouchPhase::Moved, 850, 300);
  EXPECT_NEAR(Follow().x, 2, 1e-4);
}

// While dragging is forbidden even the release goes unseen, so the drag stays open with its start
// at 400. The new touch at 450 does not replace that start: moving to 500 gives 2 units, where a
// start at 450 would give 1.
TEST_F(GarageCameraTest, WhileForbiddenTouchesAreIgnoredAndADragIsFrozen) {
  Touch(TouchPhase::Began, 400, 300);
  garage->isCamRotation = false;
  Touch(TouchPhase::Moved, 500, 300);
  Touch(TouchPhase::Ended, 500, 300);
  EXPECT_EQ(Follow(), Vec3());
  EXPECT_TRUE(cam->_bIsTouch);  // neither ended nor continued
  garage->isCamRotation = true;
  Touch(TouchPhase::Began, 450, 300);  // a new touch while the old drag is still open: nothing
  EXPECT_EQ(Follow(), Vec3());
  Touch(TouchPhase::Moved, 500, 300);  // continues from the old start point
  EXPECT_NEAR(Follow().x, 2, 1e-4);
}

// An empty target is replaced by the static point in the next frame. The step is 3 / 60 = 0.05 of
// the way, from (0, 0, -10) towards (5, 5, 5), which gives (0.25, 0.25, -9.25). So fHeightDamping
// acts on all three axes, not only on the height.
TEST_F(GarageCameraTest, FollowsTheStaticPointWithoutATargetAndTurnsOnlyWithDamping) {
  cam->_Target.reset();
  cam->fHeightDamping = 3;
  Frames(1);
  EXPECT_EQ(cam->_Target.get(), At("/Static"));
  Vec3 from{0, 0, -10}, to{5, 5, 5};
  Vec3 expect = Lerp(from, to, (1.0f / 60) * 3);
  EXPECT_LT(Distance(cam->transform().position(), expect), 1e-3f);
  EXPECT_LT(Angle(cam->transform().rotation(), Quat()), 0.01f);  // rotationDamping 0: no turn

  // The factor becomes 1000 / 60, about 16.7. It must act like 1, leaving the camera facing the
  // look target and not turned past it.
  cam->rotationDamping = 1000;  // a factor above 1 turns all the way
  Frames(1);
  Vec3 fwd = cam->transform().forward();
  Vec3 want = (At("/Look")->position() - cam->transform().position()).Normalized();
  EXPECT_GT(Dot(fwd, want), 0.999f);
}

// The limits reach 2 to each side of the anchor, 1 below it and 3 above: x 4 gives 2 to 6 and y 1
// gives 0 to 4. With null for both arguments the camera falls back to the static point, and the
// damping, loaded as 0, becomes 2.
TEST_F(GarageCameraTest, ChangeTrainCameraSetsLimitsAroundTheAnchor) {
  GameObject* anchor = World::Get().CreateObject("Anchor");
  anchor->localPosition = {4, 1, 0};
  cam->ChangeTrainCamera(anchor, At("/Look"));
  EXPECT_EQ(cam->_Target.get(), anchor);
  EXPECT_EQ(cam->target.get(), At("/Look"));
  EXPECT_FLOAT_EQ(cam->xLowerLimit, 2);
  EXPECT_FLOAT_EQ(cam->xHigherLimit, 6);
  EXPECT_FLOAT_EQ(cam->yLowerLimit, 0);
  EXPECT_FLOAT_EQ(cam->yHigherLimit, 4);
  cam->ChangeTrainCamera(nullptr, nullptr);
  EXPECT_EQ(cam->_Target.get(), At("/Static"));
  EXPECT_FLOAT_EQ(cam->fHeightDamping, 2);
}

TEST_F(GarageCameraTest, ShowroomTrainKeepsAndRestoresItsFrontViewPoint) {
  LoadText(R"({"objects":[{"name":"Yard"},
    {"name":"Train","components":[{"type":"SelectionTrainScript","TrainFrontViewCameraPos":"/Train/Front",
      "TrainEngineTarget":"/Train/Engine"}],"children":[{"name":"Front","position":[0,2,6]},{"name":"Engine"}]}]})");
  auto* t = World::Get().FindObjectOfType<SelectionTrainScript>();
  // No frame has run since loading, so the start point must already be recorded by the time the
  // load returns.
  EXPECT_EQ(t->_startPos, Vec3(0, 2, 6));
  // The point is moved away first, so that the reset has something to restore.
  At("/Train/Front")->localPosition = {1, 1, 1};
  t->ResetToOriginalPos();
  EXPECT_EQ(At("/Train/Front")->localPosition, Vec3(0, 2, 6));
  t->setParent(At("/Yard"));
  EXPECT_EQ(t->transform().parent(), At("/Yard"));
}

}  // namespace
}  // namespace ts::test
