/*
 * Arms a horn rule in one trigger volume and settles it in another. Entering SetHorn sets
 * PressHorn; entering CheckHorn charges 100 coins if CheckHornPressed is false, then resets that
 * flag. The two classes never call each other: the horn's result travels through their public
 * flags and the instance pointers, which each Start overwrites.
 */
#include "lineside/HornZones.h"

#include "lineside/RuleMessage.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"

namespace ts {

TS_REFLECT(SetHorn) {
  c.Field("PressHorn", &SetHorn::PressHorn);
  c.Static("instance", &SetHorn::instance);
  c.Field("BlowHornText", &SetHorn::BlowHornText);
  c.Field("TextBg", &SetHorn::TextBg);
  c.Field("Station", &SetHorn::Station);
  c.Method("ClearText", &SetHorn::ClearText);
}

void SetHorn::Start() { instance = this; }

// Each reminder shows once per installation, at the first zone of its kind;
// every zone arms, reminder or not.
void SetHorn::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  PressHorn = true;
  const char* key = Station ? "StationHornOnce1" : "HornOnce1";
  const char* text = Station ? "Blow Horn On Reaching the Stations" : "Blow Horn Before Every Signal";
  if (!Prefs::HasKey(key)) {
    ShowRuleMessage(BlowHornText, TextBg, text);
    Prefs::SetInt(key, 1);
  }
  // Also runs on entries that showed no reminder; ClearText then only blanks the label and hides
  // the panel again.
  Invoke("ClearText", 3);
}

void SetHorn::ClearText() { ClearRuleMessage(BlowHornText, TextBg); }

TS_REFLECT(CheckHorn) {
  c.Field("CheckHornPressed", &CheckHorn::CheckHornPressed);
  c.Static("instance", &CheckHorn::instance);
  c.Field("NotCollectedCoins", &CheckHorn::NotCollectedCoins);
  c.Field("Textbg", &CheckHorn::Textbg);
  c.Method("ClearText", &CheckHorn::ClearText);
}

void CheckHorn::Start() { instance = this; }

void CheckHorn::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  if (!CheckHornPressed) {
    TakeCoins(100);
    ShowRuleMessage(NotCollectedCoins, Textbg, "-100 Points Cut for Not Blowning Horn");
    Invoke("ClearText", 2);
  }
  // Reset on both paths, so one horn blow covers one check and not the next.
  CheckHornPressed = false;  // ready for the next approach
}

void CheckHorn::ClearText() { ClearRuleMessage(NotCollectedCoins, Textbg); }

}  // namespace ts
