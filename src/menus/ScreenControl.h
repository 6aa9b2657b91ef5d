// Small scene controls the screens' own buttons use: show or hide a pop-up
// (the exit question, the privacy notice), open it with the back key, and
// change scene directly or through the loading screen.
#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace ts {

class ScreenControl : public Component {
  TS_COMPONENT(ScreenControl, Component)
 public:
  Ref<GameObject> panel;
  /// The back key shows the panel, or hides it when it is already shown.
  bool backKeyToggles = false;

  void Update() override;
  void Show();
  void Hide();
  void LoadScene(std::string scene);
  /// Through the loading screen: the loading scene then opens `scene`.
  void LoadThroughLoading(std::string scene);
};

}  // namespace ts
