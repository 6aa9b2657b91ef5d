/*
 * When the engine enters, switches one pair of objects off and then a second pair on; a repeated
 * entry just sets the same four states again.
 */
#include "lineside/HornHandOver.h"

#include "lineside/RuleMessage.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(DeleteOldHornCheck) {
  c.Field("set1", &DeleteOldHornCheck::set1);
  c.Field("check1", &DeleteOldHornCheck::check1);
  c.Field("set2", &DeleteOldHornCheck::set2);
  c.Field("check2", &DeleteOldHornCheck::check2);
}

void DeleteOldHornCheck::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  set1->SetActive(false);
  check1->SetActive(false);
  set2->SetActive(true);
  check2->SetActive(true);
}

}  // namespace ts
