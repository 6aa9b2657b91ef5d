/*
 * Colours the light and horn buttons from the real state of the lamp and the horn sound, polled
 * every frame, so the buttons follow however that state was changed.
 */
#include "driving/ButtonStates.h"

#include "driving/TrainManager.h"
#include "platform/engine/ReflectionBuilder.h"
#include "sound/SoundManager.h"

namespace ts {

TS_REFLECT(ButtonStates) {
  c.Field("lightFace", &ButtonStates::lightFace);
  c.Field("hornFace", &ButtonStates::hornFace);
  c.Field("dashHornFace", &ButtonStates::dashHornFace);
  c.Field("dashLightFace", &ButtonStates::dashLightFace);
  c.Field("onColor", &ButtonStates::onColor);
}

// The off colours come from the images as the scene set them, so they must be read before
// LateUpdate first overwrites them.
void ButtonStates::Start() {
  if (lightFace) lightOff_ = lightFace->color;
  if (hornFace) hornOff_ = hornFace->color;
  if (dashHornFace) dashHornOff_ = dashHornFace->color;
  if (dashLightFace) dashLightOff_ = dashLightFace->color;
}

void ButtonStates::LateUpdate() {
  TrainManager* tm = TrainManager::instance.get();
  // A missing train manager or lamp counts as unlit.
  const bool lit = tm && tm->Light && tm->Light->activeSelf();
  if (lightFace) lightFace->color = lit ? onColor : lightOff_;
  if (dashLightFace) dashLightFace->color = lit ? onColor : dashLightOff_;
  SoundManager* sm = SoundManager::instance.get();
  const bool sounding = sm && sm->HornSource && sm->HornSource->isPlaying();
  if (hornFace) hornFace->color = sounding ? onColor : hornOff_;
  if (dashHornFace) dashHornFace->color = sounding ? onColor : dashHornOff_;
}

}  // namespace ts
