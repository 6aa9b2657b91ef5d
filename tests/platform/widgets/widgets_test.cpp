#include <gtest/gtest.h>

#include "platform/widgets/Widgets.h"
#include "support/Fixtures.h"
#include "support/Probe.h"

namespace ts::test {
namespace {

class WidgetsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::width = 1280;
    Screen::height = 720;
  }
  void TearDown() override {
    Screen::width = 1280;
    Screen::height = 720;
    WorldTest::TearDown();
  }
  Widget* W(const char* path) { return World::Get().FindByPath(path)->GetComponent<Widget>(); }
};

TEST_F(WidgetsTest, AnchorsKeepCornerPanelsInTheirCornersOnWiderScreens) {
  LoadText(R"({"objects":[{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"TopRight","position":[-20,-20,0],"components":[{"type":"Image","anchorMin":[1,1],"anchorMax":[1,1],
      "pivot":[1,1],"size":[200,100]}]},
    {"name":"Full","components":[{"type":"Image","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]}]}]}]})");
  ScreenRect r = W("/C/TopRight")->ScreenRectPx();
  EXPECT_FLOAT_EQ(r.x + r.w, 1260);
  EXPECT_FLOAT_EQ(r.y + r.h, 700);
  EXPECT_FLOAT_EQ(r.w, 200);
  Screen::width = 2400;  // a long phone, height 1080: scale 1.5 by height, sqrt mix with width
  Screen::height = 1080;
  float k = World::Get().FindByPath("/C")->GetComponent<Canvas>()->ScaleFactor();
  r = W("/C/TopRight")->ScreenRectPx();
  EXPECT_NEAR(r.x + r.w, 2400 - 20 * k, 1e-3);
  EXPECT_NEAR(r.y + r.h, 1080 - 20 * k, 1e-3);
  ScreenRect f = W("/C/Full")->ScreenRectPx();
  EXPECT_FLOAT_EQ(f.w, 2400);
  EXPECT_FLOAT_EQ(f.h, 1080);
}

TEST_F(WidgetsTest, PanelInFrontBlocksAndHiddenOrNonTargetsLetThrough) {
  LoadText(R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Btn","components":[{"type":"Image","size":[300,100]},{"type":"Button","onClick":[{"target":"/P:Probe","method":"Tick"}]}],
      "children":[{"name":"Label","components":[{"type":"Text","text":"Go","size":[300,100]}]}]},
    {"name":"Popup","active":false,"components":[{"type":"Image","size":[600,400]}]}]}]})");
  Vec2 centre{640, 360};
  EXPECT_EQ(UiSystem::Get().HandlerAt(centre)->owner()->name, "Btn");  // the label is no touch target
  auto* probe = World::Get().Find("P")->GetComponent<Probe>();
  Input::FeedTouch(1, TouchPhase::Began, centre);
  Frames(1);
  Input::FeedTouch(1, TouchPhase::Ended, centre);
  Frames(1);
  EXPECT_EQ(probe->counter, 1);
  World::Get().FindByPath("/C/Popup")->SetActive(true);
  EXPECT_EQ(UiSystem::Get().HitTest(centre)->owner()->name, "Popup");
  Input::FeedTouch(1, TouchPhase::Began, centre);
  Frames(1);
  Input::FeedTouch(1, TouchPhase::Ended, centre);
  Frames(1);
  EXPECT_EQ(probe->counter, 1);
}

TEST_F(WidgetsTest, ReleasingOffTheButtonPressesAndReleasesButDoesNotClick) {
  LoadText(R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Brake","components":[{"type":"Image","size":[200,200]},{"type":"Button",
      "onPress":[{"target":"/P:Probe","method":"Add","arg":10}],
      "onRelease":[{"target":"/P:Probe","method":"Add","arg":100}],
      "onClick":[{"target":"/P:Probe","method":"Add","arg":1000}]}]}]}]})");
  auto* probe = World::Get().Find("P")->GetComponent<Probe>();
  Input::FeedTouch(3, TouchPhase::Began, {640, 360});
  Frames(1);
  EXPECT_EQ(probe->counter, 10);
  Input::FeedTouch(3, TouchPhase::Moved, {50, 50});
  Frames(1);
  Input::FeedTouch(3, TouchPhase::Ended, {50, 50});
  Frames(1);
  EXPECT_EQ(probe->counter, 110);
}

TEST_F(WidgetsTest, TwoFingersHoldTwoControlsAtOnce) {
  LoadText(R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Throttle","position":[-400,0,0],"components":[{"type":"Slider","size":[100,400],"direction":"BottomToTop"}]},
    {"name":"Horn","position":[400,0,0],"components":[{"type":"Image","size":[150,150]},{"type":"Button",
      "onPress":[{"target":"/P:Probe","method":"Add","arg":1}]}]}]}]})");
  Input::FeedTouch(1, TouchPhase::Began, {240, 200});
  Input::FeedTouch(2, TouchPhase::Began, {1040, 360});
  Frames(1);
  Input::FeedTouch(1, TouchPhase::Moved, {240, 560});
  Frames(1);
  EXPECT_FLOAT_EQ(World::Get().FindByPath("/C/Throttle")->GetComponent<Slider>()->value, 1);
  EXPECT_EQ(World::Get().Find("P")->GetComponent<Probe>()->counter, 1);
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(WidgetsTest, BindingToAMissingOperationIsRefusedAtLoad) {
  std::string err;
  auto staged = SceneFile::BuildFromText(R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},
    {"name":"B","components":[{"type":"Button","onClick":[{"target":"/P:Probe","method":"Nope"}]}]}]})", "b.json", err);
  EXPECT_FALSE(staged);
  EXPECT_NE(err.find("Probe has no bindable operation \"Nope\""), std::string::npos) << err;
  EXPECT_NE(err.find("onClick"), std::string::npos) << err;
}

}  // namespace
}  // namespace ts::test
