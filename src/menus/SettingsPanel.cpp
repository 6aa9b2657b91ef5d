/*
 * Copies the stored settings into the widgets on opening and passes the player's changes back to
 * Settings. One flag, showing_, separates the two directions.
 */
#include "menus/SettingsPanel.h"

#include "menus/Settings.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(SettingsPanel) {
  c.Field("sfxToggle", &SettingsPanel::sfxToggle);
  c.Field("sfxVolume", &SettingsPanel::sfxVolume);
  c.Field("engineVolume", &SettingsPanel::engineVolume);
  c.Field("qualityButtons", &SettingsPanel::qualityButtons);
  c.Field("chosenColor", &SettingsPanel::chosenColor);
  c.Field("otherColor", &SettingsPanel::otherColor);
  c.Method("SetSfx", &SettingsPanel::SetSfx);
  c.Method("SetSfxVolume", &SettingsPanel::SetSfxVolume);
  c.Method("SetEngineVolume", &SettingsPanel::SetEngineVolume);
  c.Method("SetQuality", &SettingsPanel::SetQuality);
}

void SettingsPanel::OnEnable() {
  // Comes before Show, which reads the cached values: keys written elsewhere since the last read
  // would otherwise be missed.
  Settings::Reload();
  Show();
}

void SettingsPanel::Show() {
  // While this is set, the switch and slider handlers store nothing. An early return added before
  // it is cleared would make them ignore the player from then on.
  showing_ = true;
  if (sfxToggle) sfxToggle->SetIsOn(Settings::SfxOn());
  if (sfxVolume) sfxVolume->SetValue(Settings::SfxVolume());
  if (engineVolume) engineVolume->SetValue(Settings::EngineVolume());
  int q = static_cast<int>(Settings::Quality());
  for (size_t i = 0; i < qualityButtons.size(); ++i)
    if (qualityButtons[i]) qualityButtons[i]->color = static_cast<int>(i) == q ? chosenColor : otherColor;
  showing_ = false;
}

void SettingsPanel::SetSfx(bool on) {
  if (!showing_) Settings::SetSfxOn(on);
}

void SettingsPanel::SetSfxVolume(float v) {
  if (!showing_) Settings::SetSfxVolume(v);
}

void SettingsPanel::SetEngineVolume(float v) {
  if (!showing_) Settings::SetEngineVolume(v);
}

void SettingsPanel::SetQuality(std::string name) {
  // The index of the name is used as the enum value, "High" being 2, so the names must keep the
  // enum's order.
  for (size_t i = 0; i < std::size(EnumNames<GraphicsQuality>::names); ++i) {
    if (name == EnumNames<GraphicsQuality>::names[i]) {
      Settings::SetQuality(static_cast<GraphicsQuality>(i));
      // Repaints the buttons so the highlight moves to the new choice.
      Show();
      return;
    }
  }
  // Reached only when no name matched exactly; "high" ends here too, and the stored quality stays
  // as it was.
  LogWarning("settings", gameObject().Path() + ": unknown graphics quality \"" + name + "\" (Low, Medium or High)");
}

}  // namespace ts
