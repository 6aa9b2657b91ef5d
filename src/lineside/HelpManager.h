// Tutorial prompts: the panels a tutorial level shows at named trigger
// volumes along the line. The train body calls the Enable operations.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class HelpManager : public Component {
  TS_COMPONENT(HelpManager, Component)
 public:
  Ref<GameObject> horn;
  Ref<GameObject> speed;
  Ref<GameObject> brake;
  Ref<GameObject> cam;
  Ref<GameObject> reverse;
  Ref<GameObject> turn;
  static inline Ref<HelpManager> instance;
  Ref<GameObject> WarningText;
  Ref<GameObject> HelpCanvas;  ///< may be unset

  void Start() override;

  /// Opens the prompt panel (2 s in).
  void Delay();
  /// Hides the throttle prompt (8 s in).
  void SpeedOFF();
  void OnSpeedHelpEnable();
  void OnSpeedDisable();
  void OnHornHelpEnable();
  void OnHornDisable();
  /// Shows the drive/reverse prompt; nothing hides it.
  void OnReverseEnable();
  /// Shows the brake prompt for 5 s.
  void OnBrakeEnable();
  void OnBrakeDisable();
  /// Shows the camera-button prompt for 4 s.
  void OnCamEnable();
  void OnCamDisable();
  /// Shows the junction-turn prompt for 4 s.
  void OnTurnEnable();
  void OnTurnDisable();
  /// Shows the station warning for 4 s.
  void OnWarningEnable();
  void OnWarningDisable();
};

}  // namespace ts
