#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"

namespace ts::test {
namespace {

// Every button, toggle and slider of the menu screens, shown with the panel it belongs to, is a
// large touch target on the screen and is not covered by anything else.
class MenuLayoutTest : public MenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuLayoutTest, EveryButtonIsLargeOnScreenAndReachable) {
  LoadScene(GetParam());
  // The feed's loading overlay covers the menu only while the feed is on its way.
  if (GameObject* overlay = World::Get().FindByPath("/CrossPromotion/LoadingPopUp")) overlay->SetActive(false);
  std::vector<Widget*> all, buttons;
  for (auto& root : World::Get().roots()) root->GetComponentsInChildren(all, true);
  for (Widget* w : all)
    if (dynamic_cast<Button*>(w) || dynamic_cast<Toggle*>(w) || dynamic_cast<Slider*>(w)) buttons.push_back(w);
  ASSERT_FALSE(buttons.empty());
  for (Widget* b : buttons) {
    GameObject& o = b->gameObject();
    SCOPED_TRACE(o.Path());
    // Show the button's panel chain, remembering what was hidden.
    std::vector<GameObject*> shown;
    for (GameObject* p = &o; p; p = p->parent())
      if (!p->activeSelf()) {
        p->SetActive(true);
        shown.push_back(p);
      }
    ScreenRect r = b->ScreenRectPx();
    EXPECT_GE(r.w, 90);
    EXPECT_GE(r.h, 90);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, Screen::width);
    EXPECT_LE(r.y + r.h, Screen::height);
    Widget* handler = UiSystem::Get().HandlerAt(r.Center());
    EXPECT_EQ(handler, b) << "covered by " << (handler ? handler->gameObject().Path() : std::string("nothing"));
    for (GameObject* p : shown) p->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values("Menu", "TrainSelection", "LevelSelection", "SelfTestingPhoton"));

}  // namespace
}  // namespace ts::test
