/*
 * Swaps the locomotive's outer shell for the cab interior whenever the viewing camera enters or
 * leaves a box around the driver.
 */
#include "driving/CabView.h"

#include "driving/Orbit.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(CabView) {
  c.Field("body", &CabView::body);
  c.Field("cab", &CabView::cab);
  c.Field("viewer", &CabView::viewer);
  c.Field("anchor", &CabView::anchor);
  c.Field("eye", &CabView::eye);
  c.Field("cabMin", &CabView::cabMin);
  c.Field("cabMax", &CabView::cabMax);
  c.Field("inside", &CabView::inside);
}

bool CabView::Contains(Vec3 world) const {
  // Testing in local space lets the box move and turn with the locomotive.
  const Vec3 p = transform().InverseTransformPoint(world);
  return p.x >= cabMin.x && p.x <= cabMax.x && p.y >= cabMin.y && p.y <= cabMax.y && p.z >= cabMin.z && p.z <= cabMax.z;
}

void CabView::Start() {
  // Cancels the rig's starting offset, so the camera and not the anchor ends up at the eye point.
  if (anchor) anchor->localPosition = eye + Vec3{0, -Orbit::kStartHeight, Orbit::kStartDistance};
  // LateUpdate acts on changes only, so the outside view has to be set once here.
  Show(false);
}

void CabView::LateUpdate() {
  GameObject* eye = viewer.get();
  if (!eye && Orbit::instance) eye = &Orbit::instance->gameObject();
  const bool in = eye && Contains(eye->position());
  if (in != inside) Show(in);
}

void CabView::Show(bool inCab) {
  inside = inCab;
  if (body) body->SetEnabled(!inCab);
  if (cab) cab->SetActive(inCab);
}

}  // namespace ts
