/*
 * Builds a countdown screen from engine objects, runs it on real time and reports one result. Open
 * creates the objects, keeps the callback and stops game time; Update counts up to the length. The
 * natural end, the close button and the object's destruction all meet in Finish, which restores
 * game time and calls back. The finished_ flag lets only the first of them through.
 */
#include "platform/services/VideoScreen.h"
#include "platform/engine/ReflectionBuilder.h"

#include <cmath>

namespace ts {

TS_REFLECT(VideoScreen) {
  c.Field("seconds", &VideoScreen::seconds);
  c.Field("elapsed", &VideoScreen::elapsed);
  c.Field("countdown", &VideoScreen::countdown);
  c.Field("progress", &VideoScreen::progress);
  c.Field("caption", &VideoScreen::caption);
  // The close button's binding in Open names this method by the same text, so the two strings must
  // stay equal.
  c.Method("CloseEarly", &VideoScreen::CloseEarly);
}

namespace {
// Set by Open and cleared by Finish; OfflineVideoService reads it through Current to turn down a
// second request.
Ref<VideoScreen> gCurrentScreen;

GameObject* Child(GameObject* parent, const char* name, Vec3 pos) {
  GameObject* o = World::Get().CreateObject(name, parent);
  o->localPosition = pos;
  return o;
}

Image* AddImage(GameObject* o, Vec2 size, Color color, const char* sprite = "", float corner = 0) {
  auto* img = o->AddComponent<Image>();
  img->size = size;
  img->color = color;
  img->sprite = sprite;
  img->cornerRadius = corner;
  return img;
}

Text* AddText(GameObject* o, Vec2 size, const std::string& text, float fontSize, Color color) {
  auto* t = o->AddComponent<Text>();
  t->size = size;
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

constexpr Color kInk{0.09f, 0.15f, 0.24f, 1};
constexpr Color kCard{0.13f, 0.20f, 0.31f, 1};
constexpr Color kGold{1.0f, 0.83f, 0.30f, 1};
constexpr Color kPale{0.79f, 0.84f, 0.91f, 1};
}  // namespace

VideoScreen* VideoScreen::Current() { return gCurrentScreen.get(); }

VideoScreen* VideoScreen::Open(float seconds, RewardedVideoService::Done done) {
  GameObject* root = World::Get().CreateObject("VideoScreen");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = 1000;  // over every pop-up
  // The backdrop takes every touch, so nothing behind reacts while it plays.
  GameObject* back = Child(root, "Backdrop", {0, 0, 0});
  Image* b = AddImage(back, {0, 0}, {0.02f, 0.03f, 0.06f, 0.94f});
  b->anchorMin = {0, 0};
  b->anchorMax = {1, 1};

  GameObject* card = Child(back, "Card", {0, 0, 0});
  AddImage(card, {640, 420}, kCard, "", 28);
  AddText(Child(card, "Heading", {0, 150, 0}), {600, 60}, "VIDEO", 44, kGold);
  // The progress ring: a disc filling round like a clock hand, a smaller one over it.
  GameObject* ringObj = Child(card, "Ring", {0, 10, 0});
  Image* track = AddImage(ringObj, {180, 180}, {1, 1, 1, 0.15f}, "circle");
  track->raycastTarget = false;
  GameObject* fillObj = Child(ringObj, "Fill", {0, 0, 0});
  Image* fill = AddImage(fillObj, {180, 180}, kGold, "circle");
  fill->fillMethod = FillMethod::Radial360;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  // A disc of 150 in the card's colour over one of 180 leaves a ring 15 wide.
  AddImage(Child(ringObj, "Hole", {0, 0, 0}), {150, 150}, kCard, "circle")->raycastTarget = false;
  Text* number = AddText(Child(ringObj, "Number", {0, 0, 0}), {150, 110}, "", 84, {1, 1, 1, 1});
  Text* cap = AddText(Child(card, "Caption", {0, -115, 0}), {600, 50}, "", 30, kPale);

  GameObject* close = Child(card, "VideoClose", {240, 150, 0});
  AddImage(close, {96, 96}, kInk, "circle");
  AddText(Child(close, "Label", {0, 0, 0}), {96, 96}, "X", 44, kPale);
  auto* btn = close->AddComponent<Button>();
  btn->size = {96, 96};

  auto* screen = root->AddComponent<VideoScreen>();
  // Keeps the length above zero, because Update divides by it.
  screen->seconds = seconds > 0 ? seconds : 0.1f;
  screen->countdown = number;
  screen->progress = fill;
  screen->caption = cap;
  screen->done_ = std::move(done);
  Binding bind;
  bind.target = screen;
  bind.method = "CloseEarly";
  btn->onClick.push_back(bind);
  // Game time stands still while the video plays, as it would behind a real one.
  screen->savedTimeScale_ = Time::timeScale;
  Time::timeScale = 0;
  gCurrentScreen = screen;
  // Fills in the number and caption straight away. It also counts the current frame's time, so a
  // very short video can finish, and call done, before Open returns.
  screen->Update();
  return screen;
}

void VideoScreen::Update() {
  if (finished_) return;
  // Unscaled time is needed because the screen itself has set the time scale to 0.
  elapsed += Time::unscaledDeltaTime;
  if (elapsed >= seconds) {
    Finish(VideoResult::Completed);
    return;
  }
  // Rounds up, so 4.2 of 5 seconds shows 1, and 0 is not shown before the end.
  int left = static_cast<int>(std::ceil(seconds - elapsed));
  if (countdown) countdown->text = std::to_string(left);
  if (progress) progress->fillAmount = elapsed / seconds;
  if (caption) caption->text = "Reward in " + std::to_string(left) + " s";
}

void VideoScreen::CloseEarly() {
  if (!finished_) Finish(VideoResult::Failed);
}

void VideoScreen::OnDestroy() {
  // Torn down with its scene before the end: the video did not finish.
  if (!finished_) Finish(VideoResult::Failed);
}

// The order matters: the flag goes first so that OnDestroy or a late tap cannot report again, and
// game time and the current screen are reset before the callback, which may then open another
// video and save the right time scale.
void VideoScreen::Finish(VideoResult r) {
  finished_ = true;
  Time::timeScale = savedTimeScale_;
  if (gCurrentScreen.get() == this) gCurrentScreen = nullptr;
  // When called from OnDestroy the object may already be on its way out and is not destroyed
  // twice.
  if (!gameObject().pendingDestroy()) Destroy(&gameObject());
  // Moved to a local so that the call, made last, does not depend on this component still
  // existing.
  RewardedVideoService::Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(r);
}

}  // namespace ts
