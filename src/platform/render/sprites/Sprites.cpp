#include "platform/render/sprites/Sprites.h"

#include <algorithm>

#include "platform/render/sprites/SpriteArt.h"

namespace ts::sprites {
namespace {

template <class F>
void EachEntry(F&& f) {
  for (auto group : {art::ControlSprites(), art::DriveSprites(), art::RewardSprites(), art::WheelSprites()})
    for (const art::Entry& e : group) f(e);
}

}  // namespace

bool Draw(const std::string& name, int size, SpriteImage& out, std::string* err) {
  void (*draw)(Raster&) = nullptr;
  EachEntry([&](const art::Entry& e) {
    if (!draw && name == e.name) draw = e.draw;
  });
  if (!draw) {
    out.width = out.height = 0;
    out.rgba.clear();
    if (err) *err = "sprites::Draw: no sprite called \"" + name + "\"";
    return false;
  }
  Raster raster(std::clamp(size, kMinSize, kMaxSize));
  draw(raster);
  raster.Resolve(out);
  return true;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  EachEntry([&](const art::Entry& e) { names.emplace_back(e.name); });
  return names;
}

}  // namespace ts::sprites
