/*
 * Eases the garage camera instead of placing it outright: an Update turns it part of the way
 * toward target, then slides it part of the way toward _Target. A drag does not touch the camera;
 * it shifts _Target's local position inside the limits, and the same easing carries the camera
 * after it. Start fixes the pixel zone in which a drag step may begin, and the garage's
 * isCamRotation decides whether touches are read at all.
 */
#include "menus/TrainSelectionCamera.h"

#include <cmath>

#include "menus/TrainSelectionHandler.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(TrainSelectionCamera) {
  c.Field("trainSelectionUI", &TrainSelectionCamera::trainSelectionUI);
  c.Field("_StaticPos", &TrainSelectionCamera::_StaticPos);
  c.Field("target", &TrainSelectionCamera::target);
  c.Field("fHeightDamping", &TrainSelectionCamera::fHeightDamping);
  c.Field("rotationDamping", &TrainSelectionCamera::rotationDamping);
  c.Field("_Target", &TrainSelectionCamera::_Target);
  c.Field("_startTouchPoint", &TrainSelectionCamera::_startTouchPoint);
  c.Field("_currentTouchPoint", &TrainSelectionCamera::_currentTouchPoint);
  c.Field("_targetStartPos", &TrainSelectionCamera::_targetStartPos);
  c.Field("transformEulerAngles", &TrainSelectionCamera::transformEulerAngles);
  c.Field("_bIsTouch", &TrainSelectionCamera::_bIsTouch);
  c.Field("_touchPosInScreen", &TrainSelectionCamera::_touchPosInScreen);
  c.Field("xLowerLimit", &TrainSelectionCamera::xLowerLimit);
  c.Field("xHigherLimit", &TrainSelectionCamera::xHigherLimit);
  c.Field("yLowerLimit", &TrainSelectionCamera::yLowerLimit);
  c.Field("yHigherLimit", &TrainSelectionCamera::yHigherLimit);
  c.Field("zLowerLimit", &TrainSelectionCamera::zLowerLimit);
  c.Field("zHigherLimit", &TrainSelectionCamera::zHigherLimit);
  c.Field("xTouchLowerPos", &TrainSelectionCamera::xTouchLowerPos);
  c.Field("xTouchHigherPos", &TrainSelectionCamera::xTouchHigherPos);
  c.Field("yTouchLowerPos", &TrainSelectionCamera::yTouchLowerPos);
  c.Field("yTouchHigherPos", &TrainSelectionCamera::yTouchHigherPos);
  c.Method("CheckForTouch", &TrainSelectionCamera::CheckForTouch);
  c.Method("CheckForPosChange", &TrainSelectionCamera::CheckForPosChange);
  c.Method("UpdateCameraPositionOnLateUpdateForDriverView",
           &TrainSelectionCamera::UpdateCameraPositionOnLateUpdateForDriverView);
  c.Method("ChangeTrainCamera", &TrainSelectionCamera::ChangeTrainCamera);
}

void TrainSelectionCamera::Start() {
  trainSelectionUI->SetActive(true);
  // The outer eighth of the width and tenth of the height belong to the buttons.
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // Worked out once, from the screen size at this moment. On a 1920 x 1080 screen a drag step must
  // begin with x from 240 to 1680 and y from 108 to 972.
  xTouchLowerPos = w * 0.125f;
  xTouchHigherPos = w - w * 0.125f;
  yTouchLowerPos = h / 10;
  yTouchHigherPos = h - h / 10;
}

void TrainSelectionCamera::Update() {
  // Filled in before anything below reads it: both the slide and CheckForPosChange go through
  // _Target.
  if (!_Target) _Target = _StaticPos;
  UpdateCameraPositionOnLateUpdateForDriverView();
  // The share covered depends on frame time: with a damping of 3 at 60 frames a second it is 0.05
  // of the remaining distance. Despite its name, fHeightDamping governs all three axes.
  transform().SetPosition(Lerp(transform().position(), _Target->position(), Time::deltaTime * fHeightDamping));
  Ref<TrainSelectionHandler> garage = TrainSelectionHandler::Instance();
  if (garage && garage->isCamRotation) CheckForTouch();
}

void TrainSelectionCamera::UpdateCameraPositionOnLateUpdateForDriverView() {
  Vec3 look = target->position() - transform().position();
  if (look.Length() < 1e-6f) return;  // standing on the target: no direction to turn to
  // With rotationDamping at its default of 0 the share is 0 and the camera keeps the rotation it
  // has.
  transform().SetRotation(Slerp(transform().rotation(), Quat::LookRotation(look), Time::deltaTime * rotationDamping));
}

void TrainSelectionCamera::CheckForTouch() {
  if (Input::touchCount() == 0) return;
  const Touch& t = Input::GetTouch(0);
  Vec3 p{t.position.x, t.position.y, 0};
  // _bIsTouch ties the phases together: a move or release counts only after a Began was seen here.
  // The release makes a last step too, so movement since the previous frame is not lost.
  if (t.phase == TouchPhase::Began && !_bIsTouch) {
    _bIsTouch = true;
    _touchPosInScreen = p;
    _startTouchPoint = p;
  } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && _bIsTouch) {
    _bIsTouch = false;
    MoveStep(p);
  } else if ((t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) && _bIsTouch) {
    MoveStep(p);
  }
}

void TrainSelectionCamera::MoveStep(Vec3 touch) {
  _touchPosInScreen = touch;
  _currentTouchPoint = touch;
  CheckForPosChange();
}

void TrainSelectionCamera::CheckForPosChange() {
  // The start point moves up after an accepted step, so a drag that leaves the zone still gets the
  // step that crosses the edge. The next one is refused, and since the start point then stays put,
  // so are the rest until a new touch begins.
  if (_startTouchPoint.x < xTouchLowerPos || _startTouchPoint.x > xTouchHigherPos ||
      _startTouchPoint.y < yTouchLowerPos || _startTouchPoint.y > yTouchHigherPos)
    return;
  // 50 pixels make one unit; dragging up lowers the target.
  Vec3 d = (_currentTouchPoint - _startTouchPoint) / 50.0f;
  // A drag of 100 pixels right and 50 up adds 2 to x and takes 1 from y.
  _targetStartPos.x += d.x;
  _targetStartPos.y -= d.y;
  // fmax/fmin rather than clamp: limits set the wrong way round must not be undefined.
  _targetStartPos.x = std::fmax(xLowerLimit, std::fmin(_targetStartPos.x, xHigherLimit));
  // The lower limit is applied last and so wins when the two are swapped: lower 5 and higher 1
  // give 5.
  _targetStartPos.y = std::fmax(yLowerLimit, std::fmin(_targetStartPos.y, yHigherLimit));
  _Target->localPosition = _targetStartPos;
  // Makes the next step measure new movement only; otherwise the same distance would be added
  // again.
  _startTouchPoint = _currentTouchPoint;
}

void TrainSelectionCamera::ChangeTrainCamera(Ref<GameObject> _target, Ref<GameObject> _trainEngineTarget) {
  if (!_target) {
    fHeightDamping = 2;
    _Target = _StaticPos;
    return;
  }
  _Target = _target;
  target = _trainEngineTarget;
  // Seeds the drag with the anchor's own position, so the first step moves on from there. An
  // anchor at local (4, 1.5) may then travel from 2 to 6 in x and from 0 to 4.5 in y.
  _targetStartPos = _target->localPosition;
  xLowerLimit = _targetStartPos.x - 2;
  xHigherLimit = _targetStartPos.x + 2;
  yLowerLimit = 0;
  yHigherLimit = _targetStartPos.y + 3;
}

}  // namespace ts
