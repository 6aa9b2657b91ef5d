// A train that runs round a loop of track by itself, for a screen's 3D
// backdrop (the main menu): each car is set on the rail at its own distance
// behind the front one, every frame, with no physics and no rules.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace ts {

class BackdropTrain : public Component {
  TS_COMPONENT(BackdropTrain, Component)
 public:
  Ref<RailCollider> rail;             ///< the loop it runs on
  std::vector<Ref<GameObject>> cars;  ///< front car first
  float spacing = 17;                 ///< units between car centres along the rail
  float speed = 16;                   ///< units per second of game time
  float distance = 0;                 ///< the front car's place along the rail
  /// Optional, by train index: the front car wears the chosen train's
  /// locomotive and the rest its coaches.
  std::vector<std::string> locoMeshes, coachMeshes;

  void Start() override;
  void Update() override;
  /// Puts every car at its place for the current distance.
  void Place();
};

}  // namespace ts
