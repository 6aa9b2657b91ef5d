/*
 * Builds the flat stroke mesh of a rail's route and keeps one GPU mesh per component. MeshFor
 * returns a stored id or, on a miss, has BuildRailLineMesh sample the rail, uploads the result and
 * remembers it. Later changes to a component's fields therefore don't show until Clear empties the
 * list.
 */
#include "platform/render/scene/RailLine.h"

#include <cmath>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"

namespace ts {

TS_REFLECT(RailLineRenderer) {
  c.Field("rail", &RailLineRenderer::rail);
  c.Field("color", &RailLineRenderer::color);
  c.Field("gauge", &RailLineRenderer::gauge);
  c.Field("lineWidth", &RailLineRenderer::lineWidth);
  c.Field("tieSpacing", &RailLineRenderer::tieSpacing);
  c.Field("tieLength", &RailLineRenderer::tieLength);
  c.Field("tieWidth", &RailLineRenderer::tieWidth);
  c.Field("wobble", &RailLineRenderer::wobble);
  c.Field("lift", &RailLineRenderer::lift);
}

namespace {

// Deterministic waver, so the same board is drawn the same on every run.
float Waver(float s, float seed) { return std::sin(s * 1.7f + seed) * 0.6f + std::sin(s * 4.3f + seed * 2.1f) * 0.4f; }

// Adds four vertices of its own; base is the vertex count before them, which shifts the indices of
// triangles a-b-c and a-c-d.
void Quad(render::MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
  // a-b-c-d clockwise seen from above, so the face points up.
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, {0, 1, 0}, col});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

bool BuildRailLineMesh(const RailLineRenderer& line, render::MeshData& out) {
  out = {};
  const RailCollider* rc = line.rail ? line.rail.get() : line.GetComponent<RailCollider>();
  if (!rc || rc->pathId() == rail::kNone) return false;
  const float len = rc->Length();
  // Written as a negation so that a NaN length is refused too.
  if (!(len > 0)) return false;
  const float step = 0.25f;
  // Rounds up so the last piece reaches the end: a length of 10.1 gives 41 pieces, and the final s
  // is cut from 10.25 to 10.1.
  const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
  const Vec3 up{0, line.lift, 0};
  for (int side = -1; side <= 1; side += 2) {
    const float off = side * line.gauge * 0.5f;
    Vec3 prevL, prevR;
    for (int i = 0; i <= n; ++i) {
      const float s = std::min(len, i * step);
      // Waver's weights add up to 1, so the shift stays within wobble either way; the seed differs
      // by side so the two strokes don't waver alike.
      const float w = line.wobble * Waver(s, side * 3.1f);
      Vec3 l, r;
      Quat q;
      if (!rc->PoseAt(s, off + w - line.lineWidth * 0.5f, l, q) ||
          !rc->PoseAt(s, off + w + line.lineWidth * 0.5f, r, q))
        return false;
      l += up;
      r += up;
      if (i > 0) Quad(out, prevL, l, r, prevR, line.color);
      prevL = l;
      prevR = r;
    }
  }
  if (line.tieSpacing > 0) {
    const Color tie{line.color.r * 1.4f, line.color.g * 1.4f, line.color.b * 1.4f, line.color.a};
    // Starts half a spacing in, so at 0.55 the ties sit at 0.275, 0.825 and so on; the clamps
    // below keep their edges on the rail.
    for (float s = line.tieSpacing * 0.5f; s < len; s += line.tieSpacing) {
      const float half = line.tieLength * 0.5f, hw = line.tieWidth * 0.5f;
      Vec3 a, b, c, d;
      Quat q;
      rc->PoseAt(std::max(0.0f, s - hw), -half, a, q);
      rc->PoseAt(std::min(len, s + hw), -half, b, q);
      rc->PoseAt(std::min(len, s + hw), half, c, q);
      rc->PoseAt(std::max(0.0f, s - hw), half, d, q);
      const Vec3 below{0, -0.005f, 0};  // under the rail strokes
      Quad(out, a + up + below, b + up + below, c + up + below, d + up + below, tie);
    }
  }
  return true;
}

render::MeshId RailLineMeshes::MeshFor(RailLineRenderer& line) {
  for (Entry& e : entries_)
    if (e.line.get() == &line) return e.mesh;
  render::MeshData d;
  // Nothing is stored on failure, so a later call tries again once the rail is built.
  if (!BuildRailLineMesh(line, d)) return 0;
  const render::MeshId id = r_.CreateMesh(d);
  entries_.push_back({&line, id});
  return id;
}

void RailLineMeshes::Clear() {
  for (Entry& e : entries_)
    if (e.mesh) r_.DestroyMesh(e.mesh);
  entries_.clear();
}

}  // namespace ts
