/*
 * Runs a timed show as one sequence: Play stops the run in progress and starts Run, which resets
 * the banner and sparks, hands their motion to the tweens, waits and hides the holder.
 */
#include "menus/PurchaseCelebration.h"
#include "platform/engine/ReflectionBuilder.h"

#include <cmath>

#include "platform/tween/Tween.h"

namespace ts {

TS_REFLECT(PurchaseCelebration) {
  c.Field("burst", &PurchaseCelebration::burst);
  c.Field("banner", &PurchaseCelebration::banner);
  c.Field("sparks", &PurchaseCelebration::sparks);
  c.Field("sound", &PurchaseCelebration::sound);
  c.Field("clip", &PurchaseCelebration::clip);
  c.Field("duration", &PurchaseCelebration::duration);
  c.Field("reach", &PurchaseCelebration::reach);
  c.Method("Play", &PurchaseCelebration::Play);
}

void PurchaseCelebration::Awake() {
  if (burst) burst->SetActive(false);
}

void PurchaseCelebration::Play() {
  // Without this, the earlier run would reach its final hide and cut the new one short.
  StopSequence(run_);
  run_ = StartSequence(Run());
  if (sound && !clip.empty()) sound->PlayOneShot(clip);
}

Sequence PurchaseCelebration::Run() {
  if (!burst) co_return;
  Tweens& tw = Tweens::Get();
  burst->SetActive(true);
  if (banner) {
    // A restart can catch the banner half grown, so its old tween goes and full size is restored
    // first.
    tw.Remove(banner.get());
    banner->localScale = Vec3{1, 1, 1};
    TweenOptions pop;
    pop.easing = "easeOutBack";
    tw.ScaleFrom(banner.get(), {0.2f, 0.2f, 1}, 0.35f, pop);
  }
  const size_t n = sparks.size();
  for (size_t k = 0; k < n; ++k) {
    Image* s = sparks[k].get();
    if (!s) continue;
    GameObject* o = &s->gameObject();
    tw.Remove(o);
    o->localPosition = Vec3{0, 0, 0};
    s->alpha = 1;
    // An even ring, every other spark a little further, so the burst is round but not rigid.
    const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
    // With 8 sparks and reach 300, spark 1 gets radius 225 at 45 degrees and flies to about (159,
    // 111); the 0.7 flattens the ring.
    const float r = reach * (k % 2 ? 0.75f : 1.0f);
    TweenOptions fly;
    fly.easing = "easeOutCubic";
    tw.Move(o, {std::cos(a) * r, std::sin(a) * r * 0.7f, 0}, 0.8f, true, fly);
    Ref<Image> held = s;
    TweenOptions fade;
    fade.delay = 0.45f;
    // The fade fills the time left after its delay, 0.95 s of 1.4, and so ends as the holder
    // hides; duration must stay above 0.45.
    tw.Value(
        o, 1, 0, duration - 0.45f,
        [held](float v) {
          if (Image* img = held.get()) img->alpha = v;
        },
        fade);
  }
  co_await WaitSeconds(duration);
  burst->SetActive(false);
}

}  // namespace ts
