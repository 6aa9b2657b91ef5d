// GLSL ES 3.00 sources. Each is compiled after "#version 300 es" and a block
// of #defines chosen by quality.
#pragma once

namespace ts::render::shaders {

extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kShadowVs;
extern const char* const kShadowFs;
extern const char* const kUiVs;
extern const char* const kUiFs;

}  // namespace ts::render::shaders
