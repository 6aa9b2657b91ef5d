/*
 * Moves a waiting train along its waypoints once _IsStart is set, stepping straight towards the
 * current one each frame. The start volume's component only holds the link to the train it
 * releases.
 */
#include "lineside/AITrain.h"
#include "platform/engine/ReflectionBuilder.h"

#include <algorithm>

namespace ts {

TS_REFLECT(AITrainMovement) {
  c.Field("_IsStart", &AITrainMovement::_IsStart);
  c.Field("_WayPoints", &AITrainMovement::_WayPoints);
  c.Field("_Speed", &AITrainMovement::_Speed);
  c.Static("instance", &AITrainMovement::instance);
  c.Field("_fWayPointRadius", &AITrainMovement::_fWayPointRadius);
  c.Field("waypointID", &AITrainMovement::waypointID);
  c.Field("_transform", &AITrainMovement::_transform);
}

void AITrainMovement::Start() {
  instance = this;
  waypointID = 0;
  _transform = &gameObject();
}

void AITrainMovement::Update() {
  if (!_IsStart || _WayPoints.empty()) return;
  int last = static_cast<int>(_WayPoints.size()) - 1;
  if (waypointID > last || waypointID < 0) waypointID = last;  // a route edited while running
  GameObject& self = *_transform;
  // Waypoints are read every frame, so a moving one is followed.
  Vec3 here = self.position();
  // The index stops at the last waypoint, so the train drives right up to that one and stays
  // there.
  if (Distance(here, _WayPoints[static_cast<size_t>(waypointID)]->position()) <= _fWayPointRadius)
    waypointID = std::min(waypointID + 1, last);
  Vec3 target = _WayPoints[static_cast<size_t>(waypointID)]->position();
  Vec3 to = target - here;
  float dist = to.Length();
  float step = Time::deltaTime * _Speed;
  // At 2 units/s a 0.05 s frame moves 0.1 units. A shorter gap snaps to the target, which prevents
  // overshoot and a division by zero.
  self.SetPosition(dist <= step || dist <= 0 ? target : here + to * (step / dist));
}

TS_REFLECT(AIStartColliderManager) { c.Field("_Train", &AIStartColliderManager::_Train); }

}  // namespace ts
