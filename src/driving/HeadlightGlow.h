// How strongly the head-light's pool shows on the line: faint by day, bright
// at dusk and at night, and the lamp's own colour whatever the sky is doing.
// Set once from the scene's light when the lamp is first switched on.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/render/scene/MeshRenderer.h"

namespace ts {

class HeadlightGlow : public Component {
  TS_COMPONENT(HeadlightGlow, Component)
 public:
  Ref<MeshRenderer> pool;
  Color glow{1, 0.95f, 0.82f, 1};  ///< what the lit ballast looks like
  float dayBrightness = 1.3f;      ///< scene brightness at which the pool fades to minAlpha
  float gain = 1.3f;               ///< opacity gained per unit of brightness below that
  float minAlpha = 0.06f, maxAlpha = 0.75f;

  void Start() override;
  /// Tint for a scene lit by `env` (nullptr: the default daylight).
  Color TintFor(const Environment* env) const;
};

}  // namespace ts
