// The cab seen from inside. The locomotive's outside is a closed shell that
// hides the driver's view when the camera sits in it, so while the main
// camera is in the cab the outside is hidden and the cab is shown instead:
// its desk, window frames and what lies ahead of the glass (hood, boiler or
// nose). From anywhere else the locomotive looks as usual. It also puts the
// cab view's anchor where the camera rig, settled behind and above it, looks
// out from the driver's eyes.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/render/scene/MeshRenderer.h"

namespace ts {

class CabView : public Component {
  TS_COMPONENT(CabView, Component)
 public:
  Ref<MeshRenderer> body;  ///< the locomotive seen from outside
  Ref<GameObject> cab;     ///< the cab seen from inside (hidden until the camera is in it)
  Ref<GameObject> viewer;  ///< the camera whose view counts (empty: the driving camera rig's)
  Ref<GameObject> anchor;  ///< the cab view's camera anchor ("DriverPos"), placed from `eye`
  Vec3 eye{0, 3.3f, 0};    ///< the driver's eyes, in the locomotive's own space
  Vec3 cabMin{-1.4f, 1.4f, -1}, cabMax{1.4f, 4.2f, 1};  ///< the cab's room, in the locomotive's own space
  bool inside = false;                                  ///< the camera was in the cab at the last check

  void Start() override;
  void LateUpdate() override;
  /// True when `world` lies in the cab's room.
  bool Contains(Vec3 world) const;

 private:
  void Show(bool inCab);
};

}  // namespace ts
