// Frames every showroom train the same way: each camera anchor is placed so
// that, seen along the garage camera's fixed direction, its train's mesh sits
// in the middle of the free part of the screen (between the top bar, the
// buttons and the arrows) and fills it as far as that band allows. Long and
// short locomotives are all centred, at every aspect ratio; the anchors are
// worked out again when the screen's shape changes.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace ts {

class ShowroomFraming : public Component {
  TS_COMPONENT(ShowroomFraming, Component)
 public:
  std::vector<Ref<GameObject>> trains;   ///< showroom trains (a MeshRenderer on each), by train index
  std::vector<Ref<GameObject>> anchors;  ///< their camera anchors, moved here
  Ref<Camera> view;                      ///< the garage camera: its direction and field of view
  Vec2 bandCentre{0.5f, 0.55f};          ///< where a train's middle goes, in screen fractions from the bottom-left
  Vec2 bandSize{0.5f, 0.42f};            ///< the share of the screen a train may fill, width and height

  void Awake() override { Frame(); }
  /// The camera starts at the chosen train's anchor rather than gliding in from the first.
  void Start() override;
  void LateUpdate() override;
  /// Places every anchor for the current screen.
  void Frame();
  /// The world-space box of a train's mesh (min, max); false when it has none.
  static bool Bounds(const GameObject& train, Vec3& lo, Vec3& hi);

 private:
  int framedW_ = 0, framedH_ = 0;
};

}  // namespace ts
