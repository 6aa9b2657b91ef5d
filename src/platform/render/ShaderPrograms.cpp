/*
 * Compiles and links the mesh, sky, shadow and overlay programs once, then looks up their
 * uniforms. BuildPrograms drives it: every program goes through BuildProgram, which compiles a
 * vertex and a fragment stage with the same defines and links them. A failure at any step comes
 * back as id 0 with the GL log in *err, and the steps after it are skipped. Locate needs a linked
 * id, so it runs only after a successful build. All of this needs a current GL context.
 */
#include "platform/render/ShaderPrograms.h"

#include <algorithm>
#include <string>

#include "platform/render/RendererImpl.h"
#include "platform/render/Shaders.h"

namespace ts::render {

namespace detail {

namespace {

std::string ShaderLog(GLuint obj, bool program) {
  GLint len = 0;
  if (program) glGetProgramiv(obj, GL_INFO_LOG_LENGTH, &len);
  else glGetShaderiv(obj, GL_INFO_LOG_LENGTH, &len);
  // GL may report length 0 when there is no log; one byte keeps the buffer valid. The reported
  // length counts the terminating NUL, which is trimmed below along with trailing newlines.
  std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
  if (program) glGetProgramInfoLog(obj, len, nullptr, log.data());
  else glGetShaderInfoLog(obj, len, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint CompileStage(GLenum stage, const char* body, const char* defines, const char* name, std::string* err) {
  // GL joins the parts into one source. The version line has to come first, and the defines must
  // precede the body whose #ifdefs test them.
  const char* parts[3] = {"#version 300 es\n", defines, body};
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *err = std::string("renderer: ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
           " shader does not compile: " + ShaderLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const char* vs, const char* fs, const char* defines, const char* name, std::string* err) {
  GLuint v = CompileStage(GL_VERTEX_SHADER, vs, defines, name, err);
  if (!v) return 0;
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, defines, name, err);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The linked program no longer needs its stages. GL only marks an attached shader for deletion
  // and frees it along with the program, so deleting here avoids tracking them, also when the link
  // failed.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    *err = std::string("renderer: ") + name + " program does not link: " + ShaderLog(p, true);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A uniform the variant doesn't use gets location -1, which glUniform calls silently ignore. The
// untextured program ends up with -1 for texScale and tex.
void MeshProgram::Locate() {
  texScale = glGetUniformLocation(id, "uTexScale");
  tex = glGetUniformLocation(id, "uTex");
  viewProj = glGetUniformLocation(id, "uViewProj");
  camPos = glGetUniformLocation(id, "uCamPos");
  toLight = glGetUniformLocation(id, "uToLight");
  lightColor = glGetUniformLocation(id, "uLightColor");
  ambient = glGetUniformLocation(id, "uAmbient");
  fog = glGetUniformLocation(id, "uFog");
  fogColor = glGetUniformLocation(id, "uFogColor");
}

void SkyProgram::Locate() {
  invViewProj = glGetUniformLocation(id, "uInvViewProj");
  top = glGetUniformLocation(id, "uTop");
  horizon = glGetUniformLocation(id, "uHorizon");
}

void ShadowProgram::Locate() {
  viewProj = glGetUniformLocation(id, "uViewProj");
  camPos = glGetUniformLocation(id, "uCamPos");
  fog = glGetUniformLocation(id, "uFog");
  strength = glGetUniformLocation(id, "uStrength");
}

void UiProgram::Locate() {
  screen = glGetUniformLocation(id, "uScreen");
  tex = glGetUniformLocation(id, "uTex");
}

}  // namespace detail

bool Renderer::Impl::BuildPrograms(std::string* err) {
  using namespace shaders;
  using detail::BuildProgram;
  using detail::kUiVariantCount;
  mesh.id = BuildProgram(kMeshVs, kMeshFs, "", "mesh", err);
  // Each build runs only if the one before it succeeded, so the first error stays in *err and a
  // failure anywhere leaves shadowProg.id at 0. That is why one test below covers all five.
  meshTex.id = mesh.id ? BuildProgram(kMeshVs, kMeshFs, "#define TEXTURED 1\n", "textured mesh", err) : 0;
  skyFlat.id = meshTex.id ? BuildProgram(kSkyVs, kSkyFs, "", "sky (low)", err) : 0;
  skySmooth.id = skyFlat.id ? BuildProgram(kSkyVs, kSkyFs, "#define SMOOTH_SKY 1\n", "sky", err) : 0;
  shadowProg.id = skySmooth.id ? BuildProgram(kShadowVs, kShadowFs, "", "blob shadow", err) : 0;
  if (!shadowProg.id) return false;
  // Defines and names are indexed by UiVariant, so both lists must keep the order of that enum.
  static const char* const kUiDefines[kUiVariantCount] = {"#define UI_SOLID 1\n", "#define UI_PICTURE 1\n",
                                                          "#define UI_GLYPH 1\n", "#define UI_ROUNDED 1\n"};
  static const char* const kUiNames[kUiVariantCount] = {"overlay (plain)", "overlay (picture)", "overlay (text)",
                                                        "overlay (rounded)"};
  for (int v = 0; v < kUiVariantCount; ++v) {
    detail::UiProgram& p = uiProgs[v];
    p.id = BuildProgram(kUiVs, kUiFs, kUiDefines[v], kUiNames[v], err);
    if (!p.id) return false;
    p.Locate();
  }
  mesh.Locate();
  meshTex.Locate();
  skyFlat.Locate();
  skySmooth.Locate();
  shadowProg.Locate();
  // Every program of the run is built here, once. Mesa keeps its compiler's
  // library of built-in functions (about 6 MiB) until told it may go; a later
  // compile would simply build it again.
  glReleaseShaderCompiler();
  return true;
}

// Skips ids that are 0, so it also fits a BuildPrograms that stopped partway and left the earlier
// programs alive.
void Renderer::Impl::DeletePrograms() {
  for (GLuint p : {mesh.id, meshTex.id, skyFlat.id, skySmooth.id, shadowProg.id})
    if (p) glDeleteProgram(p);
  for (const detail::UiProgram& p : uiProgs)
    if (p.id) glDeleteProgram(p.id);
}

}  // namespace ts::render
