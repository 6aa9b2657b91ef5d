/*
 * Keeps a list of named grey pattern functions and turns one into pixels on request.
 * RegisterSurface fills the list that BuildSurface and SurfaceNames read, so a name has to be
 * registered before it can be drawn. No picture is kept: each successful BuildSurface call runs
 * the pattern again for every pixel.
 */
#include "platform/render/procedural/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"

namespace ts::art {

namespace {

struct Surface {
  std::string name;
  SurfacePattern value;
};

// Function-local, so patterns registered from static initialisers find it constructed.
std::vector<Surface>& Surfaces() {
  static std::vector<Surface> surfaces;
  return surfaces;
}

}  // namespace

void RegisterSurface(std::string name, SurfacePattern pattern) {
  if (name.empty() || !pattern) {
    LogError("render", "art::RegisterSurface: surface \"" + name + "\" needs a name and a pattern");
    return;
  }
  // Replacing in place keeps names unique, so the first match in BuildSurface is the only one.
  for (Surface& s : Surfaces())
    if (s.name == name) {
      s.value = pattern;
      return;
    }
  Surfaces().push_back({std::move(name), pattern});
}

bool BuildSurface(const std::string& name, int size, std::vector<uint8_t>& rgba) {
  rgba.clear();
  // A power of two has one bit set: 128 & 127 is 0 and passes, 96 & 95 is 64 and fails.
  if (size < 16 || size > 512 || (size & (size - 1)) != 0) return false;
  for (const Surface& s : Surfaces()) {
    if (name != s.name) continue;
    rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float v = std::clamp(s.value(x, y, size), 0.0f, 1.0f);
        uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255));
        p[3] = 255;
      }
    return true;
  }
  return false;
}

std::vector<std::string> SurfaceNames() {
  std::vector<std::string> names;
  for (const Surface& s : Surfaces()) names.push_back(s.name);
  return names;
}

}  // namespace ts::art
