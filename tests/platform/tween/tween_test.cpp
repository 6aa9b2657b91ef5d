/*
 * Moves objects in a test world with tweens and checks where they are as simulated time passes.
 * The world tests queue tweens through the shared Tweens instance, advance the clock with Seconds
 * or Frames, then read the object's transform or what the callbacks recorded. Expected values
 * depend on the total time advanced since queueing, so the order and length of those steps matter.
 * The easing test calls the curve functions directly, with no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Tween.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

TweenOptions Opt(float delay, const char* easing, std::function<void()> done = nullptr) {
  TweenOptions o;
  o.delay = delay;
  o.easing = easing;
  o.onComplete = std::move(done);
  return o;
}

class TweenTest : public WorldTest {
 protected:
  GameObject* Obj(const char* name = "o") { return World::Get().CreateObject(name); }
};

TEST_F(TweenTest, LocalMoveWaitsItsDelayThenArrivesOnTime) {
  GameObject* o = Obj();
  o->localPosition = {-400, 30, 0};
  Tweens::Get().MoveX(o, 362, 4, true, Opt(0.2f, "Linear"));
  Seconds(0.2);
  EXPECT_FLOAT_EQ(o->localPosition.x, -400);
  Seconds(2);
  // 2.2 s in total, less the 0.2 s delay, is half of the 4 s move: -400 + 381 = -19.
  EXPECT_NEAR(o->localPosition.x, -400 + 762 * 0.5f, 0.5);
  EXPECT_FLOAT_EQ(o->localPosition.y, 30);  // the untouched axes keep their value
  Seconds(2.5);
  EXPECT_FLOAT_EQ(o->localPosition.x, 362);
  EXPECT_FALSE(Tweens::Get().IsTweening(o));
}

TEST_F(TweenTest, WorldMoveOfAChildEndsAtTheWorldTarget) {
  GameObject* p = Obj("p");
  p->localPosition = {100, 0, 0};
  GameObject* c = World::Get().CreateObject("c", p);
  Tweens::Get().Move(c, {0, 5, 0}, 1, false);
  Seconds(1.1);
  EXPECT_NEAR(c->position().x, 0, 1e-3);
  EXPECT_NEAR(c->position().y, 5, 1e-3);
  // The parent sits at x = 100, so world x 0 is local x -100.
  EXPECT_NEAR(c->localPosition.x, -100, 1e-3);
}

TEST_F(TweenTest, TheLaterMoveTakesOverWhenItStarts) {
  // A panel slides in (0.2 s .. 1.2 s) and out again (1.4 s .. 2.4 s), both queued at once.
  GameObject* o = Obj();
  o->localPosition = {0, 1300, 0};
  Tweens::Get().MoveY(o, 95, 1, true, Opt(0.2f, "easeOutExpo"));
  Tweens::Get().MoveY(o, 1300, 1, true, Opt(1.4f, "easeOutExpo"));
  Seconds(0.19);
  EXPECT_FLOAT_EQ(o->localPosition.y, 1300);
  // Now at 1.24 s, just past the first move's end at 1.2 s.
  Seconds(1.05);
  EXPECT_NEAR(o->localPosition.y, 95, 0.5);
  Seconds(0.15);  // 1.39 s: still in, the second move has not begun
  EXPECT_NEAR(o->localPosition.y, 95, 0.5);
  Seconds(1.1);
  EXPECT_NEAR(o->localPosition.y, 1300, 0.5);
}

TEST_F(TweenTest, OverlappingMovesResolveToTheLaterOne) {
  GameObject* o = Obj();
  Tweens::Get().MoveX(o, 100, 2, true);
  Seconds(0.5);
  Tweens::Get().MoveX(o, -50, 0.5, true);
  // At 1.5 s the second move has ended, but the first would run until 2 s and could still pull x
  // back.
  Seconds(1);
  EXPECT_FLOAT_EQ(o->localPosition.x, -50);
  Seconds(2);
  EXPECT_FLOAT_EQ(o->localPosition.x, -50);  // the first never comes back
}

TEST_F(TweenTest, ValueTweenCallsBackAndScaleFromCompletes) {
  GameObject* o = Obj();
  std::vector<float> seen;
  Tweens::Get().Value(o, 0, 1, 0.5f, [&](float v) { seen.push_back(v); });
  o->localScale = {2, 2, 2};
  bool done = false;
  Tweens::Get().ScaleFrom(o, {0, 0, 0}, 0.5f, Opt(0, "easeOutExpo", [&] { done = true; }));
  // The start scale applies at the call, before a frame runs; the scale set beforehand, 2, becomes
  // the target.
  EXPECT_EQ(o->localScale, (Vec3{0, 0, 0}));
  Seconds(0.25);
  EXPECT_NEAR(seen.back(), 0.5, 0.02);
  EXPECT_GT(o->localScale.x, 1.5f);  // easeOutExpo is most of the way at half time
  EXPECT_FALSE(done);
  Seconds(0.3);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(seen.back(), 1);
  EXPECT_EQ(o->localScale, (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, RemoveStopsWithoutCallbacksAndDestroyedObjectsEndTheirTweens) {
  GameObject* o = Obj();
  bool done = false;
  Tweens::Get().MoveX(o, 10, 1, true, Opt(0, "linear", [&] { done = true; }));
  Seconds(0.5);
  Tweens::Get().Remove(o);
  Seconds(1);
  EXPECT_FALSE(done);
  EXPECT_NEAR(o->localPosition.x, 5, 0.2);
  int calls = 0;
  Tweens::Get().Value(o, 0, 1, 1, [&](float) { ++calls; });
  World::Get().Destroy(o);
  Frames(1);
  // Counted after the frame that follows Destroy, so a callback during that frame is tolerated but
  // later ones are not.
  int after = calls;
  Seconds(1);
  EXPECT_EQ(calls, after);
  EXPECT_EQ(Tweens::Get().count(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweens) {
  GameObject* o = Obj();
  Tweens::Get().MoveX(o, 10, 1, true);
  Seconds(0.5);
  Time::timeScale = 0;
  float x = o->localPosition.x;
  Seconds(1);
  EXPECT_EQ(o->localPosition.x, x);
}

TEST(Easing, NamedCurvesHitTheirEndsAndShapes) {
  struct Case {
    const char* name;
    float mid;
  };
  // At half time easeOutExpo gives 1 - 2^-5 = 0.96875, and easeInQuad gives 0.5 squared = 0.25.
  for (Case c : {Case{"Linear", 0.5f}, Case{"linear", 0.5f}, Case{"easeOutExpo", 0.96875f}, Case{"isInOutExpo", 0.5f},
                 Case{"easeInOutExpo", 0.5f}, Case{"easeInQuad", 0.25f}}) {
    EaseFn f = EaseByName(c.name);
    EXPECT_NEAR(f(0), 0, 1e-6) << c.name;
    EXPECT_NEAR(f(1), 1, 1e-6) << c.name;
    EXPECT_NEAR(f(0.5f), c.mid, 1e-4) << c.name;
  }
  // A midpoint of 0.5 fits a straight line too; at a quarter, linear would give 0.25, so this
  // bound proves the slow start.
  EXPECT_LT(EaseByName("isInOutExpo")(0.25f), 0.05f);
}

}  // namespace
}  // namespace ts::test
