#include <gtest/gtest.h>

#include "platform/render/TextMetrics.h"
#include "platform/widgets/Widgets.h"
#include "support/AllocWatch.h"
#include "support/Fixtures.h"
#include "support/ScreenRects.h"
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

TEST_F(WidgetsTest, ExpandingCanvasKeepsTheWholeReferenceOnScreenAtEveryAspect) {
  // A row exactly as wide as the reference, and a column exactly as tall.
  LoadText(R"({"objects":[{"name":"C","components":[{"type":"Canvas","expand":true}],"children":[
    {"name":"Row","components":[{"type":"Image","size":[1280,100]}]},
    {"name":"Column","components":[{"type":"Image","size":[100,720]}]}]}]})");
  struct Case {
    int w, h;
    float scale;
  };
  for (Case c : {Case{1280, 720, 1}, Case{1024, 768, 0.8f}, Case{2400, 1080, 1.5f}, Case{720, 1280, 0.5625f}}) {
    Screen::width = c.w;
    Screen::height = c.h;
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(World::Get().FindByPath("/C")->GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-4);
    ScreenRect row = W("/C/Row")->ScreenRectPx(), col = W("/C/Column")->ScreenRectPx();
    EXPECT_GE(row.x, -0.01f);
    EXPECT_LE(row.x + row.w, c.w + 0.01f);
    EXPECT_GE(col.y, -0.01f);
    EXPECT_LE(col.y + col.h, c.h + 0.01f);
  }
  // The default blend of the two ratios is wider than a 4:3 screen for the same row.
  World::Get().FindByPath("/C")->GetComponent<Canvas>()->expand = false;
  Screen::width = 1024;
  Screen::height = 768;
  EXPECT_GT(W("/C/Row")->ScreenRectPx().w, 1024);
}

TEST_F(WidgetsTest, PanelInFrontBlocksAndHiddenOrNonTargetsLetThrough) {
  LoadText(
      R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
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
  LoadText(
      R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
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

// A release with no press on record (a button held down outside the window, a
// finger lifted after the scene changed under it) must not click where it lifts.
TEST_F(WidgetsTest, AReleaseWithoutItsPressClicksNothing) {
  LoadText(
      R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Btn","components":[{"type":"Image","size":[200,200]},{"type":"Button",
      "onPress":[{"target":"/P:Probe","method":"Add","arg":1}],
      "onClick":[{"target":"/P:Probe","method":"Add","arg":100}]}]}]}]})");
  auto* probe = World::Get().Find("P")->GetComponent<Probe>();
  for (TouchPhase lift : {TouchPhase::Ended, TouchPhase::Canceled}) {
    Input::FeedTouch(7, lift, {640, 360});
    Frames(2);
    EXPECT_EQ(probe->counter, 0);
    EXPECT_EQ(Input::touchCount(), 0);
  }
  // The same finger's next real press and release still clicks.
  Input::FeedTouch(7, TouchPhase::Began, {640, 360});
  Input::FeedTouch(7, TouchPhase::Ended, {640, 360});
  Frames(1);
  EXPECT_EQ(probe->counter, 101);
}

// A real mouse or a quick tap can deliver press and release before one frame
// runs; the button must still get its press, release and click, in that order.
TEST_F(WidgetsTest, PressAndReleaseInOneFrameStillClick) {
  LoadText(
      R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Btn","components":[{"type":"Image","size":[200,200]},{"type":"Button",
      "onPress":[{"target":"/P:Probe","method":"Add","arg":1}],
      "onRelease":[{"target":"/P:Probe","method":"Add","arg":10}],
      "onClick":[{"target":"/P:Probe","method":"Add","arg":100}]}]},
    {"name":"Tg","position":[400,0,0],"components":[{"type":"Toggle","size":[150,150]}]}]}]})");
  auto* probe = World::Get().Find("P")->GetComponent<Probe>();
  struct Case {
    Vec2 down, up;
    int counter;
  };
  // On the button; pressed on it but lifted off it (no click); outside it altogether.
  for (const Case& c :
       {Case{{640, 360}, {640, 360}, 111}, Case{{640, 360}, {50, 50}, 11}, Case{{50, 50}, {640, 360}, 0}}) {
    probe->counter = 0;
    Input::FeedTouch(4, TouchPhase::Began, c.down);
    Input::FeedTouch(4, TouchPhase::Ended, c.up);
    Frames(1);
    EXPECT_EQ(probe->counter, c.counter) << c.down.x << " -> " << c.up.x;
    EXPECT_FALSE(World::Get().FindByPath("/C/Btn")->GetComponent<Button>()->pressed());
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
  }
  auto* tg = World::Get().FindByPath("/C/Tg")->GetComponent<Toggle>();
  Input::FeedTouch(5, TouchPhase::Began, {1040, 360});
  Input::FeedTouch(5, TouchPhase::Ended, {1040, 360});
  Frames(1);
  EXPECT_TRUE(tg->isOn);
}

// The back key goes to the pop-up in front, one per press, and nothing behind
// it (a screen's own back handler here) sees the key until no pop-up is left.
TEST_F(WidgetsTest, BackKeyClosesTheFrontPopUpFirst) {
  LoadText(R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},
    {"name":"Low","components":[{"type":"Canvas","sortOrder":0}],"children":[
      {"name":"Notice","components":[{"type":"Image","size":[600,400]},{"type":"ModalPanel"}]}]},
    {"name":"High","components":[{"type":"Canvas","sortOrder":5}],"children":[
      {"name":"Result","components":[{"type":"Image","size":[600,400]},{"type":"ModalPanel","closes":false}]},
      {"name":"Ask","components":[{"type":"Image","size":[300,200]},
        {"type":"ModalPanel","onBack":[{"target":"/P:Probe","method":"Add","arg":1}]}]}]}]})");
  auto* probe = World::Get().Find("P")->GetComponent<Probe>();
  auto back = [&] {
    Input::FeedKey("escape", true);
    Input::FeedKey("escape", false);
    Frames(1);
  };
  auto shown = [&](const char* path) { return World::Get().FindByPath(path)->activeSelf(); };
  // The highest canvas's last pop-up is in front: its call runs, and it stays as the call left it.
  back();
  EXPECT_EQ(probe->counter, 1);
  EXPECT_TRUE(shown("/High/Ask"));
  EXPECT_FALSE(Input::backPressed()) << "the key was handed to a pop-up";
  World::Get().FindByPath("/High/Ask")->SetActive(false);
  // A result that only swallows the key keeps it from the notice behind.
  back();
  EXPECT_TRUE(shown("/High/Result"));
  EXPECT_TRUE(shown("/Low/Notice"));
  World::Get().FindByPath("/High/Result")->SetActive(false);
  back();
  EXPECT_FALSE(shown("/Low/Notice"));
  // Nothing modal left: the key is there for the screen.
  Input::FeedKey("escape", true);
  Frames(1);
  EXPECT_TRUE(Input::backPressed());
  Input::FeedKey("escape", false);
  Frames(1);
}

// A panel grows and shrinks with its label and wraps past its widest; the
// wrapped text stays inside the label's box.
TEST_F(WidgetsTest, PanelFitsItsTextAndWrapsPastItsWidest) {
  LoadText(R"({"objects":[{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Bg","components":[{"type":"Image","size":[100,60]},{"type":"PanelFit","label":"/C/Label:Text","maxWidth":500}]},
    {"name":"Label","components":[{"type":"Text","size":[100,60],"fontSize":32,"text":"Go"}]}]}]})");
  auto* bg = World::Get().FindByPath("/C/Bg")->GetComponent<Image>();
  auto* label = World::Get().FindByPath("/C/Label")->GetComponent<Text>();
  Frames(1);
  const float shortW = bg->size.x, oneLine = bg->size.y;
  EXPECT_LT(shortW, 200);
  label->text = "Tap The Camera Button";
  Frames(1);
  EXPECT_GT(bg->size.x, shortW + 150);
  EXPECT_LE(bg->size.x, 500);
  EXPECT_FLOAT_EQ(bg->size.y, oneLine);
  label->text = "Tap The Camera Button To Change The View Whenever You Like";
  Frames(1);
  EXPECT_FLOAT_EQ(bg->size.x, 500);
  EXPECT_GT(bg->size.y, oneLine * 1.5f) << "wrapped onto a second line";
  const Text::Layout& laid = label->Laid();
  EXPECT_GE(laid.lineCount, 2);
  EXPECT_EQ(label->text, "Tap The Camera Button To Change The View Whenever You Like") << "the text is kept as written";
  const float k = label->canvas()->ScaleFactor();
  EXPECT_LE(laid.width * k, label->ScreenRectPx().w + 1);
  EXPECT_LE(laid.height * k, label->ScreenRectPx().h + 1);
  EXPECT_TRUE(bg->ScreenRectPx().Contains(label->ScreenRectPx().Center()));
}

// Shown prompts stack without overlapping, the one shown first on top; a
// hidden one gives its place up.
TEST_F(WidgetsTest, PromptColumnStacksShownPanelsOldestOnTop) {
  std::string panels;
  for (const char* n : {"A", "B", "C"})
    panels += std::string(R"(,{"name":")") + n + R"(","active":false,"children":[
      {"name":"Bg","components":[{"type":"Image","anchorMin":[0.5,1],"anchorMax":[0.5,1]},
        {"type":"PanelFit","label":"/C/)" +
              n + R"(/Label:Text"}]},
      {"name":"Label","components":[{"type":"Text","anchorMin":[0.5,1],"anchorMax":[0.5,1],"text":"Prompt )" +
              n + R"("}]}]})";
  LoadText(R"({"objects":[{"name":"C","components":[{"type":"Canvas"},
    {"type":"PromptColumn","prompts":["/C/A","/C/B","/C/C"],"top":-100}], "children":[)" +
           panels.substr(1) + "]}]}");
  auto rect = [](const char* n) {
    return World::Get().FindByPath(std::string("/C/") + n + "/Bg")->GetComponent<Widget>()->ScreenRectPx();
  };
  auto show = [](const char* n, bool on) { World::Get().FindByPath(std::string("/C/") + n)->SetActive(on); };
  show("C", true);
  Frames(1);
  show("A", true);
  Frames(1);
  show("B", true);
  Frames(1);
  // Screen y grows upwards: C (first shown) highest, then A, then B.
  EXPECT_GT(rect("C").y, rect("A").y);
  EXPECT_GT(rect("A").y, rect("B").y);
  for (auto [a, b] : {std::pair{"A", "B"}, {"A", "C"}, {"B", "C"}}) EXPECT_FALSE(Overlap(rect(a), rect(b))) << a << b;
  const float top = rect("C").y + rect("C").h;
  EXPECT_NEAR(top, 720 - 100, 1);
  show("C", false);
  Frames(1);
  EXPECT_NEAR(rect("A").y + rect("A").h, top, 1) << "moved up into the freed place";
  EXPECT_FALSE(Overlap(rect("A"), rect("B")));
}

TEST_F(WidgetsTest, TwoFingersHoldTwoControlsAtOnce) {
  LoadText(
      R"({"objects":[{"name":"P","components":[{"type":"Probe"}]},{"name":"C","components":[{"type":"Canvas"}],"children":[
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
    {"name":"B","components":[{"type":"Button","onClick":[{"target":"/P:Probe","method":"Nope"}]}]}]})",
                                         "b.json", err);
  EXPECT_FALSE(staged);
  EXPECT_NE(err.find("Probe has no bindable operation \"Nope\""), std::string::npos) << err;
  EXPECT_NE(err.find("onClick"), std::string::npos) << err;
}

// Wrapping breaks at spaces, keeps the text's own breaks and lets a word wider
// than the line stand alone; the joined form gives the same lines.
TEST(TextWrap, BreaksAtSpacesKeepsBreaksAndLetsLongWordsStandAlone) {
  const float size = 32;
  const float threeWords = render::MeasureUiText("Tap The Camera", size) + 0.5f;
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Tap The Camera Button", threeWords, {"Tap The Camera", "Button"}},
      {"Go\nTap The Camera Button", threeWords, {"Go", "Tap The Camera", "Button"}},
      {"Supercalifragilistic Go", render::MeasureUiText("Super", size), {"Supercalifragilistic", "Go"}},
      {"Tap The", 1, {"Tap", "The"}},
      {"a  b", 1000, {"a  b"}},
      {"", 1000, {""}},
      {"Tap\n\nGo", 1000, {"Tap", "", "Go"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render::WrapUiText(c.text, size, c.width), c.lines) << c.text;
    std::string joined = "left over";
    const int count = render::WrapUiTextInto(c.text, size, c.width, joined);
    std::string want;
    for (size_t i = 0; i < c.lines.size(); ++i) want += (i ? "\n" : "") + c.lines[i];
    EXPECT_EQ(joined, want) << c.text;
    EXPECT_EQ(count, static_cast<int>(c.lines.size())) << c.text;
  }
}

// A fitted label that changes every frame (a speed or distance readout) is
// laid out again each time without touching the heap once warm.
TEST_F(WidgetsTest, RelayingAChangingLabelAllocatesNothingOnceWarm) {
  if (!AllocWatch::Installed()) GTEST_SKIP() << "needs the sanitizer build (test preset) to watch allocations";
  LoadText(R"({"objects":[{"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Label","components":[{"type":"Text","size":[300,80],"fontSize":32,"fit":true,"text":"-"}]}]}]})");
  auto* label = World::Get().FindByPath("/C/Label")->GetComponent<Text>();
  std::vector<std::string> readouts;
  for (int i = 0; i < 20; ++i) readouts.push_back("Next station in " + std::to_string(100 + i * 37) + " metres");
  for (const std::string& r : readouts) {  // every glyph and pair seen once
    label->text = r;
    label->Laid();
  }
  const int warmLines = label->Laid().lineCount;
  ASSERT_GE(warmLines, 2) << "the readout must wrap, or the wrapping path goes unwatched";
  {
    AllocWatch probe;  // the hook must see a plain allocation, or the check below proves nothing
    delete new int(3);
    ASSERT_GE(probe.count(), 2);
  }
  AllocWatch watch;
  for (const std::string& r : readouts) {
    label->text = r;
    EXPECT_EQ(label->Laid().lineCount, warmLines);
  }
  EXPECT_EQ(watch.count(), 0);
}

}  // namespace
}  // namespace ts::test
