/*
 * Switches a text object and its background on when a collider tagged "Engine" enters, then
 * schedules ClearText by name to switch both off 3 seconds later.
 */
#include "lineside/HelpForWarnning.h"

#include "lineside/RuleMessage.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(HelpForWarnning) {
  c.Field("HelpText", &HelpForWarnning::HelpText);
  c.Field("Bg", &HelpForWarnning::Bg);
  c.Method("ClearText", &HelpForWarnning::ClearText);
}

void HelpForWarnning::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  HelpText->SetActive(true);
  Bg->SetActive(true);
  Invoke("ClearText", 3);
}

void HelpForWarnning::ClearText() {
  HelpText->SetActive(false);
  Bg->SetActive(false);
}

}  // namespace ts
