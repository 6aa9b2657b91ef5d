/*
 * Runs each part's set-up in a fixed order, calling the two Get functions only for their side
 * effects.
 */
#include "platform/boot/Boot.h"

#include "platform/physics/Physics.h"
#include "platform/picking/Picking.h"
#include "platform/scene/SceneFile.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"

namespace ts {

void BootEngine() {
  SceneFile::Install();
  RegisterPhysicsSceneKeys();
  InstallPicking();
  UiSystem::Get();
  Tweens::Get();
}

}  // namespace ts
