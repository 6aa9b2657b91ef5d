// AI trains: scenery trains that wait until the player's train enters their
// start volume (tagged "AI_Start") and then drive a list of waypoints,
// moved directly every frame (no physics), keeping their rotation.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"

namespace ts {

class AITrainMovement : public Component {
  TS_COMPONENT(AITrainMovement, Component)
 public:
  bool _IsStart = false;  ///< runs; set by the start volume
  std::vector<Ref<GameObject>> _WayPoints;
  float _Speed = 2;  ///< units per second
  static inline Ref<AITrainMovement> instance;
  float _fWayPointRadius = 1;

  void Start() override;
  void Update() override;

 private:
  int waypointID = 0;  ///< the waypoint being driven to
  Ref<GameObject> _transform;
};

/// On the start volume: the AI train it releases.
class AIStartColliderManager : public Component {
  TS_COMPONENT(AIStartColliderManager, Component)
 public:
  Ref<AITrainMovement> _Train;
};

}  // namespace ts
