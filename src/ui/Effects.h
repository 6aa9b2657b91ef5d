// Interface effects that play each time their element is shown: a fade of
// the element's image and a pop-in from zero scale.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

enum class FADETYPE { FadeIn = 0, fadeOut = 1 };
template <>
struct EnumNames<FADETYPE> {
  static constexpr const char* names[] = {"FadeIn", "fadeOut"};
};

class FadeEffectHandler : public Component {
  TS_COMPONENT(FadeEffectHandler, Component)
 public:
  FADETYPE _fademode = FADETYPE::FadeIn;
  float fadeAmount = 1;
  float fadeTime = 0.5f;
  float fadeDelay = 0;
  void OnEnable() override;
  void SetToDefaultValue();
  void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
  void OnUpdateProcess(float _value);
};

class ScaleEffectHandler : public Component {
  TS_COMPONENT(ScaleEffectHandler, Component)
 public:
  Ref<Component> myAnimator;  ///< optional animation held off during the pop-in
  float scaleTime = 0.35f;
  float scaleDelay = 0;
  Vec3 myVector;
  void OnEnable() override;
  void TweenComplete();
};

}  // namespace ts
