#include "menus/ShowroomFraming.h"
#include "platform/engine/ReflectionBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/GameEnums.h"
#include "platform/render/MeshData.h"
#include "platform/render/procedural/Art.h"
#include "platform/render/scene/MeshRenderer.h"

namespace ts {

TS_REFLECT(ShowroomFraming) {
  c.Field("trains", &ShowroomFraming::trains);
  c.Field("anchors", &ShowroomFraming::anchors);
  c.Field("view", &ShowroomFraming::view);
  c.Field("bandCentre", &ShowroomFraming::bandCentre);
  c.Field("bandSize", &ShowroomFraming::bandSize);
  c.Method("Frame", &ShowroomFraming::Frame);
}

bool ShowroomFraming::Bounds(const GameObject& train, Vec3& lo, Vec3& hi) {
  auto* mr = train.GetComponent<MeshRenderer>();
  render::MeshData mesh;
  if (!mr || !art::Build(mr->mesh, mesh) || mesh.vertices.empty()) return false;
  lo = {1e9f, 1e9f, 1e9f};
  hi = {-1e9f, -1e9f, -1e9f};
  for (const render::Vertex& v : mesh.vertices) {
    Vec3 p = train.TransformPoint(v.pos);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return true;
}

void ShowroomFraming::Start() {
  const int i = GameEnums::i_CurrentTrainSelected;
  if (view && i >= 0 && static_cast<size_t>(i) < anchors.size() && anchors[static_cast<size_t>(i)])
    view->transform().SetPosition(anchors[static_cast<size_t>(i)]->position());
}

void ShowroomFraming::LateUpdate() {
  if (Screen::width != framedW_ || Screen::height != framedH_) Frame();
}

void ShowroomFraming::Frame() {
  framedW_ = Screen::width;
  framedH_ = Screen::height;
  if (!view) {
    LogError("garage", gameObject().Path() + ": ShowroomFraming has no camera to frame for");
    return;
  }
  const GameObject& cam = view->transform();
  const Vec3 f = cam.forward(), r = cam.right(), u = cam.up();
  const float tanV = std::tan(view->fieldOfView * 0.5f * kDeg2Rad);
  const float tanH =
      tanV * static_cast<float>(std::max(1, Screen::width)) / static_cast<float>(std::max(1, Screen::height));
  // Band in normalised device units (-1..1): its middle, and its half extent.
  const float cx = bandCentre.x * 2 - 1, cy = bandCentre.y * 2 - 1;
  const float hw = std::max(0.05f, bandSize.x), hh = std::max(0.05f, bandSize.y);
  const size_t n = std::min(trains.size(), anchors.size());
  for (size_t i = 0; i < n; ++i) {
    if (!trains[i] || !anchors[i]) continue;
    Vec3 lo, hi;
    if (!Bounds(*trains[i], lo, hi)) {
      LogWarning("garage", trains[i]->Path() + ": no mesh to frame; its anchor is left where it is");
      continue;
    }
    const Vec3 c = (lo + hi) * 0.5f;
    Vec3 corner[8];
    for (int k = 0; k < 8; ++k) corner[k] = Vec3{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z} - c;
    // At a distance d behind the box's middle, the camera is slid sideways and
    // up until the image of the box (lopsided by perspective) is centred in
    // the band; `fill` is then how much of the band it takes, the larger of
    // its width and height shares. It shrinks as d grows: halve the interval
    // until the image just fills the band one way.
    Vec3 side;
    float fill = 0;
    auto place = [&](float d) {
      side = r * (-cx * tanH * d) + u * (-cy * tanV * d);
      for (int pass = 0; pass < 24; ++pass) {
        const Vec3 eye = c - f * d + side;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vec3& q : corner) {
          const Vec3 p = c + q - eye;
          const float z = std::max(0.01f, Dot(p, f));
          x0 = std::min(x0, Dot(p, r) / (z * tanH));
          x1 = std::max(x1, Dot(p, r) / (z * tanH));
          y0 = std::min(y0, Dot(p, u) / (z * tanV));
          y1 = std::max(y1, Dot(p, u) / (z * tanV));
        }
        fill = std::max((x1 - x0) / (2 * hw), (y1 - y0) / (2 * hh));
        // Half steps: the near end moves on screen faster than the middle, so a full step overshoots.
        side = side + r * (((x0 + x1) * 0.5f - cx) * tanH * d * 0.5f) + u * (((y0 + y1) * 0.5f - cy) * tanV * d * 0.5f);
      }
    };
    float radius = 0;
    for (const Vec3& q : corner) radius = std::max(radius, q.Length());
    float nearD = radius * 1.05f, farD = radius * 200;  // never inside the box; surely small enough far off
    for (int step = 0; step < 40; ++step) {
      const float mid = 0.5f * (nearD + farD);
      place(mid);
      (fill > 1 ? nearD : farD) = mid;
    }
    place(farD);
    const Vec3 eye = c - f * farD + side;
    anchors[i]->SetPosition(eye);
  }
}

}  // namespace ts
