/*
 * Restarts an effect whenever its component is enabled: tweens already on the game object are
 * removed, the starting look is set and a new tween is started. The fade writes each tweened value
 * to the alpha of the Image beside it, while the scale effect grows the transform and wakes
 * myAnimator at the end.
 */
#include "ui/Effects.h"

#include "platform/engine/ReflectionBuilder.h"
#include "platform/tween/Tween.h"

namespace ts {

TS_REFLECT(FadeEffectHandler) {
  c.Field("_fademode", &FadeEffectHandler::_fademode);
  c.Field("fadeAmount", &FadeEffectHandler::fadeAmount);
  c.Field("fadeTime", &FadeEffectHandler::fadeTime);
  c.Field("fadeDelay", &FadeEffectHandler::fadeDelay);
  c.Method("SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue);
  c.Method("RequestToFadeFrom", &FadeEffectHandler::RequestToFadeFrom);
  c.Method("OnUpdateProcess", &FadeEffectHandler::OnUpdateProcess);
}

void FadeEffectHandler::OnEnable() {
  Tweens::Get().Remove(&gameObject());
  SetToDefaultValue();
  RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() { OnUpdateProcess(_fademode == FADETYPE::fadeOut ? 1.0f : 0.0f); }

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount) {
  TweenOptions opt;
  opt.delay = _fd_delay;
  opt.easing = "linear";
  // Only the start depends on the mode. The end is _fd_Amount in both, so fading out to nothing
  // needs a fadeAmount of 0.
  float from = _fademode == FADETYPE::fadeOut ? 1.0f : 0.0f;
  Ref<FadeEffectHandler> self(this);
  Tweens::Get().Value(
      &gameObject(), from, _fd_Amount, _fd_time,
      [self](float v) {
        if (self) self->OnUpdateProcess(v);
      },
      opt);
}

void FadeEffectHandler::OnUpdateProcess(float _value) {
  auto* img = GetComponent<Image>();
  if (!img) return;
  img->color.a = _value;
}

TS_REFLECT(ScaleEffectHandler) {
  c.Field("myAnimator", &ScaleEffectHandler::myAnimator);
  c.Field("scaleTime", &ScaleEffectHandler::scaleTime);
  c.Field("scaleDelay", &ScaleEffectHandler::scaleDelay);
  c.Field("myVector", &ScaleEffectHandler::myVector);
  c.Method("TweenComplete", &ScaleEffectHandler::TweenComplete);
}

void ScaleEffectHandler::OnEnable() {
  if (myAnimator) myAnimator->SetEnabled(false);
  Tweens::Get().Remove(&gameObject());
  // A pop-in removed half way leaves its partial scale behind, so full size is restored before the
  // next one begins.
  transform().localScale = {1, 1, 1};
  TweenOptions opt;
  opt.delay = scaleDelay;
  opt.easing = "easeOutExpo";
  Ref<ScaleEffectHandler> self(this);
  opt.onComplete = [self] {
    if (self) self->TweenComplete();
  };
  Tweens::Get().ScaleFrom(&gameObject(), {0, 0, 0}, scaleTime, opt);
}

// Runs only when the tween completes, so a pop-in cut short leaves the animator off until a later
// one finishes.
void ScaleEffectHandler::TweenComplete() {
  if (myAnimator) myAnimator->SetEnabled(true);
}

}  // namespace ts
