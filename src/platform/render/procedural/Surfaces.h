// Surface pictures made by code for meshes to wear (MeshRenderer.texture): grey
// patterns that multiply the mesh's own colours, seamless when repeated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::art {

/// Draws the surface `name` as `size` x `size` RGBA8 (size a power of two, 16..512),
/// top row first. False, and `rgba` empty, for an unknown name or size.
bool BuildSurface(const std::string& name, int size, std::vector<uint8_t>& rgba);
std::vector<std::string> SurfaceNames();

}  // namespace ts::art
