/*
 * Checks the fade and pop-in effects by showing hidden objects and sampling their opacity or scale
 * at chosen times. SetUp builds one canvas with three inactive objects; activating one begins its
 * effect, and Seconds then advances the world in steps of 1/60 s. Samples in the middle of a fade
 * allow a small tolerance, while end values are compared closely.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "support/Fixtures.h"
#include "support/Probe.h"
#include "ui/Effects.h"

namespace ts::test {
namespace {

class EffectsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The objects start inactive so that each test picks the moment its effect begins. The Probe
    // on Pop takes the animator's place and gives the test an enabled flag to watch.
    LoadText(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"FadeIn","active":false,"components":[{"type":"Image","color":[0.2,0.4,0.6,1]},
        {"type":"FadeEffectHandler","_fademode":"FadeIn","fadeAmount":1,"fadeTime":0.5,"fadeDelay":0}]},
      {"name":"FadeOut","active":false,"components":[{"type":"Image","color":[0.9,0.1,0.3,1]},
        {"type":"FadeEffectHandler","_fademode":"fadeOut","fadeAmount":0,"fadeTime":1,"fadeDelay":0.5}]},
      {"name":"Pop","active":false,"components":[{"type":"Image"},{"type":"Probe","label":"anim"},
        {"type":"ScaleEffectHandler","myAnimator":"/Canvas/Pop:Probe","scaleTime":0.4,"scaleDelay":0.2}]}
    ]}]})");
  }
  Image* Img(const char* path) { return World::Get().FindByPath(path)->GetComponent<Image>(); }
};

TEST_F(EffectsTest, FadeInPassesHalfOpacityAtHalfTime) {
  World::Get().FindByPath("/Canvas/FadeIn")->SetActive(true);
  // Already clear before any frame has run, although the scene gives the picture full opacity.
  EXPECT_FLOAT_EQ(Img("/Canvas/FadeIn")->color.a, 0);
  Seconds(0.25);
  EXPECT_NEAR(Img("/Canvas/FadeIn")->color.a, 0.5, 0.02);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Img("/Canvas/FadeIn")->color.a, 1);
}

TEST_F(EffectsTest, FadeOutKeepsItsColourAndHoldsDuringTheDelay) {
  World::Get().FindByPath("/Canvas/FadeOut")->SetActive(true);
  Seconds(0.4);
  Image* img = Img("/Canvas/FadeOut");
  EXPECT_FLOAT_EQ(img->color.a, 1);
  Seconds(0.6);  // 0.5 s into the fade
  EXPECT_NEAR(img->color.a, 0.5, 0.03);
  // Now 2 s after showing, past the end at 1.5 s (0.5 s delay and 1 s fade).
  Seconds(1);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_FLOAT_EQ(img->color.r, 0.9f);
  EXPECT_FLOAT_EQ(img->color.g, 0.1f);
  EXPECT_FLOAT_EQ(img->color.b, 0.3f);
}

TEST_F(EffectsTest, ShowingAgainMidFadeRestartsFromTheStart) {
  GameObject* o = World::Get().FindByPath("/Canvas/FadeIn");
  o->SetActive(true);
  // By now the fade is past its midpoint, so an opacity of 0 after showing it again can only come
  // from a restart.
  Seconds(0.3);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FLOAT_EQ(Img("/Canvas/FadeIn")->color.a, 0);
  Seconds(0.25);
  EXPECT_NEAR(Img("/Canvas/FadeIn")->color.a, 0.5, 0.02);
  EXPECT_EQ(Tweens::Get().count(), 1u);  // the old fade was removed, not left running
}

TEST_F(EffectsTest, PopInHoldsTheAnimatorOffUntilItEnds) {
  GameObject* o = World::Get().FindByPath("/Canvas/Pop");
  o->SetActive(true);
  auto* anim = o->GetComponent<Probe>();
  EXPECT_FALSE(anim->enabled());
  EXPECT_EQ(o->localScale, (Vec3{0, 0, 0}));
  Seconds(0.15);
  EXPECT_EQ(o->localScale, (Vec3{0, 0, 0}));  // still in its delay
  // 0.35 s in all, so 0.15 s into the 0.4 s scaling. A straight line would give 0.375 here; the
  // curve is already past half.
  Seconds(0.2);
  EXPECT_GT(o->localScale.x, 0.5f);
  EXPECT_FALSE(anim->enabled());
  // 0.65 s in all, past the end at 0.6 s, when the scale is full and the animator is on again.
  Seconds(0.3);
  EXPECT_EQ(o->localScale, (Vec3{1, 1, 1}));
  EXPECT_TRUE(anim->enabled());
}

}  // namespace
}  // namespace ts::test
