// Every screen at the sizes the game ships for (16:9 at two sizes, a long
// 20:9 phone, 4:3): no text runs outside its box, nothing shown is cut by the
// screen's edge, and no two visible elements overlap unless one holds the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/TrainController.h"
#include "menus/MenuTestSupport.h"
#include "platform/widgets/Widgets.h"
#include "support/ScreenRects.h"

namespace ts::test {
namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};

constexpr float kTouching = 1;  // elements whose edges touch are fine

std::string Where(const ScreenRect& r) {
  return " [" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + "]";
}

bool Visible(const Widget& w) {
  if (w.EffectiveAlpha() <= 0.01f) return false;
  if (auto* t = dynamic_cast<const Text*>(&w)) {
    const std::string& s = t->text;
    return s.find_first_not_of(' ') != std::string::npos && t->color.a > 0.01f;
  }
  if (auto* i = dynamic_cast<const Image*>(&w)) return i->color.a > 0.01f;
  return true;
}

// An element is a control, or a label that is not part of one; the pictures
// and panels behind them are what holds them.
bool IsElement(const Widget& w) {
  if (dynamic_cast<const Button*>(&w) || dynamic_cast<const Toggle*>(&w) || dynamic_cast<const Slider*>(&w))
    return true;
  if (!dynamic_cast<const Text*>(&w)) return false;
  for (GameObject* p = w.gameObject().parent(); p; p = p->parent())
    if (p->GetComponent<Button>() || p->GetComponent<Toggle>()) return false;
  return true;
}

// Wholly on the screen; a panel parked wholly off it (to slide in later) is
// not shown, but a control there could never be reached.
bool Cut(const Widget& w, const ScreenRect& r) {
  const float e = 1;
  const bool inside = r.x >= -e && r.y >= -e && r.x + r.w <= Screen::width + e && r.y + r.h <= Screen::height + e;
  const bool offScreen = r.x >= Screen::width || r.y >= Screen::height || r.x + r.w <= 0 || r.y + r.h <= 0;
  const bool control =
      dynamic_cast<const Button*>(&w) || dynamic_cast<const Toggle*>(&w) || dynamic_cast<const Slider*>(&w);
  return !inside && (control || !offScreen);
}

bool Holds(const GameObject& a, const GameObject& b) { return &a == &b || b.IsChildOf(&a) || a.IsChildOf(&b); }

class ScreenLayoutTest : public MenuTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    Screen::width = 1280;
    Screen::height = 720;
    GameEnums::i_CurrentTrainSelected = 0;
    MenuTest::TearDown();
  }
};

TEST_P(ScreenLayoutTest, TextStaysInItsBoxNothingIsCutAndNothingOverlaps) {
  for (Size size : kSizes) {
    Screen::width = size.w;
    Screen::height = size.h;
    // "Menu" is the very first start, with the privacy notice over it; "Menu again" a later one.
    const std::string scene = GetParam();
    if (scene == "Menu again") Prefs::SetInt("privacy", 1);
    // A locked train shows its lock, price and video counter as well.
    GameEnums::i_CurrentTrainSelected = scene == "TrainSelection locked" ? 2 : 0;
    const std::string load = scene == "Menu again"              ? "Menu"
                             : scene == "TrainSelection locked" ? "TrainSelection"
                             : scene == "Level1 cab"            ? "Level1"
                                                                : scene;
    LoadScene(load);
    // The cab view swaps the driving controls for the dashboard.
    if (scene == "Level1 cab") {
      Frames(2);
      TrainController::instance->CameraCheck();
    }
    Seconds(1);  // panels fade and pop in, prompts take their places
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    std::vector<Widget*> order, elements;
    UiSystem::Get().CollectDrawOrder(order);
    // A shown pop-up (a modal panel, or a screen-wide backdrop) hides what was
    // drawn before it: only what comes from it on counts then.
    size_t modalFrom = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      const ScreenRect r = order[i]->ScreenRectPx();
      const bool backdrop = dynamic_cast<Image*>(order[i]) && Visible(*order[i]) && r.x <= 1 && r.y <= 1 &&
                            r.w >= Screen::width - 2 && r.h >= Screen::height - 2;
      if (auto* m = order[i]->GetComponent<ModalPanel>(); (m && m->isActiveAndEnabled()) || backdrop) modalFrom = i;
    }
    for (size_t i = modalFrom; i < order.size(); ++i) {
      Widget* w = order[i];
      if (!Visible(*w)) continue;
      EXPECT_FALSE(Cut(*w, w->ScreenRectPx()))
          << w->gameObject().Path() << " is cut by the screen's edge" << Where(w->ScreenRectPx());
      if (auto* t = dynamic_cast<Text*>(w)) {
        const Text::Layout& laid = t->Laid();
        const float k = t->canvas()->ScaleFactor();
        const ScreenRect r = t->ScreenRectPx();
        EXPECT_LE(laid.width * k, r.w + 2) << t->gameObject().Path() << " \"" << t->text << "\" runs out sideways";
        EXPECT_LE(laid.height * k, r.h + 2)
            << t->gameObject().Path() << " \"" << t->text << "\" runs out of its height";
      }
      if (IsElement(*w)) elements.push_back(w);
    }
    // Nor may a picture or panel drawn later cover a label it does not hold.
    for (size_t i = modalFrom; i < order.size(); ++i) {
      auto* t = dynamic_cast<Text*>(order[i]);
      if (!t || !Visible(*t)) continue;
      for (size_t j = i + 1; j < order.size(); ++j) {
        auto* img = dynamic_cast<Image*>(order[j]);
        if (!img || !Visible(*img) || Holds(img->gameObject(), t->gameObject())) continue;
        EXPECT_FALSE(Overlap(t->ScreenRectPx(), img->ScreenRectPx(), kTouching))
            << img->gameObject().Path() << " covers " << t->gameObject().Path() << Where(t->ScreenRectPx())
            << Where(img->ScreenRectPx());
      }
    }
    ASSERT_FALSE(elements.empty());
    for (size_t i = 0; i < elements.size(); ++i)
      for (size_t j = i + 1; j < elements.size(); ++j) {
        const GameObject &a = elements[i]->gameObject(), &b = elements[j]->gameObject();
        if (Holds(a, b)) continue;
        EXPECT_FALSE(Overlap(elements[i]->ScreenRectPx(), elements[j]->ScreenRectPx(), kTouching))
            << a.Path() << " overlaps " << b.Path() << Where(elements[i]->ScreenRectPx())
            << Where(elements[j]->ScreenRectPx());
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values("Menu", "Menu again", "TrainSelection", "TrainSelection locked",
                                           "LevelSelection", "Loading", "Level1", "Level1 cab", "Level2"));

}  // namespace
}  // namespace ts::test
