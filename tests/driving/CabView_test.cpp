#include "driving/CabView.h"

#include <gtest/gtest.h>

#include "art/meshes/Meshes.h"
#include "driving/Orbit.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

class CabViewTest : public WorldTest {
 protected:
  // A locomotive turned and moved off the origin, so the cab's room only
  // matches in the locomotive's own space; and a free camera to look from.
  void SetUp() override {
    WorldTest::SetUp();
    LoadText(R"({"objects": [
      {"name": "Eye", "position": [0, 50, 0]},
      {"name": "Loco", "position": [100, 0, 40], "rotation": [0, 90, 0], "components": [
        {"type": "MeshRenderer", "mesh": "loco_2"},
        {"type": "CabView", "body": "/Loco:MeshRenderer", "cab": "/Loco/Cab", "viewer": "/Eye",
         "anchor": "/Loco/DriverPos", "eye": [0.6, 3.4, 8.5], "cabMin": [-1.4, 1.4, 8], "cabMax": [1.4, 3.9, 9.6]}],
       "children": [
        {"name": "Cab", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cab_2"}]},
        {"name": "DriverPos"}]}]})");
    loco = World::Get().FindByPath("/Loco");
    eye = World::Get().FindByPath("/Eye");
    view = loco->GetComponent<CabView>();
    body = loco->GetComponent<MeshRenderer>();
    cab = World::Get().FindByPath("/Loco/Cab");
    Frames(1);
  }
  GameObject *loco = nullptr, *eye = nullptr, *cab = nullptr;
  CabView* view = nullptr;
  MeshRenderer* body = nullptr;
};

TEST_F(CabViewTest, TheCabShowsInsteadOfTheBodyOnlyWhileTheCameraIsInIt) {
  struct Case {
    const char* where;
    Vec3 local;  // in the locomotive's space
    bool inCab;
  };
  const Case cases[] = {
      {"at the driver's eyes", {0.6f, 3.4f, 8.5f}, true}, {"in the cab's far corner", {-1.3f, 1.5f, 9.5f}, true},
      {"just above the roof", {0.6f, 4.0f, 8.5f}, false}, {"just ahead of the nose", {0.6f, 3.4f, 9.7f}, false},
      {"beside the cab", {2.0f, 3.4f, 8.5f}, false},      {"in the engine room behind", {0.0f, 3.0f, 5.0f}, false},
      {"back at the eyes", {0.6f, 3.4f, 8.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    eye->SetPosition(loco->TransformPoint(c.local));
    Frames(1);
    EXPECT_EQ(view->inside, c.inCab);
    EXPECT_EQ(body->enabled(), !c.inCab);
    EXPECT_EQ(cab->activeSelf(), c.inCab);
  }
  // The same point in world space, without the locomotive's turn, is not in the cab.
  eye->SetPosition(loco->position() + Vec3{0.6f, 3.4f, 8.5f});
  Frames(1);
  EXPECT_FALSE(view->inside);
}

TEST_F(CabViewTest, TheAnchorPutsTheSettledRigAtTheDriversEyes) {
  GameObject* anchor = World::Get().FindByPath("/Loco/DriverPos");
  // The rig settles kStartHeight above and kStartDistance behind its anchor.
  const Vec3 settled = anchor->localPosition + Vec3{0, Orbit::kStartHeight, -Orbit::kStartDistance};
  EXPECT_NEAR(settled.x, 0.6f, 1e-5f);
  EXPECT_NEAR(settled.y, 3.4f, 1e-5f);
  EXPECT_NEAR(settled.z, 8.5f, 1e-5f);
}

TEST_F(CabViewTest, EveryTrainLooksOutOfItsOwnCab) {
  // The prefabs' eyes must match the eyes the cab art put the desks and
  // windows round, and sit in the room where the cab shows.
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("Train" + std::to_string(i));
    LoadText(R"({"objects": [{"prefab": "Train)" + std::to_string(i) + R"(", "active": false}]})");
    GameObject* train = World::Get().FindByPath("/Train" + std::to_string(i));
    ASSERT_NE(train, nullptr);
    auto* cv = train->FindChild("Loco")->GetComponent<CabView>();
    ASSERT_NE(cv, nullptr);
    const Vec3 art = art::CabEye(i);
    EXPECT_NEAR(cv->eye.x, art.x, 1e-4f);
    EXPECT_NEAR(cv->eye.y, art.y, 1e-4f);
    EXPECT_NEAR(cv->eye.z, art.z, 1e-4f);
    for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
      EXPECT_GT(cv->eye.*axis, cv->cabMin.*axis);
      EXPECT_LT(cv->eye.*axis, cv->cabMax.*axis);
    }
    ASSERT_TRUE(cv->cab);
    EXPECT_EQ(cv->cab->GetComponent<MeshRenderer>()->mesh, "cab_" + std::to_string(i));
    EXPECT_EQ(cv->body->mesh, "loco_" + std::to_string(i));
  }
}

}  // namespace
}  // namespace ts::test
