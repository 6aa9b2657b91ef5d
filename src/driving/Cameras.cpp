/*
 * Two independent camera helpers: one keeps its object facing an anchor, the other enables one
 * camera out of three.
 */
#include "driving/Cameras.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(SpecialEffectCamera) { c.Field("CamPos", &SpecialEffectCamera::CamPos); }

void SpecialEffectCamera::Start() {
  // Looked up by name once, replacing a reference set in the scene; an anchor that appears later
  // is not picked up.
  CamPos = World::Get().Find("CamPos");
  if (!CamPos) LogError("camera", gameObject().Path() + ": no active \"CamPos\" anchor to look at");
}

void SpecialEffectCamera::Update() {
  if (CamPos) transform().LookAt(CamPos->position());
}

TS_REFLECT(cameraswitch) {
  c.Field("cams", &cameraswitch::cams);
  c.Method("camMainMove", &cameraswitch::camMainMove);
  c.Method("camOneMove", &cameraswitch::camOneMove);
  c.Method("camTwoMove", &cameraswitch::camTwoMove);
}

void cameraswitch::Pick(size_t which) {
  if (cams.size() < 3) {
    LogError("camera",
             gameObject().Path() + ": cameraswitch.cams needs three cameras, has " + std::to_string(cams.size()));
    return;
  }
  // One pass enables the chosen camera and disables the other two; entries after the third are
  // left alone.
  for (size_t i = 0; i < 3; ++i) cams[i]->SetEnabled(i == which);
}

void cameraswitch::camMainMove() { Pick(0); }
void cameraswitch::camOneMove() { Pick(1); }
void cameraswitch::camTwoMove() { Pick(2); }

}  // namespace ts
