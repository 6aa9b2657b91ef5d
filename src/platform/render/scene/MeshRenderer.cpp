/*
 * Registers the fields of MeshRenderer, Environment and Scenery with the engine's reflection, each
 * as a text name paired with a member pointer.
 */
#include "platform/render/scene/MeshRenderer.h"

#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"

namespace ts {

TS_REFLECT(MeshRenderer) {
  c.Field("mesh", &MeshRenderer::mesh);
  c.Field("color", &MeshRenderer::color);
  c.Field("castShadow", &MeshRenderer::castShadow);
  c.Field("shadowRadius", &MeshRenderer::shadowRadius);
  c.Field("isStatic", &MeshRenderer::isStatic);
  c.Field("texture", &MeshRenderer::texture);
  c.Field("textureRepeat", &MeshRenderer::textureRepeat);
}

TS_REFLECT(Environment) {
  c.Field("skyTop", &Environment::skyTop);
  c.Field("skyHorizon", &Environment::skyHorizon);
  c.Field("fogColor", &Environment::fogColor);
  // Also limits the draw distance: SceneRenderer caps each camera's far plane at this value and
  // skips chunks that lie wholly beyond it.
  c.Field("fogStart", &Environment::fogStart);
  c.Field("fogEnd", &Environment::fogEnd);
  c.Field("lightDirection", &Environment::lightDirection);
  c.Field("lightColor", &Environment::lightColor);
  c.Field("ambient", &Environment::ambient);
  c.Field("groundColor", &Environment::groundColor);
}

TS_REFLECT(Scenery) {
  c.Field("rail", &Scenery::rail);
  c.Field("seed", &Scenery::seed);
  c.Field("spacing", &Scenery::spacing);
  c.Field("clearance", &Scenery::clearance);
  c.Field("width", &Scenery::width);
  // Compared with a random number from 0 up to 1, so 0.75 picks from the dressing's tall kinds
  // about three times in four.
  c.Field("treeShare", &Scenery::treeShare);
  c.Field("hills", &Scenery::hills);
  c.Field("groundNear", &Scenery::groundNear);
  c.Field("groundFar", &Scenery::groundFar);
}

}  // namespace ts
