// Cameras in the scene. The main view is the enabled camera with the lowest
// depth on an active object; others draw over it in depth order inside their
// viewport (a rear-view inset, or the special-effect camera over the whole
// screen).
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class Camera : public Component {
  TS_COMPONENT(Camera, Component)
 public:
  float fieldOfView = 60;  ///< vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1500;
  float depth = 0;         ///< higher draws later (on top)
  Vec2 viewportMin{0, 0};  ///< fractions of the screen from the bottom-left
  Vec2 viewportMax{1, 1};
  bool clearDepthOnly = false;  ///< an inset keeps what is under it outside its rectangle

  /// Screen pixel (bottom-left origin) of a world point; false when behind the camera.
  bool WorldToScreenPoint(Vec3 world, Vec2& screen) const;
  /// Ray through a screen pixel.
  void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& dir) const;
  /// The camera that draws the main view, or nullptr.
  static Camera* Main();
  /// All enabled cameras on active objects, by depth.
  static void AllActive(std::vector<Camera*>& out);
};

}  // namespace ts
