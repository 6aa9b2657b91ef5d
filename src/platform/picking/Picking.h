// Picking: which scene object is under a point of the screen, and where on the
// screen a finger would tap a given object. Built on the physics raycast, the
// main camera and the widgets (a widget in front of an object takes the touch);
// physics itself knows nothing of the screen, the interface or the runner.
#pragma once

#include <string>

#include "platform/math/Math.h"

namespace ts {

class GameObject;

/// The object whose collider the main camera's ray through `screen` (pixels from
/// the bottom-left) hits first; nullptr with no camera or no hit.
GameObject* PickAt(Vec2 screen);

/// The screen point a tap on `obj` goes to: its first enabled collider's centre.
/// False, with the reason in `err`, when there is no camera, no collider, the
/// point is behind the camera or off screen, a widget covers it, or another
/// object is in front.
bool TapPoint(GameObject& obj, Vec2& at, std::string& err);

/// Lets touches that no widget takes reach scene objects (OnTap). Idempotent.
void InstallPicking();

}  // namespace ts
