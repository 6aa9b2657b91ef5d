/*
 * Offers ready-made button actions for one panel and for scene changes, and polls the back key
 * when asked to.
 */
#include "menus/ScreenControl.h"

#include "core/GameEnums.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(ScreenControl) {
  c.Field("panel", &ScreenControl::panel);
  c.Field("backKeyToggles", &ScreenControl::backKeyToggles);
  c.Method("Show", &ScreenControl::Show);
  c.Method("Hide", &ScreenControl::Hide);
  c.Method("LoadScene", &ScreenControl::LoadScene);
  c.Method("LoadThroughLoading", &ScreenControl::LoadThroughLoading);
}

void ScreenControl::Update() {
  // The panel's own state decides, so the key stays in step after Show or Hide.
  if (backKeyToggles && Input::backPressed()) panel->SetActive(!panel->activeSelf());
}

void ScreenControl::Show() { panel->SetActive(true); }

void ScreenControl::Hide() { panel->SetActive(false); }

void ScreenControl::LoadScene(std::string scene) { World::Get().LoadScene(scene); }

void ScreenControl::LoadThroughLoading(std::string scene) {
  // Must be set before the load, because the loading scene takes its destination from here.
  GameEnums::sSceneToBeLoaded = scene;
  World::Get().LoadScene("Loading");
}

}  // namespace ts
