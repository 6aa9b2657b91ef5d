// Level crossings: the locomotive entering the crossing volume starts the
// road vehicles and swings both barrier arms; alarm lamps on road props blink
// for as long as the prop lives.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/scene/MeshRenderer.h"

namespace ts {

class RailWayCrossingScript : public Component {
  TS_COMPONENT(RailWayCrossingScript, Component)
 public:
  Ref<GameObject> Car1;  ///< road vehicles, each with a disabled FrontBackMove
  Ref<GameObject> Car2;
  Ref<GameObject> Car3;
  Ref<GameObject> Car4;
  Ref<GameObject> Hanger1;  ///< barrier arms (MoverRotator + StopRotaterOfCrossing, both off)
  Ref<GameObject> Hanger2;

  void OnTriggerEnter(Collider& other) override;
};

class CollisionItemCar : public Component {
  TS_COMPONENT(CollisionItemCar, Component)
 public:
  std::vector<Ref<MeshRenderer>> AlarmLights;  ///< lamps that blink
  float AlarmDelay = 1;                        ///< seconds between toggles

  void Start() override;

 private:
  Sequence CarAlarm();
  bool CanCollid = false;
};

}  // namespace ts
