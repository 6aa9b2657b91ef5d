#include "driving/HeadlightGlow.h"

#include <algorithm>

#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(HeadlightGlow) {
  c.Field("pool", &HeadlightGlow::pool);
  c.Field("glow", &HeadlightGlow::glow);
  c.Field("dayBrightness", &HeadlightGlow::dayBrightness);
  c.Field("gain", &HeadlightGlow::gain);
  c.Field("minAlpha", &HeadlightGlow::minAlpha);
  c.Field("maxAlpha", &HeadlightGlow::maxAlpha);
}

Color HeadlightGlow::TintFor(const Environment* env) const {
  const Environment day;
  const Environment& e = env ? *env : day;
  // Light that falls on the flat track bed: the ambient plus the sun's share.
  const Vec3 down = e.lightDirection.Normalized();
  const float sun = std::max(-down.y, 0.0f);
  const float lit[3] = {e.ambient.r + e.lightColor.r * sun, e.ambient.g + e.lightColor.g * sun,
                        e.ambient.b + e.lightColor.b * sun};
  const float brightness = 0.3f * lit[0] + 0.59f * lit[1] + 0.11f * lit[2];
  // The scene's light would colour the pool like everything else; divide it
  // out so the lamp stays white at sunset and at night.
  auto channel = [&](float want, float light) { return std::min(want / std::max(light, 0.05f), 6.0f); };
  const float alpha = std::clamp(gain * (dayBrightness - brightness), minAlpha, maxAlpha);
  return {channel(glow.r, lit[0]), channel(glow.g, lit[1]), channel(glow.b, lit[2]), alpha};
}

void HeadlightGlow::Start() {
  if (!pool) return;
  pool->color = TintFor(World::Get().FindObjectOfType<Environment>());
}

}  // namespace ts
