/*
 * Places the camera after the frame's updates. Start finds the anchors and works out the swipe
 * rectangle; LateUpdate picks the anchor for the current camCount, and Follow eases the camera
 * towards it and aims it. Swipes act only through rot_offset and height, which carry over between
 * frames. Outside the race the anchors are looked up by name among active objects, so the chosen
 * train must be active before Start runs.
 */
#include "driving/Orbit.h"

#include <cmath>

#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(Orbit) {
  c.Static("instance", &Orbit::instance);
  c.Field("turnSpeed", &Orbit::turnSpeed);
  c.Field("player", &Orbit::player);
  c.Field("height", &Orbit::height);
  c.Field("distance", &Orbit::distance);
  c.Field("x_point", &Orbit::x_point);
  c.Field("y_point", &Orbit::y_point);
  c.Field("width_point", &Orbit::width_point);
  c.Field("height_point", &Orbit::height_point);
  c.Field("isScreenTouched", &Orbit::isScreenTouched);
  c.Field("touch_initialPos", &Orbit::touch_initialPos);
  c.Field("x_diff", &Orbit::x_diff);
  c.Field("y_diff", &Orbit::y_diff);
  c.Field("offsetX", &Orbit::offsetX);
  c.Field("offsetY", &Orbit::offsetY);
  c.Field("sensitivity", &Orbit::sensitivity);
  c.Field("rot_offset", &Orbit::rot_offset);
  c.Field("transformEulerAngles", &Orbit::transformEulerAngles);
  c.Field("damp_height", &Orbit::damp_height);
  c.Field("damp_rotation", &Orbit::damp_rotation);
  c.Field("isrotateCam", &Orbit::isrotateCam);
  c.Field("menu", &Orbit::menu);
  c.Field("startPos", &Orbit::startPos);
  c.Field("driverPos", &Orbit::driverPos);
  c.Field("sidePos", &Orbit::sidePos);
  c.Field("topPos", &Orbit::topPos);
  c.Method("SwipeToRotateCam", &Orbit::SwipeToRotateCam);
}

namespace {
GameObject* Anchor(const char* name) {
  GameObject* o = World::Get().Find(name);
  if (!o) LogError("camera", std::string("no active camera anchor \"") + name + "\" in this scene");
  return o;
}
}  // namespace

void Orbit::Start() {
  instance = this;
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  x_point = w * 0.25f;
  y_point = h / 5;
  // The right edge is about 0.63 of the width and the top edge 5/6 of the height. On a 1000 x 600
  // screen a swipe can begin between 250 and 631 across and 120 and 500 up.
  width_point = w + w / -2.71f;
  height_point = h + h / -6;
  height = kStartHeight;
  distance = kStartDistance;
  damp_height = 2;
  damp_rotation = 3;
  if (menu || !TrainController::instance->IsMulti) {
    startPos = Anchor("CamPos");
    driverPos = Anchor("DriverPos");
    sidePos = Anchor("SidePos");
    topPos = Anchor("TopPos");
    player = startPos;
    return;
  }
  // Race variant: the anchors sit in the "Player" object's first child.
  GameObject* p = World::Get().FindWithTag("Player");
  GameObject* c = p ? p->GetChild(0) : nullptr;
  if (!c || c->childCount() < 6) {
    LogError("camera", "race view: no object tagged \"Player\" whose first child holds the six camera anchors");
    return;
  }
  // The anchors are taken by position, so reordering this object's children changes the views.
  startPos = c->GetChild(0);
  driverPos = c->GetChild(3);
  sidePos = c->GetChild(4);
  topPos = c->GetChild(5);
  player = startPos;
}

void Orbit::LateUpdate() {
  // Here the chase anchor is used whatever camCount says.
  if (TrainManager::instance->isDummyAI) {
    player = startPos;
    SwipeToRotateCam();
  } else {
    switch (TrainController::instance->camCount) {
      case 0:
        player = startPos;
        SwipeToRotateCam();
        break;
      case 1:
        player = driverPos;
        // The fixed views overwrite the yaw, so a chase view resumed later starts from their
        // value, not from the last swipe.
        rot_offset.y = 0;
        break;
      case 2:
        player = sidePos;
        rot_offset.y = 15;
        break;
      case 3:
        player = topPos;
        rot_offset.y = 0;
        break;
      default: break;
    }
  }
  Follow();
}

void Orbit::Follow() {
  if (!player) return;
  float dt = Time::deltaTime;
  GameObject& target = *player;
  GameObject& cam = transform();
  Vec3 targetPos = target.position();
  float wantedAngle = target.eulerAngles().y - rot_offset.y;
  float wantedHeight = targetPos.y + height;
  transformEulerAngles = cam.eulerAngles();
  // Closes a share of the remaining gap each frame: with damp_height 2 and a frame of 0.02 s, 4
  // percent of it.
  float newHeight = Lerp(cam.position().y, wantedHeight, damp_height * dt);
  float newAngle = LerpAngle(transformEulerAngles.y, wantedAngle, damp_rotation * dt);
  // Only the angle and the height are eased. The horizontal distance is exact, so the camera does
  // not fall behind a fast train.
  Vec3 pos = targetPos + Quat::Euler(0, newAngle, 0) * Vec3{0, 0, -distance};
  pos.y = newHeight;
  cam.SetPosition(pos);
  // Aiming has to follow the move, because the direction depends on the new position.
  cam.LookAt(targetPos);
}

void Orbit::SwipeToRotateCam() {
  if (isrotateCam) {
    height = 6;
    // Half a degree per call, so a full circle takes 720 frames.
    rot_offset.y += 0.5f;
  }
  if (Input::touchCount() == 1) {
    const Touch& touch = Input::GetTouch(0);
    Vec2 pointer = Input::mousePosition();
    bool drag = false;
    // Only the start of a touch is tested against the rectangle; once begun, a drag may leave it.
    if (touch.phase == TouchPhase::Began && pointer.x > x_point && pointer.x < width_point && pointer.y > y_point &&
        pointer.y < height_point) {
      touch_initialPos = touch.position;
      isScreenTouched = true;
      drag = true;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      isScreenTouched = false;
    } else if (isScreenTouched) {
      drag = true;
    }
    if (drag) {
      x_diff = pointer.x - touch_initialPos.x;
      y_diff = pointer.y - touch_initialPos.y;
      // Moving the reference each time makes the differences the travel since the last frame, not
      // since the touch began.
      touch_initialPos = pointer;
      // A resting finger leaves the old offset in place to fade out below, instead of cutting it
      // to zero.
      if (std::fabs(x_diff) > 0.001f) offsetX = x_diff * sensitivity;
      if (std::fabs(y_diff) > 0.001f) offsetY = y_diff * sensitivity;
    }
  } else {
    isScreenTouched = false;
  }
  // The swipe keeps turning the view for a while after the finger stops.
  offsetX *= 0.9f;
  // A 20-pixel step at sensitivity 0.1 gives an offset of 2, which turns the view by 1.8 degrees,
  // then 1.62 and so on, 18 degrees in all if no further movement follows.
  offsetY *= 0.9f;
  rot_offset.y -= offsetX;
  rot_offset.x = 0;
  height -= offsetY;
  height = std::clamp(height, 3.5f, 10.0f);
}

}  // namespace ts
