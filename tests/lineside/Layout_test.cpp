// Rule messages, prompts and the station button sit clear of every driving
// control and inside the screen, so they never hide what the driver taps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Camera.h"
#include "platform/widgets/Widgets.h"
#include "support/Fixtures.h"
#include "support/ScreenRects.h"

namespace ts::test {
namespace {

// Compares the screen rectangles and the draw order of widgets in the levels given as parameters.
// Each test loads its level, runs one frame and collects the widgets under a fixed list of overlay
// roots, passing over a root the level does not have. The first test keeps overlays inside the
// screen and off the controls, and the mirror picture off both. The second switches everything on
// and requires the result pop-up to come later in the draw order.
class LinesideLayoutTest : public WorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LinesideLayoutTest, OverlaysStayClearOfTheControls) {
  LoadScene(GetParam());
  Frames(1);
  GameObject* controls = World::Get().FindByPath("/GameController");
  ASSERT_TRUE(controls);
  std::vector<Widget*> all;
  controls->GetComponentsInChildren(all);
  std::vector<Widget*> taps;
  // Controls with PopUp in their path are left out, because the result pop-ups are meant to lie
  // over everything else.
  for (Widget* w : all)
    if (dynamic_cast<Button*>(w) || dynamic_cast<Slider*>(w) || dynamic_cast<Toggle*>(w))
      if (w->gameObject().Path().find("PopUp") == std::string::npos) taps.push_back(w);
  // With an empty list the overlap loops below would pass without comparing anything.
  ASSERT_GE(taps.size(), 8u);

  std::vector<Widget*> overlays;
  for (const char* root : {"/LinesideUI", "/TutorialPrompts", "/Route/Station1/PickUI"})
    if (GameObject* o = World::Get().FindByPath(root)) o->GetComponentsInChildren(overlays);
  ASSERT_FALSE(overlays.empty());
  for (Widget* ov : overlays) {
    // Remembers only the objects that were inactive, so hiding them again afterwards does not
    // switch off anything the level had active.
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

  // The rear-view mirror is a picture of its own: clear of every control and overlay.
  std::vector<Camera*> cams;
  World::Get().FindByPath("/Trains")->GetComponentsInChildren(cams);
  int mirrors = 0;
  for (Camera* cam : cams) {
    if (cam->gameObject().name != "RevCam") continue;
    ++mirrors;
    SCOPED_TRACE(cam->gameObject().Path());
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Viewport corners are fractions of the screen. With x corners at 0.25 and 0.75 on a screen
    // 1000 pixels wide, x is 250 and w is 500.
    ScreenRect r{cam->viewportMin.x * w, cam->viewportMin.y * h, (cam->viewportMax.x - cam->viewportMin.x) * w,
                 (cam->viewportMax.y - cam->viewportMin.y) * h};
    for (Widget* t : taps) EXPECT_FALSE(Overlap(r, t->ScreenRectPx())) << "covers " << t->gameObject().Path();
    for (Widget* ov : overlays) {
      const ScreenRect o = ov->ScreenRectPx();
      EXPECT_FALSE(Overlap(r, o)) << "under " << ov->gameObject().Path() << " at " << o.x << "," << o.y << " " << o.w
                                  << "x" << o.h;
    }
  }
  // A renamed camera would be skipped above without a failure, so the count is fixed. It has to
  // change along with the number of RevCam cameras under /Trains.
  EXPECT_EQ(mirrors, 9);
}

// A prompt or rule message still up when the level ends must not show over
// the result: the pop-ups draw after every other overlay.
TEST_P(LinesideLayoutTest, ResultPopUpsDrawOverPromptsAndMessages) {
  LoadScene(GetParam());
  Frames(1);
  GameObject* fail = World::Get().FindByPath("/GameController/LF_PopUp");
  ASSERT_TRUE(fail);
  std::vector<Widget*> overlays;
  for (const char* root : {"/LinesideUI", "/TutorialPrompts", "/Route/Station1/PickUI"})
    if (GameObject* o = World::Get().FindByPath(root)) {
      for (GameObject* p = o; p; p = p->parent()) p->SetActive(true);
      o->GetComponentsInChildren(overlays);
    }
  for (Widget* ov : overlays)
    for (GameObject* p = &ov->gameObject(); p; p = p->parent()) p->SetActive(true);
  fail->SetActive(true);
  std::vector<Widget*> order;
  UiSystem::Get().CollectDrawOrder(order);
  // firstPopUp starts past the end, so if no pop-up widget is in the list it stays there and the
  // assertion after the loop stops the test. With pop-up widgets at 40 and 41 and overlays at 12
  // and 30, the comparison is 40 against 30.
  size_t firstPopUp = order.size(), lastOverlay = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string path = order[i]->gameObject().Path();
    // Searching backwards from position 0 can match only at the start of the path, so this takes
    // in the pop-up and everything under it.
    if (path.rfind("/GameController/LF_PopUp", 0) == 0) firstPopUp = std::min(firstPopUp, i);
    for (Widget* ov : overlays)
      if (order[i] == ov) lastOverlay = std::max(lastOverlay, i);
  }
  ASSERT_LT(firstPopUp, order.size());
  EXPECT_GT(firstPopUp, lastOverlay) << order[lastOverlay]->gameObject().Path() << " draws over the pop-up";
}

// A level added here needs at least eight tappable controls, an LF_PopUp and nine RevCam cameras
// to pass both tests.
INSTANTIATE_TEST_SUITE_P(Levels, LinesideLayoutTest, ::testing::Values("Level1", "Level2"));

}  // namespace
}  // namespace ts::test
