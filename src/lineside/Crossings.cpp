#include "lineside/Crossings.h"

#include "lineside/Movers.h"
#include "lineside/RuleMessage.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(RailWayCrossingScript) {
  c.Field("Car1", &RailWayCrossingScript::Car1);
  c.Field("Car2", &RailWayCrossingScript::Car2);
  c.Field("Car3", &RailWayCrossingScript::Car3);
  c.Field("Car4", &RailWayCrossingScript::Car4);
  c.Field("Hanger1", &RailWayCrossingScript::Hanger1);
  c.Field("Hanger2", &RailWayCrossingScript::Hanger2);
}

void RailWayCrossingScript::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  for (const Ref<GameObject>* car : {&Car1, &Car2, &Car3, &Car4})
    if (*car)
      if (auto* m = (*car)->GetComponent<FrontBackMove>()) m->SetEnabled(true);
  // A second entry after the stoppers acted lets the arms turn for good.
  for (const Ref<GameObject>* arm : {&Hanger1, &Hanger2}) {
    if (!*arm) continue;
    if (auto* r = (*arm)->GetComponent<MoverRotator>()) r->SetEnabled(true);
    if (auto* s = (*arm)->GetComponent<StopRotaterOfCrossing>()) s->SetEnabled(true);
  }
}

TS_REFLECT(CollisionItemCar) {
  c.Field("CanCollid", &CollisionItemCar::CanCollid);
  c.Field("AlarmLights", &CollisionItemCar::AlarmLights);
  c.Field("AlarmDelay", &CollisionItemCar::AlarmDelay);
}

void CollisionItemCar::Start() { StartSequence(CarAlarm()); }

Sequence CollisionItemCar::CarAlarm() {
  for (;;) {
    for (auto& light : AlarmLights)
      if (light) light->SetEnabled(!light->enabled());
    // A zero or negative delay would spin inside one frame: blink once a frame instead.
    if (AlarmDelay > 0) co_await WaitSeconds(AlarmDelay);
    else co_await WaitFrame();
  }
}

}  // namespace ts
