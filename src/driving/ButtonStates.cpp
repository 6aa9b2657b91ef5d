#include "driving/ButtonStates.h"

#include "driving/TrainManager.h"
#include "sound/SoundManager.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(ButtonStates) {
  c.Field("lightFace", &ButtonStates::lightFace);
  c.Field("hornFace", &ButtonStates::hornFace);
  c.Field("dashHornFace", &ButtonStates::dashHornFace);
  c.Field("onColor", &ButtonStates::onColor);
}

void ButtonStates::Start() {
  if (lightFace) lightOff_ = lightFace->color;
  if (hornFace) hornOff_ = hornFace->color;
  if (dashHornFace) dashHornOff_ = dashHornFace->color;
}

void ButtonStates::LateUpdate() {
  TrainManager* tm = TrainManager::instance.get();
  if (lightFace) lightFace->color = tm && tm->Light && tm->Light->activeSelf() ? onColor : lightOff_;
  SoundManager* sm = SoundManager::instance.get();
  const bool sounding = sm && sm->HornSource && sm->HornSource->isPlaying();
  if (hornFace) hornFace->color = sounding ? onColor : hornOff_;
  if (dashHornFace) dashHornFace->color = sounding ? onColor : dashHornOff_;
}

}  // namespace ts
