/*
 * Converts between world points and screen pixels for a perspective camera, and picks out the
 * cameras that are in use. Both conversions share Viewport and the same half-angle tangent, so
 * they are inverses and must change together. Main is the front of the list AllActive sorts by
 * depth.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/engine/SmallSort.h"

namespace ts {

TS_REFLECT(Camera) {
  c.Field("fieldOfView", &Camera::fieldOfView);
  c.Field("nearClip", &Camera::nearClip);
  c.Field("farClip", &Camera::farClip);
  c.Field("depth", &Camera::depth);
  c.Field("viewportMin", &Camera::viewportMin);
  c.Field("viewportMax", &Camera::viewportMax);
  c.Field("clearDepthOnly", &Camera::clearDepthOnly);
}

namespace {
void Viewport(const Camera& c, float& x, float& y, float& w, float& h) {
  x = c.viewportMin.x * static_cast<float>(Screen::width);
  y = c.viewportMin.y * static_cast<float>(Screen::height);
  // At least one pixel, so an empty viewport never makes the conversions divide by zero.
  w = std::max(1.0f, (c.viewportMax.x - c.viewportMin.x) * static_cast<float>(Screen::width));
  h = std::max(1.0f, (c.viewportMax.y - c.viewportMin.y) * static_cast<float>(Screen::height));
}
}  // namespace

bool Camera::WorldToScreenPoint(Vec3 world, Vec2& screen) const {
  Vec3 local = owner()->rotation().Inverse() * (world - owner()->position());
  // Also keeps the divisions below away from zero depth. Points outside the viewport still
  // succeed, so callers check the bounds themselves.
  if (local.z <= 1e-4f) return false;
  float x, y, w, h;
  Viewport(*this, x, y, w, h);
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = local.x / (local.z * t * (w / h));
  float ndcY = local.y / (local.z * t);
  screen = {x + (ndcX * 0.5f + 0.5f) * w, y + (ndcY * 0.5f + 0.5f) * h};
  return true;
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& dir) const {
  float x, y, w, h;
  Viewport(*this, x, y, w, h);
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = ((screen.x - x) / w) * 2 - 1, ndcY = ((screen.y - y) / h) * 2 - 1;
  // A point at depth 1: with a 60 degree view, the top edge (ndcY = 1) lies about 0.577 up.
  Vec3 local{ndcX * t * (w / h), ndcY * t, 1};
  origin = owner()->position();
  dir = (owner()->rotation() * local).Normalized();
}

void Camera::AllActive(std::vector<Camera*>& out) {
  out.clear();
  World::Get().ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) out.push_back(cam);
  });
  SmallStableSort(out.begin(), out.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
}

Camera* Camera::Main() {
  std::vector<Camera*> all;
  AllActive(all);
  return all.empty() ? nullptr : all.front();
}

}  // namespace ts
