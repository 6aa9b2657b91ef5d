// Junctions: two rail colliders laid over each other (straight road and
// branch), of which one is enabled. Holding the steering button that matches
// the junction's direction while the locomotive is inside the junction's
// volume enables the branch for good. WayChange swaps scenery as the
// locomotive passes.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace ts {

class TrackChanger;

class TurnManager : public Component {
  TS_COMPONENT(TurnManager, Component)
 public:
  enum class turnmode : int32_t { NONE = 0, LEFT = 1, RIGHT = 2 };

  bool isActive = false;  ///< the locomotive is inside the volume
  turnmode _turn = turnmode::NONE;
  Ref<TrackChanger> _trackChanger;
  bool canChangeCollider = false;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Update() override;
};

}  // namespace ts

template <>
struct ts::EnumNames<ts::TurnManager::turnmode> {
  static constexpr const char* names[] = {"NONE", "LEFT", "RIGHT"};
};

namespace ts {

class TrackChanger : public Component {
  TS_COMPONENT(TrackChanger, Component)
 public:
  Ref<Collider> NewTrack;      ///< the branch
  Ref<Collider> CurrentTrack;  ///< the straight road
  Ref<TurnManager> _turnManager;

  void Start() override;
  /// Straight road on, branch off.
  void SetTracks();
  /// Branch on, straight road off.
  void ChangeTracks();
};

class WayChange : public Component {
  TS_COMPONENT(WayChange, Component)
 public:
  Ref<GameObject> Off;
  Ref<GameObject> Off2;
  Ref<GameObject> On;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ts
