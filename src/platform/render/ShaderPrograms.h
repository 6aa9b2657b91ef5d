// The renderer's GL programs: compiling and linking the GLSL sources in
// Shaders.cpp with a block of #defines, and where each program's uniforms are.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace ts::render::detail {

/// 0 and *err naming the program and stage when it does not compile or link.
GLuint BuildProgram(const char* vs, const char* fs, const char* defines, const char* name, std::string* err);

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, camPos = -1, toLight = -1, lightColor = -1, ambient = -1, fog = -1, fogColor = -1;
  GLint texScale = -1, tex = -1;  // the textured variant only
  void Locate();
};

struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj = -1, top = -1, horizon = -1;
  void Locate();
};

struct ShadowProgram {
  GLuint id = 0;
  GLint viewProj = -1, camPos = -1, fog = -1, strength = -1;
  void Locate();
};

// Overlay shader variants, cheapest first.
enum UiVariant : unsigned char { kUiSolid, kUiPicture, kUiGlyph, kUiRounded, kUiVariantCount };

struct UiProgram {
  GLuint id = 0;
  GLint screen = -1, tex = -1;
  void Locate();
};

}  // namespace ts::render::detail
