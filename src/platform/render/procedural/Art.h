// Mesh catalogue: every mesh a MeshRenderer can name, built on demand by code.
//
// The engine ships no meshes of its own beyond "marker_cube" (drawn where a name is
// unknown); the game registers its recipes here by name before the first frame, usually
// from a static initialiser. Geometry follows MeshBuilder.h (metres, +y up, +z forward).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

namespace ts::render {
class MeshBuilder;
}

namespace ts::art {

/// Fills an empty builder with one mesh; the same recipe must build the same mesh every call.
using MeshRecipe = std::function<void(render::MeshBuilder&)>;

/// Where a mesh is looked at from. Seen from outside, the faces buried inside its other
/// solids are left out when it is built (MeshBuilder::DropBuriedFaces); a mesh the camera
/// can be inside (a cab) keeps them all.
enum class SeenFrom { kOutside, kInside };

/// Adds the recipe for `name`, replacing one already there (the name keeps its place in Names()).
/// An empty name or recipe is logged (tag "render") and ignored.
void Register(std::string name, MeshRecipe recipe, SeenFrom seen = SeenFrom::kOutside);

/// Builds the mesh called `name`, or returns false (and an empty mesh) for an unknown name.
bool Build(const std::string& name, render::MeshData& out);
/// Builds every face the recipe makes, buried ones too (for checks and tools).
bool BuildWhole(const std::string& name, render::MeshData& out);
/// Every registered name, in the order registered (for tools and tests).
std::vector<std::string> Names();
/// The cheaper mesh to draw for `name` when it is far from the camera (its "_far"
/// version where there is one, else `name` itself).
std::string FarVersion(const std::string& name);

/// Meshes the scene renderer lays by itself: a piece along every drawn rail each 10 m, the
/// scatter beside a Scenery's rail (tall or low kinds, as its treeShare picks) and the ground
/// tiles (100 x 100) under the route. Empty parts are simply not laid.
struct Dressing {
  std::string trackPiece;         ///< 10 long, running along +z from its origin
  std::vector<std::string> tall;  ///< picked from when the scatter draws a tall thing
  std::vector<std::string> low;
  std::string groundNear, groundFar;
};
void SetDressing(Dressing dressing);
const Dressing& GetDressing();

}  // namespace ts::art
