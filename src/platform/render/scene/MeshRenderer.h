// What the renderer draws of the scene: meshes from the procedural art
// library on objects, a scene's look (sky, fog, light) and scattered scenery
// along the rails.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class RailCollider;

/// Draws the art mesh `mesh` (see art::Names()) with the object's transform.
class MeshRenderer : public Component {
  TS_COMPONENT(MeshRenderer, Component)
 public:
  std::string mesh = "marker_cube";
  Color color{1, 1, 1, 1};  ///< tint multiplied with the mesh's own colours
  bool castShadow = false;  ///< a soft blob on the ground under it
  float shadowRadius = 2;
  bool isStatic = false;  ///< never moves: baked into the scene's static batches
  /// Optional surface picture over the colours (one of art::SurfaceNames()), repeating `textureRepeat` times a metre. A textured
  /// mesh is drawn on its own, never baked into a static batch.
  std::string texture;
  float textureRepeat = 0.5f;
};

/// A scene's light, sky and fog (one per scene; defaults without it).
class Environment : public Component {
  TS_COMPONENT(Environment, Component)
 public:
  Color skyTop{0.33f, 0.58f, 0.93f};
  Color skyHorizon{0.80f, 0.89f, 0.98f};
  Color fogColor{0.76f, 0.85f, 0.94f};
  float fogStart = 180, fogEnd = 900;
  Vec3 lightDirection{-0.45f, -1, 0.35f};
  Color lightColor{1, 0.96f, 0.88f};
  Color ambient{0.46f, 0.52f, 0.62f};
  Color groundColor{0.36f, 0.55f, 0.27f};  ///< the plain under everything
};

/// Scatters trees, rocks and bushes along a rail, away from the track,
/// deterministically from `seed`; and lays ground under the route.
class Scenery : public Component {
  TS_COMPONENT(Scenery, Component)
 public:
  Ref<RailCollider> rail;
  int seed = 1;
  float spacing = 14;       ///< along the rail between scatter rows
  float clearance = 9;      ///< nothing closer to the track than this
  float width = 120;        ///< how far out things are scattered
  float treeShare = 0.75f;  ///< trees vs rocks
  bool hills = true;        ///< rolling terrain tiles beyond the scatter band
  std::string groundNear;   ///< mesh of the flat ground by the line (empty: the dressing's)
  std::string groundFar;    ///< mesh of the rolling ground further out (empty: the dressing's)
};

}  // namespace ts
