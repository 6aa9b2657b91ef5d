// The menu's settings panel: shows the stored settings when it opens and
// stores each change at once.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class SettingsPanel : public Component {
  TS_COMPONENT(SettingsPanel, Component)
 public:
  Ref<Toggle> sfxToggle;
  Ref<Slider> sfxVolume;
  Ref<Slider> engineVolume;
  /// Quality buttons in order Low, Medium, High; the chosen one is highlighted.
  std::vector<Ref<Image>> qualityButtons;
  Color chosenColor{1.0f, 0.83f, 0.3f, 1};
  Color otherColor{0.2f, 0.27f, 0.38f, 1};

  void OnEnable() override;
  void SetSfx(bool on);
  void SetSfxVolume(float v);
  void SetEngineVolume(float v);
  /// "Low", "Medium" or "High" (a button's arg).
  void SetQuality(std::string name);

 private:
  void Show();
  bool showing_ = false;  // filling the widgets: their change events are not the player's
};

}  // namespace ts
