/*
 * Maps a screen point to the scene object under it, and an object back to a screen point where a
 * tap would reach it. TapPoint projects the collider's centre, then puts that point through the
 * widget test and PickAt, so an object that is covered or hidden is refused with a reason.
 * InstallPicking hands PickAt to the UI system as its world picker.
 */
#include "platform/picking/Picking.h"

#include <cstdio>

#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Widgets.h"

namespace ts {

GameObject* PickAt(Vec2 screen) {
  Camera* cam = Camera::Main();
  if (!cam) return nullptr;
  Vec3 origin, dir;
  cam->ScreenPointToRay(screen, origin, dir);
  Collider* hit = PhysicsWorld::Get().Raycast(origin, dir, cam->farClip);
  return hit ? hit->owner() : nullptr;
}

bool TapPoint(GameObject& obj, Vec2& at, std::string& err) {
  Camera* cam = Camera::Main();
  if (!cam) {
    err = "no camera shows the scene, so \"" + obj.name + "\" cannot be tapped";
    return false;
  }
  Vec3 centre;
  if (!PhysicsWorld::ColliderCenter(obj, centre)) {
    err = "\"" + obj.name + "\" has no enabled collider to tap";
    return false;
  }
  // `at` is filled from here on even when a later check returns false, so callers must go by the
  // result.
  if (!cam->WorldToScreenPoint(centre, at)) {
    err = "\"" + obj.name + "\" is behind the camera";
    return false;
  }
  char where[64];
  std::snprintf(where, sizeof where, "(%.0f, %.0f)", at.x, at.y);
  if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(Screen::width) || at.y > static_cast<float>(Screen::height)) {
    err = "\"" + obj.name + "\" is off screen at " + where;
    return false;
  }
  if (Widget* w = UiSystem::Get().HitTest(at)) {
    err = "\"" + obj.name + "\" is covered by the widget \"" + w->gameObject().name + "\" at " + where;
    return false;
  }
  GameObject* hit = PickAt(at);
  if (hit != &obj) {
    err = "\"" + obj.name + "\" is hidden at " + where +
          (hit ? " behind \"" + hit->name + "\"" : std::string(" (the camera's ray misses it)"));
    return false;
  }
  return true;
}

void InstallPicking() { UiSystem::Get().worldPicker = &PickAt; }

}  // namespace ts
