/*
 * Keeps a shared list of named mesh recipes and turns a name into geometry on request. Register
 * adds or replaces an entry; Build and BuildWhole both go through BuildEntry, which runs the
 * recipe on a fresh builder and takes the mesh out. No result is kept, so each build runs the
 * recipe again.
 */
#include "platform/render/procedural/Art.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/render/procedural/MeshBuilder.h"

namespace ts::art {

namespace {

struct Entry {
  std::string name;
  MeshRecipe build;
  SeenFrom seen = SeenFrom::kOutside;
};

// A function-local list, so recipes registered from other files' static initialisers
// always find it constructed.
std::vector<Entry>& Catalogue() {
  static std::vector<Entry> catalogue = [] {
    std::vector<Entry> c;
    c.push_back({"marker_cube", [](render::MeshBuilder& b) { b.AddBox({0, 0, 0}, {1, 1, 1}, Color{1, 1, 1, 1}); }});
    return c;
  }();
  return catalogue;
}

Dressing& TheDressing() {
  static Dressing dressing;
  return dressing;
}

// The result points into the list, so a later Register that adds a name can leave it dangling.
const Entry* Find(const std::string& name) {
  for (const Entry& e : Catalogue())
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace

void Register(std::string name, MeshRecipe recipe, SeenFrom seen) {
  if (name.empty() || !recipe) {
    LogError("render", "art::Register: mesh \"" + name + "\" needs a name and a recipe");
    return;
  }
  for (Entry& e : Catalogue())
    if (e.name == name) {
      e.build = std::move(recipe);
      e.seen = seen;
      return;
    }
  Catalogue().push_back({std::move(name), std::move(recipe), seen});
}

namespace {
bool BuildEntry(const std::string& name, render::MeshData& out, bool whole) {
  out = {};
  const Entry* e = Find(name);
  if (!e) return false;
  render::MeshBuilder b;
  e->build(b);
  // Has to come before Take(), which clears the record of solids this works from.
  if (!whole && e->seen == SeenFrom::kOutside) b.DropBuriedFaces();
  out = b.Take();
  return true;
}
}  // namespace

bool Build(const std::string& name, render::MeshData& out) { return BuildEntry(name, out, false); }

bool BuildWhole(const std::string& name, render::MeshData& out) { return BuildEntry(name, out, true); }

std::string FarVersion(const std::string& name) {
  // For "tree" this looks up "tree_far", an ordinary entry registered like the others.
  std::string far = name + "_far";
  return Find(far) ? far : name;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  names.reserve(Catalogue().size());
  for (const Entry& e : Catalogue()) names.push_back(e.name);
  return names;
}

void SetDressing(Dressing dressing) { TheDressing() = std::move(dressing); }

// Refers to the shared object, so a later SetDressing changes what the holder sees.
const Dressing& GetDressing() { return TheDressing(); }

}  // namespace ts::art
