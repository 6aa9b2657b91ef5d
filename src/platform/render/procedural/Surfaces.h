// Surface pictures made by code for meshes to wear (MeshRenderer.texture): grey
// patterns that multiply the mesh's own colours, seamless when repeated. The game
// registers each pattern by name; the engine rasterises it at the size asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::art {

/// Value at pixel (x, y) of an n x n tile, 0..1 (clamped), wrapping at n so the tile repeats.
using SurfacePattern = float (*)(int x, int y, int n);

/// Adds the pattern for `name`, replacing one already there. An empty name or a null
/// pattern is logged (tag "render") and ignored.
void RegisterSurface(std::string name, SurfacePattern pattern);

/// Draws the surface `name` as `size` x `size` RGBA8 (size a power of two, 16..512),
/// top row first. False, and `rgba` empty, for an unknown name or size.
bool BuildSurface(const std::string& name, int size, std::vector<uint8_t>& rgba);
std::vector<std::string> SurfaceNames();

}  // namespace ts::art
