/*
 * Holds named drawing functions in one list and runs the requested one on a fresh raster. Register
 * and Draw both compare exact names from the front, so a name occurs at most once. Each Draw
 * builds its own Raster, so nothing is cached between calls.
 */
#include "platform/render/sprites/Sprites.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/render/sprites/Raster.h"

namespace ts::sprites {
namespace {

struct Entry {
  std::string name;
  SpriteDrawer draw;
};

// Function-local, so drawers registered from static initialisers find it constructed.
// The engine's own "circle" is the slider handle widgets draw when a scene names none.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries{
      {"circle",
       [](Raster& r) {
         r.Fill(Circle{{0, 0}, 0.96f}, kWhite);
       }},
  };
  return entries;
}

}  // namespace

void Register(std::string name, SpriteDrawer draw) {
  if (name.empty() || !draw) {
    LogError("render", "sprites::Register: sprite \"" + name + "\" needs a name and a drawer");
    return;
  }
  for (Entry& e : Entries())
    if (e.name == name) {
      e.draw = draw;
      return;
    }
  Entries().push_back({std::move(name), draw});
}

bool Draw(const std::string& name, int size, SpriteImage& out, std::string* err) {
  SpriteDrawer draw = nullptr;
  for (const Entry& e : Entries())
    if (e.name == name) {
      draw = e.draw;
      break;
    }
  if (!draw) {
    // Emptied so that a caller reusing one SpriteImage does not keep the previous picture under an
    // unknown name.
    out.width = out.height = 0;
    out.rgba.clear();
    if (err) *err = "sprites::Draw: no sprite called \"" + name + "\"";
    return false;
  }
  // The size is clamped before the raster is built: 8 draws at 32 and 2000 at 512.
  Raster raster(std::clamp(size, kMinSize, kMaxSize));
  draw(raster);
  raster.Resolve(out);
  return true;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  names.reserve(Entries().size());
  for (const Entry& e : Entries()) names.push_back(e.name);
  return names;
}

}  // namespace ts::sprites
