/*
 * Switches tutorial panels on and off with SetActive. Start publishes the component as instance
 * and schedules Delay, which opens HelpCanvas, and SpeedOFF, which hides the speed panel. The
 * brake, cam, turn and warning panels schedule their own hide as they are shown. The speed and
 * horn panels set no timer when shown, so whoever shows them later must also hide them.
 */
#include "lineside/HelpManager.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(HelpManager) {
  c.Field("horn", &HelpManager::horn);
  c.Field("speed", &HelpManager::speed);
  c.Field("brake", &HelpManager::brake);
  c.Field("cam", &HelpManager::cam);
  c.Field("reverse", &HelpManager::reverse);
  c.Field("turn", &HelpManager::turn);
  c.Static("instance", &HelpManager::instance);
  c.Field("WarningText", &HelpManager::WarningText);
  c.Field("HelpCanvas", &HelpManager::HelpCanvas);
  c.Method("Delay", &HelpManager::Delay);
  c.Method("SpeedOFF", &HelpManager::SpeedOFF);
  c.Method("OnSpeedHelpEnable", &HelpManager::OnSpeedHelpEnable);
  c.Method("OnSpeedDisable", &HelpManager::OnSpeedDisable);
  c.Method("OnHornHelpEnable", &HelpManager::OnHornHelpEnable);
  c.Method("OnHornDisable", &HelpManager::OnHornDisable);
  c.Method("OnReverseEnable", &HelpManager::OnReverseEnable);
  c.Method("OnBrakeEnable", &HelpManager::OnBrakeEnable);
  c.Method("OnBrakeDisable", &HelpManager::OnBrakeDisable);
  c.Method("OnCamEnable", &HelpManager::OnCamEnable);
  c.Method("OnCamDisable", &HelpManager::OnCamDisable);
  c.Method("OnTurnEnable", &HelpManager::OnTurnEnable);
  c.Method("OnTurnDisable", &HelpManager::OnTurnDisable);
  c.Method("OnWarningEnable", &HelpManager::OnWarningEnable);
  c.Method("OnWarningDisable", &HelpManager::OnWarningDisable);
}

void HelpManager::Start() {
  // With several of these in a scene, the one that starts last is reached through instance.
  instance = this;
  // Both delays count from this moment, not one after the other, so SpeedOFF runs about 6 seconds
  // after Delay.
  Invoke("Delay", 2);
  Invoke("SpeedOFF", 8);
}

void HelpManager::Delay() {
  if (HelpCanvas) HelpCanvas->SetActive(true);
}
void HelpManager::SpeedOFF() { OnSpeedDisable(); }
void HelpManager::OnSpeedHelpEnable() { speed->SetActive(true); }
void HelpManager::OnSpeedDisable() {
  // Start's timer gets here whether or not the speed prompt was ever shown, so an unset panel is
  // skipped.
  if (speed) speed->SetActive(false);
}
// No timer is set: the prompt stays until OnHornDisable is called.
void HelpManager::OnHornHelpEnable() { horn->SetActive(true); }
void HelpManager::OnHornDisable() { horn->SetActive(false); }
void HelpManager::OnReverseEnable() { reverse->SetActive(true); }

// Re-entering a volume while its prompt shows schedules a second hide; the
// first one still hides the prompt on time.
void HelpManager::OnBrakeEnable() {
  brake->SetActive(true);
  Invoke("OnBrakeDisable", 5);
}
void HelpManager::OnBrakeDisable() { brake->SetActive(false); }

void HelpManager::OnCamEnable() {
  cam->SetActive(true);
  Invoke("OnCamDisable", 4);
}
void HelpManager::OnCamDisable() { cam->SetActive(false); }

void HelpManager::OnTurnEnable() {
  turn->SetActive(true);
  Invoke("OnTurnDisable", 4);
}
void HelpManager::OnTurnDisable() { turn->SetActive(false); }

void HelpManager::OnWarningEnable() {
  WarningText->SetActive(true);
  Invoke("OnWarningDisable", 4);
}
void HelpManager::OnWarningDisable() { WarningText->SetActive(false); }

}  // namespace ts
