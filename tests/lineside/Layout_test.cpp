// Rule messages, prompts and the station button sit clear of every driving
// control and inside the screen, so they never hide what the driver taps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/widgets/Widgets.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class LinesideLayoutTest : public WorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LinesideLayoutTest, OverlaysStayClearOfTheControls) {
  LoadScene(GetParam());
  Frames(1);
  GameObject* controls = World::Get().FindByPath("/GameController");
  ASSERT_TRUE(controls);
  std::vector<Widget*> all;
  controls->GetComponentsInChildren(all);
  std::vector<Widget*> taps;
  for (Widget* w : all)
    if (dynamic_cast<Button*>(w) || dynamic_cast<Slider*>(w) || dynamic_cast<Toggle*>(w))
      if (w->gameObject().Path().find("PopUp") == std::string::npos) taps.push_back(w);
  ASSERT_GE(taps.size(), 8u);

  std::vector<Widget*> overlays;
  for (const char* root : {"/LinesideUI", "/TutorialPrompts", "/Route/Station1/PickUI"})
    if (GameObject* o = World::Get().FindByPath(root)) o->GetComponentsInChildren(overlays);
  ASSERT_FALSE(overlays.empty());
  for (Widget* ov : overlays) {
    std::vector<GameObject*> shown;  // show the overlay's chain as the rules would
    for (GameObject* p = &ov->gameObject(); p; p = p->parent())
      if (!p->activeSelf()) p->SetActive(true), shown.push_back(p);
    ScreenRect r = ov->ScreenRectPx();
    SCOPED_TRACE(ov->gameObject().Path());
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, Screen::width);
    EXPECT_LE(r.y + r.h, Screen::height);
    for (Widget* t : taps) EXPECT_FALSE(Overlap(r, t->ScreenRectPx())) << "covers " << t->gameObject().Path();
    for (GameObject* p : shown) p->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LinesideLayoutTest, ::testing::Values("Level1", "Level2"));

}  // namespace
}  // namespace ts::test
