// A line drawn along a rail collider's route: two thin strokes at a gauge
// with cross strokes (a hand-drawn track), flat on the ground. The stroke
// mesh is made once per component, in world space, when the rail is built;
// disabling the component hides it (a switch shows one of two tracks).
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/MeshData.h"
#include "platform/render/Renderer.h"

namespace ts {

class RailCollider;

class RailLineRenderer : public Component {
  TS_COMPONENT(RailLineRenderer, Component)
 public:
  Ref<RailCollider> rail;  ///< the route drawn (empty: the RailCollider on this object)
  Color color{0.22f, 0.22f, 0.25f, 1};
  float gauge = 0.8f;  ///< between the two strokes' centres
  float lineWidth = 0.09f;
  float tieSpacing = 0.55f;  ///< between cross strokes (0: none)
  float tieLength = 1.25f;
  float tieWidth = 0.08f;
  float wobble = 0.015f;  ///< hand-drawn waver of the strokes, units
  float lift = 0.02f;     ///< above the rail's level
};

/// The route's strokes; false while the rail is not built.
bool BuildRailLineMesh(const RailLineRenderer& line, render::MeshData& out);

/// GPU meshes of the rail lines of the loaded scene (owned by the scene renderer).
class RailLineMeshes {
 public:
  explicit RailLineMeshes(render::Renderer& r) : r_(r) {}
  /// The mesh of `line`, made on first use (0 while its rail is not built).
  render::MeshId MeshFor(RailLineRenderer& line);
  /// Drops every mesh (a new scene).
  void Clear();

 private:
  struct Entry {
    Ref<RailLineRenderer> line;
    render::MeshId mesh = 0;
  };
  render::Renderer& r_;
  std::vector<Entry> entries_;
};

}  // namespace ts
