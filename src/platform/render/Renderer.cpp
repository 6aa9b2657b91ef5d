#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>
#include <SDL_ttf.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include <sys/stat.h>

#include "platform/render/AtlasPacker.h"
#include "platform/render/LeakScope.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/MipChain.h"
#include "platform/render/PngIo.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiGeometry.h"

namespace ts::render {

namespace {

// Per-instance data, laid out as the mesh shader's attributes 3..7.
struct Instance {
  float m[16];
  float tint[4];
};
static_assert(sizeof(Instance) == 80);

struct ShadowVertex {
  float x, y, z, u, v;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_INT;  // 16-bit where the vertices allow
  size_t bytes = 0;                    // vertex and index data held for it
  Bounds bounds;
  bool translucent = false;
  bool alive = false;
  GLuint texture = 0;     // optional picture over the vertex colours
  float texScale = 0;     // its repeats per metre
  std::vector<Instance> queued;  // this frame's copies; capacity kept between frames
};

// A contiguous stretch of staged instances that share one mesh.
struct Run {
  uint32_t mesh;
  int first;
  int count;
  float farthest;  // squared distance, to order see-through runs back to front
  float nearest;   // squared distance, to order opaque runs front to back
  bool mirrored;   // an instance turns the winding over: draw both sides
};

// Overlay shader variants, cheapest first.
enum UiVariant : uint8_t { kUiSolid, kUiPicture, kUiGlyph, kUiRounded, kUiVariantCount };

struct UiRun {
  GLuint tex;  // 0 until a textured shape joins the run
  int first;
  int count;
  UiVariant variant;
  bool blend;  // false: every pixel is opaque, written without reading what is under it
};

struct UiProgram {
  GLuint id = 0;
  GLint screen = -1, tex = -1;
};

// Text is rendered at the next size up and scaled down a little.
constexpr std::array<int, 19> kFontSizes = {10, 12, 14, 16, 18, 20, 24, 28, 32, 36,
                                            40, 48, 56, 64, 72, 80, 96, 112, 128};

constexpr float kShadowStrength = 0.45f;
constexpr float kShadowLift = 0.03f;  // metres above the ground, against z-fighting

float DrawDistanceScale(Quality q) {
  switch (q) {
    case Quality::Low: return 0.6f;
    case Quality::Medium: return 0.8f;
    case Quality::High: return 1.0f;
  }
  return 1.0f;
}

std::string ShaderLog(GLuint obj, bool program) {
  GLint len = 0;
  if (program) glGetProgramiv(obj, GL_INFO_LOG_LENGTH, &len);
  else glGetShaderiv(obj, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
  if (program) glGetProgramInfoLog(obj, len, nullptr, log.data());
  else glGetShaderInfoLog(obj, len, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint CompileStage(GLenum stage, const char* body, const char* defines, const char* name,
                    std::string* err) {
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

GLuint BuildProgram(const char* vs, const char* fs, const char* defines, const char* name,
                    std::string* err) {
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

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, camPos = -1, toLight = -1, lightColor = -1, ambient = -1, fog = -1, fogColor = -1;
  GLint texScale = -1, tex = -1;  // the textured variant only
  void Locate() {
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
};

struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj = -1, top = -1, horizon = -1;
  void Locate() {
    invViewProj = glGetUniformLocation(id, "uInvViewProj");
    top = glGetUniformLocation(id, "uTop");
    horizon = glGetUniformLocation(id, "uHorizon");
  }
};

// One rasterised size of the UI font with its glyph atlas.
class FontBucket final : public GlyphSource {
 public:
  FontBucket(int px, TTF_Font* font, std::vector<uint8_t>* scratch)
      : px_(px), font_(font), packer_(AtlasSide(px), AtlasSide(px)), scratch_(scratch) {
    ascent_ = TTF_FontAscent(font);
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(font));
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ClearAtlas();
  }
  ~FontBucket() override {
    glDeleteTextures(1, &tex_);
    TTF_CloseFont(font_);
  }
  FontBucket(const FontBucket&) = delete;
  FontBucket& operator=(const FontBucket&) = delete;

  int px() const { return px_; }
  GLuint texture() const { return tex_; }

  // Called between frames: an atlas that ran out of room starts over.
  void RecoverIfFull() {
    if (!overflow_) return;
    overflow_ = false;
    glyphs_.clear();
    packer_.Reset();
    ClearAtlas();
  }

  const GlyphBox& Glyph(uint32_t cp) override {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    GlyphBox box;
    if (!Rasterise(cp, &box)) return pending_;  // no room: not cached, retried after recovery
    return glyphs_.emplace(cp, box).first->second;
  }

  float Kerning(uint32_t prev, uint32_t cp) override {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, prev, cp));
  }
  float LineSkip() const override { return lineSkip_; }

 private:
  static int AtlasSide(int px) { return px <= 20 ? 512 : px <= 48 ? 1024 : 2048; }

  // Zeroed a band at a time: a whole atlas of zeros would keep megabytes of
  // scratch alive for the rest of the run.
  void ClearAtlas() {
    const int side = packer_.width();
    constexpr int kBand = 32;
    scratch_->assign(static_cast<size_t>(side) * kBand, 0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    for (int y = 0; y < side; y += kBand)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, side, std::min(kBand, side - y), GL_RED, GL_UNSIGNED_BYTE,
                      scratch_->data());
    scratch_->clear();
    scratch_->shrink_to_fit();
  }

  // False only when the atlas is full.
  bool Rasterise(uint32_t cp, GlyphBox* box) {
    if (!TTF_GlyphIsProvided32(font_, cp)) {
      const uint32_t fallback = TTF_GlyphIsProvided32(font_, kReplacementChar) ? kReplacementChar : '?';
      if (cp == fallback) return true;  // nothing to show at all
      const GlyphBox& f = Glyph(fallback);
      if (&f == &pending_) return false;
      *box = f;
      return true;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return true;
    box->advance = static_cast<float>(advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return true;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (!conv) return true;
      s = conv;
    }
    SDL_LockSurface(s);
    auto alpha = [&](int x, int y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      return static_cast<uint8_t>(row[x] >> 24);
    };
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (alpha(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    bool fits = true;
    if (x1 >= 0) {
      const int w = x1 - x0 + 1, h = y1 - y0 + 1;
      int ax = 0, ay = 0;
      if (!packer_.Insert(w, h, &ax, &ay)) {
        fits = false;
        overflow_ = true;
      } else {
        scratch_->resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) (*scratch_)[static_cast<size_t>(y) * w + x] = alpha(x0 + x, y0 + y);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_->data());
        // SDL_ttf puts the pen at x = max(0, -minx) and the baseline at the ascent row.
        const int originX = std::max(0, -minx);
        box->x0 = static_cast<float>(x0 - originX);
        box->x1 = static_cast<float>(x1 + 1 - originX);
        box->y1 = static_cast<float>(ascent_ - y0);
        box->y0 = static_cast<float>(ascent_ - y1 - 1);
        const float side = static_cast<float>(packer_.width());
        box->uv = UvRect{ax / side, (ay + h) / side, (ax + w) / side, ay / side};
        box->visible = true;
      }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return fits;
  }

  int px_;
  TTF_Font* font_;
  GLuint tex_ = 0;
  ShelfPacker packer_;
  std::vector<uint8_t>* scratch_;
  std::unordered_map<uint32_t, GlyphBox> glyphs_;
  GlyphBox pending_;
  int ascent_ = 0;
  float lineSkip_ = 0;
  bool overflow_ = false;
};

}  // namespace

struct Renderer::Impl {
  MeshProgram mesh, meshTex;  // plain and textured variants
  const MeshProgram* boundMesh = nullptr;  // which one is in use while drawing runs
  GLuint repeatSampler = 0;
  SkyProgram skyFlat, skySmooth;
  GLuint shadowProg = 0;
  UiProgram uiProgs[kUiVariantCount];
  GLint shViewProj = -1, shCamPos = -1, shFog = -1, shStrength = -1;
  GLuint emptyVao = 0, instanceVbo = 0, shadowVao = 0, shadowVbo = 0, uiVao = 0, uiVbo = 0;
  GLuint whiteTex = 0;
  size_t instanceCap = 0, shadowCap = 0, uiCap = 0;  // bytes allocated in each stream buffer
  // The whole frame, when it cannot go straight to the window (screenshots kept
  // past the swap, a frame of another size than the window).
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int fboW = 0, fboH = 0;
  // The 3D views at the render scale, stretched into the frame before the overlay.
  GLuint sceneFbo = 0, sceneColorRb = 0, sceneDepthRb = 0;
  int sceneFboW = 0, sceneFboH = 0;
  GLuint frameTarget = 0, viewTarget = 0;  // this frame's: 0 is the window
  int viewW = 0, viewH = 0;                // size of viewTarget
  bool keepFrames = false;
  bool warmed = false, warming = false;
  GLint windowDepthBits = -1;  // -1 until asked
  float renderScale = 1;
  bool autoRenderScale = false;
  RenderScaleGovernor governor;
  std::chrono::steady_clock::time_point lastBegin{};
  std::vector<bool> textureOpaque;  // by TextureId - 1

  std::vector<GpuMesh> meshes;
  std::vector<uint32_t> touched;  // meshes with copies queued this frame
  std::vector<Instance> staged;
  std::vector<Run> runs;
  size_t seeThroughStart = 0;  // runs before this index are opaque
  std::vector<Vec3> shadowsQueued;  // xyz = ground point
  std::vector<float> shadowRadii;
  std::vector<ShadowVertex> shadowVerts;
  bool shadowsUploaded = false;
  std::vector<UiVertex> ui;
  std::vector<UiRun> uiRuns;
  std::vector<GLuint> textures;  // TextureId - 1 -> GL name, 0 once destroyed

  std::string fontPath;
  bool ttfStarted = false;
  std::vector<std::unique_ptr<FontBucket>> fonts;  // indexed like kFontSizes
  std::vector<uint8_t> glyphScratch;

  Quality quality = Quality::High;
  Light light;
  Fog fog;
  Sky sky;
  int frameW = 0, frameH = 0;
  bool inFrame = false, haveFrame = false;
  FrameStats current, last;
  std::string lastError;
  bool reportedGlError = false;

  ~Impl() {
    LeakScope quiet;
    fonts.clear();
    for (GpuMesh& m : meshes) Release(m);
    for (GLuint t : textures)
      if (t) glDeleteTextures(1, &t);
    GLuint buffers[] = {instanceVbo, shadowVbo, uiVbo};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {emptyVao, shadowVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &whiteTex);
    if (repeatSampler) glDeleteSamplers(1, &repeatSampler);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    GLuint rbs[] = {colorRb, depthRb, sceneColorRb, sceneDepthRb};
    glDeleteRenderbuffers(4, rbs);
    for (GLuint p : {mesh.id, meshTex.id, skyFlat.id, skySmooth.id, shadowProg})
      if (p) glDeleteProgram(p);
    for (const UiProgram& p : uiProgs)
      if (p.id) glDeleteProgram(p.id);
    if (ttfStarted) TTF_Quit();
  }

  static void Release(GpuMesh& m) {
    if (!m.alive) return;
    glDeleteVertexArrays(1, &m.vao);
    GLuint b[] = {m.vbo, m.ibo};
    glDeleteBuffers(2, b);
    m = GpuMesh{};
  }

  void Fail(std::string why) {
    lastError = std::move(why);
  }

  bool Init(std::string* err) {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
      *err = "renderer: no current GL context (create the Window first)";
      return false;
    }
    if (std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES 3", 11) != 0) {
      *err = std::string("renderer: need OpenGL ES 3, the context is ") + reinterpret_cast<const char*>(version);
      return false;
    }
    using namespace shaders;
    mesh.id = BuildProgram(kMeshVs, kMeshFs, "", "mesh", err);
    meshTex.id = mesh.id ? BuildProgram(kMeshVs, kMeshFs, "#define TEXTURED 1\n", "textured mesh", err) : 0;
    skyFlat.id = meshTex.id ? BuildProgram(kSkyVs, kSkyFs, "", "sky (low)", err) : 0;
    skySmooth.id = skyFlat.id ? BuildProgram(kSkyVs, kSkyFs, "#define SMOOTH_SKY 1\n", "sky", err) : 0;
    shadowProg = skySmooth.id ? BuildProgram(kShadowVs, kShadowFs, "", "blob shadow", err) : 0;
    if (!shadowProg) return false;
    static const char* const kUiDefines[kUiVariantCount] = {"#define UI_SOLID 1\n", "#define UI_PICTURE 1\n",
                                                            "#define UI_GLYPH 1\n", "#define UI_ROUNDED 1\n"};
    static const char* const kUiNames[kUiVariantCount] = {"overlay (plain)", "overlay (picture)", "overlay (text)",
                                                          "overlay (rounded)"};
    for (int v = 0; v < kUiVariantCount; ++v) {
      UiProgram& p = uiProgs[v];
      p.id = BuildProgram(kUiVs, kUiFs, kUiDefines[v], kUiNames[v], err);
      if (!p.id) return false;
      p.screen = glGetUniformLocation(p.id, "uScreen");
      p.tex = glGetUniformLocation(p.id, "uTex");
    }
    mesh.Locate();
    meshTex.Locate();
    skyFlat.Locate();
    skySmooth.Locate();
    shViewProj = glGetUniformLocation(shadowProg, "uViewProj");
    shCamPos = glGetUniformLocation(shadowProg, "uCamPos");
    shFog = glGetUniformLocation(shadowProg, "uFog");
    shStrength = glGetUniformLocation(shadowProg, "uStrength");

    // Textures keep clamped edges for the overlay; meshes repeat theirs through this.
    glGenSamplers(1, &repeatSampler);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);

    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<const void*>(offsetof(ShadowVertex, u)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    auto attr = [&](GLuint loc, int n, size_t off) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(off));
    };
    attr(0, 2, offsetof(UiVertex, x));
    attr(1, 2, offsetof(UiVertex, u));
    attr(2, 4, offsetof(UiVertex, r));
    attr(3, 2, offsetof(UiVertex, lx));
    attr(4, 2, offsetof(UiVertex, hw));
    attr(5, 2, offsetof(UiVertex, radius));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string fontErr;
    fontPath = FindUiFont(&fontErr);
    if (fontPath.empty()) {
      std::fprintf(stderr, "renderer: text is off: %s\n", fontErr.c_str());
    } else if (TTF_Init() != 0) {
      std::fprintf(stderr, "renderer: text is off: SDL_ttf does not start (%s)\n", TTF_GetError());
      fontPath.clear();
    } else {
      ttfStarted = true;
    }
    fonts.resize(kFontSizes.size());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "renderer: GL error 0x%04x while setting up", e);
      *err = buf;
      return false;
    }
    return true;
  }

  // ---- frame targets ----

  bool EnsureTarget(GLuint& fb, GLuint& color, GLuint& depth, int& haveW, int& haveH, int w, int h) {
    if (fb && w == haveW && h == haveH) return true;
    if (!fb) {
      glGenFramebuffers(1, &fb);
      glGenRenderbuffers(1, &color);
      glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "renderer: %dx%d frame target is incomplete (0x%04x)", w, h, status);
      Fail(buf);
      haveW = haveH = 0;
      return false;
    }
    haveW = w;
    haveH = h;
    return true;
  }

  // Straight into the window when the frame is the window's size and nobody
  // wants it after the swap: no copy of every pixel at the end.
  bool WindowFits(int w, int h) {
    if (keepFrames || warming) return false;
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    if (!win) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win, &dw, &dh);
    if (windowDepthBits < 0) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glGetIntegerv(GL_DEPTH_BITS, &windowDepthBits);
    }
    return dw == w && dh == h && windowDepthBits > 0;
  }

  float EffectiveScale() const { return std::clamp(renderScale * governor.scale(), 0.25f, 1.0f); }

  void GovernScale() {
    const auto now = std::chrono::steady_clock::now();
    if (autoRenderScale && lastBegin.time_since_epoch().count())
      governor.Update(std::chrono::duration<float, std::milli>(now - lastBegin).count());
    lastBegin = now;
  }

  // ---- streaming ----

  // Orphans the buffer each time so the GPU never waits on the last user.
  static void Stream(GLenum target, GLuint buf, size_t* cap, const void* data, size_t bytes) {
    glBindBuffer(target, buf);
    if (bytes > *cap) *cap = std::max(bytes, *cap * 2);
    glBufferData(target, static_cast<GLsizeiptr>(*cap), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }

  // ---- 3D ----

  static Vec3 Translation(const Instance& in) { return {in.m[12], in.m[13], in.m[14]}; }

  void StageView(const Frustum& frustum, Vec3 eye) {
    staged.clear();
    runs.clear();
    size_t firstSeeThrough = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const bool seeThrough = pass == 1;
      if (seeThrough) firstSeeThrough = runs.size();
      for (uint32_t idx : touched) {
        GpuMesh& mesh = meshes[idx];
        if (!mesh.alive) continue;
        const int first = static_cast<int>(staged.size());
        float farthest = 0, nearest = 3.4e38f;
        bool mirrored = false;
        for (const Instance& in : mesh.queued) {
          const bool clear = mesh.translucent || in.tint[3] < 0.999f;
          if (clear != seeThrough) continue;
          Mat4 m;
          std::memcpy(m.m, in.m, sizeof m.m);
          const Vec3 c = m.TransformPoint(mesh.bounds.center);
          if (!frustum.SphereVisible(c, mesh.bounds.radius * MaxScale(m))) continue;
          staged.push_back(in);
          farthest = std::max(farthest, (c - eye).LengthSq());
          nearest = std::min(nearest, std::max((c - eye).Length() - mesh.bounds.radius * MaxScale(m), 0.0f));
          mirrored = mirrored || Dot(Vec3{m.m[0], m.m[1], m.m[2]},
                                     Cross(Vec3{m.m[4], m.m[5], m.m[6]}, Vec3{m.m[8], m.m[9], m.m[10]})) < 0;
        }
        const int count = static_cast<int>(staged.size()) - first;
        if (count == 0) continue;
        if (seeThrough) {
          std::sort(staged.begin() + first, staged.end(), [&](const Instance& a, const Instance& b) {
            return (Translation(a) - eye).LengthSq() > (Translation(b) - eye).LengthSq();
          });
        }
        runs.push_back({idx, first, count, farthest, nearest, mirrored});
      }
    }
    seeThroughStart = firstSeeThrough;
    std::sort(runs.begin() + static_cast<std::ptrdiff_t>(firstSeeThrough), runs.end(),
              [](const Run& a, const Run& b) { return a.farthest > b.farthest; });
    // Nearest first: what they hide fails the depth test before it is shaded.
    std::sort(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(firstSeeThrough),
              [](const Run& a, const Run& b) {
                return a.nearest != b.nearest ? a.nearest < b.nearest : a.mesh < b.mesh;
              });
    if (!staged.empty())
      Stream(GL_ARRAY_BUFFER, instanceVbo, &instanceCap, staged.data(), staged.size() * sizeof(Instance));
  }

  void DrawRun(const Run& run) {
    const GpuMesh& mesh = meshes[run.mesh];
    // Closed meshes wind clockwise seen from outside: their back faces never show, and
    // skipping them halves the triangles the rasteriser sets up.
    if (run.mirrored)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    const MeshProgram* program = mesh.texture ? &meshTex : &this->mesh;
    if (boundMesh != program) {
      glUseProgram(program->id);
      boundMesh = program;
    }
    if (mesh.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, mesh.texture);
      glBindSampler(0, repeatSampler);
      glUniform1f(meshTex.texScale, mesh.texScale);
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = static_cast<size_t>(run.first) * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(base + c * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, tint)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, run.count);
    current.drawCalls += 1;
    current.triangles += mesh.indexCount / 3 * run.count;
  }

  void UploadShadows() {
    if (shadowsUploaded) return;
    shadowsUploaded = true;
    shadowVerts.clear();
    for (size_t i = 0; i < shadowsQueued.size(); ++i) {
      const Vec3 p = shadowsQueued[i];
      const float r = shadowRadii[i], y = p.y + kShadowLift;
      const ShadowVertex a{p.x - r, y, p.z - r, -1, -1}, b{p.x + r, y, p.z - r, 1, -1},
          c{p.x + r, y, p.z + r, 1, 1}, d{p.x - r, y, p.z + r, -1, 1};
      for (const ShadowVertex& v : {a, b, c, a, c, d}) shadowVerts.push_back(v);
    }
    if (!shadowVerts.empty())
      Stream(GL_ARRAY_BUFFER, shadowVbo, &shadowCap, shadowVerts.data(), shadowVerts.size() * sizeof(ShadowVertex));
  }

  void RenderView(const CameraView& view) {
    if (!inFrame) {
      Fail("RenderView called outside BeginFrame/EndFrame");
      return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, viewTarget);
    const int x0 = static_cast<int>(std::lround(std::clamp(view.vx, 0.0f, 1.0f) * viewW));
    const int y0 = static_cast<int>(std::lround(std::clamp(view.vy, 0.0f, 1.0f) * viewH));
    const int x1 = static_cast<int>(std::lround(std::clamp(view.vx + view.vw, 0.0f, 1.0f) * viewW));
    const int y1 = static_cast<int>(std::lround(std::clamp(view.vy + view.vh, 0.0f, 1.0f) * viewH));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    glViewport(x0, y0, w, h);
    glScissor(x0, y0, w, h);
    glEnable(GL_SCISSOR_TEST);

    const float nearZ = std::max(view.nearZ, 1e-3f);
    const float farZ = std::max(view.farZ * DrawDistanceScale(quality), nearZ * 2);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const Mat4 proj = Mat4::Perspective(std::clamp(view.fovY, 1.0f, 179.0f), aspect, nearZ, farZ);
    const Quat rot = view.rotation.Normalized();
    const Mat4 viewProj = proj * Mat4::View(view.position, rot);

    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Fog never reaches past the draw distance, so far things fade, not pop.
    const float fogEnd = std::min(fog.end, farZ);
    const float fogStart = std::min(fog.start, fogEnd);
    const float fogScale = fogEnd > fogStart ? 1.0f / (fogEnd - fogStart) : 1e6f;

    StageView(Frustum::FromMatrix(viewProj), view.position);
    const Vec3 toLight = -light.direction.Normalized();
    for (const MeshProgram* mp : {&meshTex, &mesh}) {
      glUseProgram(mp->id);
      glUniformMatrix4fv(mp->viewProj, 1, GL_FALSE, viewProj.m);
      glUniform3f(mp->camPos, view.position.x, view.position.y, view.position.z);
      glUniform3f(mp->toLight, toLight.x, toLight.y, toLight.z);
      glUniform3f(mp->lightColor, light.color.r, light.color.g, light.color.b);
      glUniform3f(mp->ambient, light.ambient.r, light.ambient.g, light.ambient.b);
      glUniform2f(mp->fog, fogStart, fogScale);
      glUniform3f(mp->fogColor, fog.color.r, fog.color.g, fog.color.b);
      if (mp->tex >= 0) glUniform1i(mp->tex, 0);
    }
    boundMesh = &mesh;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    size_t r = 0;
    for (; r < seeThroughStart; ++r) DrawRun(runs[r]);

    if (view.clear) {
      // Only where the depth is still clear: the far plane, so LEQUAL.
      const SkyProgram& sp = quality == Quality::Low ? skyFlat : skySmooth;
      glDisable(GL_CULL_FACE);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glUseProgram(sp.id);
      const Mat4 inv = (proj * Mat4::View(Vec3{}, rot)).Inverse();
      glUniformMatrix4fv(sp.invViewProj, 1, GL_FALSE, inv.m);
      glUniform3f(sp.top, sky.top.r, sky.top.g, sky.top.b);
      glUniform3f(sp.horizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      current.drawCalls += 1;
      current.triangles += 1;
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
      boundMesh = nullptr;
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (quality != Quality::Low && !shadowsQueued.empty()) {
      UploadShadows();
      glUseProgram(shadowProg);
      glUniformMatrix4fv(shViewProj, 1, GL_FALSE, viewProj.m);
      glUniform3f(shCamPos, view.position.x, view.position.y, view.position.z);
      glUniform2f(shFog, fogStart, fogScale);
      glUniform1f(shStrength, kShadowStrength);
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1, -1);
      glBindVertexArray(shadowVao);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVerts.size()));
      glDisable(GL_POLYGON_OFFSET_FILL);
      current.drawCalls += 1;
      current.triangles += static_cast<int>(shadowVerts.size() / 3);
      boundMesh = nullptr;
    }
    // See-through runs lay down their depth first, so only the nearest
    // surface of each blends (no culling, so back faces would double up).
    for (; r < runs.size(); ++r) {
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LESS);
      DrawRun(runs[r]);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_LEQUAL);
      DrawRun(runs[r]);
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindSampler(0, 0);
    glBindVertexArray(0);
  }

  // ---- overlay ----

  // Shapes join the last run when they draw the same way; draw order is kept.
  void BeginShape(GLuint tex, UiVariant variant, bool blend) {
    if (!uiRuns.empty()) {
      UiRun& last = uiRuns.back();
      if (last.variant == variant && last.blend == blend) {
        if (variant == kUiSolid || last.tex == tex) return;
        if (variant == kUiRounded && (!tex || !last.tex)) {
          if (tex) last.tex = tex;
          return;
        }
      }
    }
    uiRuns.push_back({tex, static_cast<int>(ui.size()), 0, variant, blend});
  }
  // Which variant draws a rect, and whether it needs blending.
  void BeginRect(TextureId id, GLuint tex, Color c, float cornerRadius) {
    if (cornerRadius > 0) return BeginShape(tex, kUiRounded, true);
    const bool opaque = c.a >= 1 && (!tex || textureOpaque[id - 1]);
    BeginShape(tex, tex ? kUiPicture : kUiSolid, !opaque);
  }
  void EndShape() { uiRuns.back().count = static_cast<int>(ui.size()) - uiRuns.back().first; }

  // Opens a size lazily; callers hold a LeakScope.
  FontBucket* Font(float sizePx) {
    if (fontPath.empty() || !(sizePx > 0) || !std::isfinite(sizePx)) return nullptr;
    size_t k = 0;
    while (k + 1 < kFontSizes.size() && kFontSizes[k] < sizePx) ++k;
    if (!fonts[k]) {
      TTF_Font* f = TTF_OpenFont(fontPath.c_str(), kFontSizes[k]);
      if (!f) {
        Fail("text: cannot open font " + fontPath + " at " + std::to_string(kFontSizes[k]) + "px (" +
             TTF_GetError() + ")");
        return nullptr;
      }
      fonts[k] = std::make_unique<FontBucket>(kFontSizes[k], f, &glyphScratch);
    }
    return fonts[k].get();
  }

  void FlushUi() {
    if (ui.empty()) return;
    glViewport(0, 0, frameW, frameH);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    Stream(GL_ARRAY_BUFFER, uiVbo, &uiCap, ui.data(), ui.size() * sizeof(UiVertex));
    int bound = -1;
    bool blending = false;
    glDisable(GL_BLEND);
    for (const UiRun& run : uiRuns) {
      if (run.count <= 0) continue;
      if (bound != run.variant) {
        const UiProgram& p = uiProgs[run.variant];
        glUseProgram(p.id);
        glUniform2f(p.screen, static_cast<float>(frameW), static_cast<float>(frameH));
        if (p.tex >= 0) glUniform1i(p.tex, 0);
        bound = run.variant;
      }
      if (blending != run.blend) {
        if (run.blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blending = run.blend;
      }
      if (run.variant != kUiSolid) glBindTexture(GL_TEXTURE_2D, run.tex ? run.tex : whiteTex);
      glDrawArrays(GL_TRIANGLES, run.first, run.count);
      current.drawCalls += 1;
      current.triangles += run.count / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
};

// ---------------------------------------------------------------------------

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::string* err) {
  std::string local;
  std::string* e = err ? err : &local;
  auto impl = std::make_unique<Impl>();
  {
    LeakScope quiet;  // the driver's shader compiler keeps caches for the process
    if (!impl->Init(e)) return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

MeshId Renderer::CreateMesh(const MeshData& mesh) {
  LeakScope quiet;
  Impl& d = *impl_;
  if (std::string why = ValidateMesh(mesh); !why.empty()) {
    d.Fail("CreateMesh: " + why);
    return 0;
  }
  GpuMesh g;
  g.alive = true;
  g.queued.reserve(1);  // a chunk first seen mid-run is queued without allocating
  g.bounds = ComputeBounds(mesh);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.translucent = std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                              [](const Vertex& v) { return v.color.a < 0.999f; });
  // Packed for the GPU: half the memory and vertex fetch of the float layout.
  // Normals and colours are 8-bit normalised; the art is flat-shaded in 8-bit colours.
  struct Packed {
    float pos[3];
    int8_t normal[4];
    uint8_t color[4];
  };
  static_assert(sizeof(Packed) == 20);
  auto snorm = [](float v) { return static_cast<int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f)); };
  auto unorm = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::vector<Packed> packed(mesh.vertices.size());
  for (size_t i = 0; i < packed.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    packed[i] = {{v.pos.x, v.pos.y, v.pos.z},
                 {snorm(v.normal.x), snorm(v.normal.y), snorm(v.normal.z), 0},
                 {unorm(v.color.r), unorm(v.color.g), unorm(v.color.b), unorm(v.color.a)}};
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(Packed)), packed.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Packed), reinterpret_cast<const void*>(offsetof(Packed, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, sizeof(Packed),
                        reinterpret_cast<const void*>(offsetof(Packed, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Packed),
                        reinterpret_cast<const void*>(offsetof(Packed, color)));
  for (GLuint loc = 3; loc <= 7; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  size_t indexBytes = 0;
  if (mesh.vertices.size() <= 0xffff) {
    std::vector<uint16_t> small(mesh.indices.begin(), mesh.indices.end());
    indexBytes = small.size() * sizeof(uint16_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), small.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    indexBytes = mesh.indices.size() * sizeof(uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data(), GL_STATIC_DRAW);
  }
  g.bytes = packed.size() * sizeof(Packed) + indexBytes;
  glBindVertexArray(0);
  d.meshes.push_back(std::move(g));
  return static_cast<MeshId>(d.meshes.size());
}

void Renderer::DestroyMesh(MeshId id) {
  Impl& d = *impl_;
  if (id == 0 || id > d.meshes.size()) return;
  Impl::Release(d.meshes[id - 1]);
}

MeshId Renderer::CreateStaticBatch(const std::vector<std::pair<const MeshData*, Mat4>>& parts) {
  std::string err;
  MeshData merged = MergeParts(parts, &err);
  if (!err.empty()) {
    impl_->Fail("CreateStaticBatch: " + err);
    return 0;
  }
  return CreateMesh(merged);
}

void Renderer::SetMeshTexture(MeshId id, TextureId tex, float repeatsPerMetre) {
  Impl& d = *impl_;
  if (id == 0 || id > d.meshes.size() || !d.meshes[id - 1].alive) {
    d.Fail("SetMeshTexture: no mesh with id " + std::to_string(id));
    return;
  }
  GpuMesh& m = d.meshes[id - 1];
  if (tex == 0) {
    m.texture = 0;
    m.texScale = 0;
    return;
  }
  if (tex > d.textures.size() || !d.textures[tex - 1]) {
    d.Fail("SetMeshTexture: no texture with id " + std::to_string(tex));
    return;
  }
  if (!(repeatsPerMetre > 0) || !std::isfinite(repeatsPerMetre)) {
    d.Fail("SetMeshTexture: repeats per metre must be above 0, not " + std::to_string(repeatsPerMetre));
    return;
  }
  m.texture = d.textures[tex - 1];
  m.texScale = repeatsPerMetre;
}

TextureId Renderer::CreateTexture(int w, int h, const uint8_t* rgba) {
  LeakScope quiet;
  Impl& d = *impl_;
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || !rgba) {
    d.Fail("CreateTexture: " + std::to_string(w) + "x" + std::to_string(h) +
           (rgba ? " is outside 1.." + std::to_string(maxSide) : std::string(" has no pixels")));
    return 0;
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The smaller levels are made here rather than by glGenerateMipmap (see MipChain.h).
  {
    std::vector<uint8_t> a, b;
    const uint8_t* src = rgba;
    int lw = w, lh = h;
    for (GLint level = 1; lw > 1 || lh > 1; ++level) {
      std::vector<uint8_t>& dst = level % 2 ? a : b;
      HalvePicture(src, lw, lh, dst, &lw, &lh);
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
      src = dst.data();
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  d.textures.push_back(t);
  bool opaque = true;
  for (size_t i = 3, n = static_cast<size_t>(w) * h * 4; i < n && opaque; i += 4) opaque = rgba[i] == 255;
  d.textureOpaque.push_back(opaque);
  return static_cast<TextureId>(d.textures.size());
}

void Renderer::DestroyTexture(TextureId id) {
  Impl& d = *impl_;
  if (id == 0 || id > d.textures.size() || !d.textures[id - 1]) return;
  // Meshes wearing it go back to their plain colours rather than keep a dead name.
  for (GpuMesh& m : d.meshes)
    if (m.texture == d.textures[id - 1]) m.texture = 0, m.texScale = 0;
  glDeleteTextures(1, &d.textures[id - 1]);
  d.textures[id - 1] = 0;
}

void Renderer::SetQuality(Quality q) { impl_->quality = q; }
void Renderer::SetRenderScale(float scale) {
  impl_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}
float Renderer::renderScale() const { return impl_->EffectiveScale(); }
void Renderer::SetAutoRenderScale(bool on) {
  Impl& d = *impl_;
  d.autoRenderScale = on;
  d.governor.Reset();
}
void Renderer::KeepFrames(bool keep) { impl_->keepFrames = keep; }

void Renderer::WarmUp() {
  Impl& d = *impl_;
  if (d.warmed || d.inFrame) return;
  d.warmed = true;
  // One small frame through every shader and state a real frame uses, kept off
  // the screen: the software rasteriser builds its code for each on first use.
  MeshData m;
  const Vec3 n{0, 0, -1};
  for (float a : {1.0f, 0.5f})
    for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}})
      m.vertices.push_back({{x, y, a > 0.9f ? 0.0f : -0.5f}, n, {1, 1, 1, a}});
  m.indices = {0, 2, 1, 3, 5, 4};
  const uint8_t px[4] = {255, 255, 255, 255};
  const MeshId mesh = CreateMesh(m);
  const TextureId tex = CreateTexture(1, 1, px);
  const MeshId textured = CreateMesh(m);
  SetMeshTexture(textured, tex, 1);
  const Quality q = d.quality;
  const float scale = d.renderScale;
  const FrameStats last = d.last;
  const std::string error = d.lastError;
  d.warming = true;
  for (Quality pass : {Quality::Low, Quality::High}) {
    d.quality = pass;
    d.renderScale = pass == Quality::Low ? 0.5f : 1.0f;
    BeginFrame(8, 8, {}, {}, {});
    DrawMesh(mesh, Mat4::Identity());
    DrawMesh(mesh, Mat4::Identity(), {1, 1, 1, 0.5f});
    DrawMesh(textured, Mat4::Identity());
    DrawBlobShadow({0, -1, 0}, 1);
    CameraView v;
    v.position = {0, 0, -3};
    RenderView(v);
    for (float alpha : {1.0f, 0.5f}) {
      DrawRect({0, 0, 4, 4}, {1, 1, 1, alpha});
      DrawRect({0, 0, 4, 4}, {1, 1, 1, alpha}, tex);
      DrawRect({0, 0, 4, 4}, {1, 1, 1, alpha}, tex, 1, FillMethod::Horizontal, 1);
    }
    DrawText("0", 1, 1, 12, {1, 1, 1, 1});
    EndFrame();
  }
  d.warming = false;
  d.quality = q;
  d.renderScale = scale;
  d.last = last;
  d.lastError = error;
  d.haveFrame = false;
  DestroyMesh(mesh);
  DestroyMesh(textured);
  DestroyTexture(tex);
}
Quality Renderer::quality() const { return impl_->quality; }

void Renderer::BeginFrame(int widthPx, int heightPx, const Light& light, const Fog& fog, const Sky& sky) {
  LeakScope quiet;
  Impl& d = *impl_;
  if (widthPx <= 0 || heightPx <= 0) {
    d.Fail("BeginFrame: frame size " + std::to_string(widthPx) + "x" + std::to_string(heightPx) +
           " is not positive");
    widthPx = std::max(widthPx, 1);
    heightPx = std::max(heightPx, 1);
  }
  for (uint32_t idx : d.touched) d.meshes[idx].queued.clear();
  d.touched.clear();
  d.shadowsQueued.clear();
  d.shadowRadii.clear();
  d.shadowsUploaded = false;
  d.ui.clear();
  d.uiRuns.clear();
  for (auto& f : d.fonts)
    if (f) f->RecoverIfFull();
  d.light = light;
  d.fog = fog;
  d.sky = sky;
  d.frameW = widthPx;
  d.frameH = heightPx;
  d.current = {};
  d.haveFrame = false;
  d.GovernScale();
  if (d.WindowFits(widthPx, heightPx)) {
    d.frameTarget = 0;
    d.inFrame = true;
  } else {
    d.inFrame = d.EnsureTarget(d.fbo, d.colorRb, d.depthRb, d.fboW, d.fboH, widthPx, heightPx);
    d.frameTarget = d.fbo;
  }
  if (!d.inFrame) return;
  d.viewTarget = d.frameTarget;
  d.viewW = widthPx;
  d.viewH = heightPx;
  if (const float k = d.EffectiveScale(); k < 1) {
    const int sw = std::max(1, static_cast<int>(std::lround(widthPx * k)));
    const int sh = std::max(1, static_cast<int>(std::lround(heightPx * k)));
    if (d.EnsureTarget(d.sceneFbo, d.sceneColorRb, d.sceneDepthRb, d.sceneFboW, d.sceneFboH, sw, sh)) {
      d.viewTarget = d.sceneFbo;
      d.viewW = sw;
      d.viewH = sh;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, d.viewTarget);
  glViewport(0, 0, d.viewW, d.viewH);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::DrawMesh(MeshId id, const Mat4& model, Color tint) {
  Impl& d = *impl_;
  if (id == 0 || id > d.meshes.size() || !d.meshes[id - 1].alive) {
    d.Fail("DrawMesh: no mesh with id " + std::to_string(id));
    return;
  }
  GpuMesh& m = d.meshes[id - 1];
  if (m.queued.empty()) d.touched.push_back(id - 1);
  Instance& in = m.queued.emplace_back();
  std::memcpy(in.m, model.m, sizeof in.m);
  in.tint[0] = tint.r;
  in.tint[1] = tint.g;
  in.tint[2] = tint.b;
  in.tint[3] = tint.a;
}

void Renderer::DrawBlobShadow(Vec3 groundPos, float radius) {
  if (!(radius > 0)) return;
  impl_->shadowsQueued.push_back(groundPos);
  impl_->shadowRadii.push_back(radius);
}

void Renderer::RenderView(const CameraView& view) {
  LeakScope quiet;
  impl_->RenderView(view);
}

namespace {
// The GL name of an overlay picture; 0 (plain colour) and a logged failure when unknown.
template <class ImplT>
GLuint OverlayTexture(ImplT& d, TextureId tex, const char* call) {
  if (!tex) return 0;
  if (tex <= d.textures.size() && d.textures[tex - 1]) return d.textures[tex - 1];
  d.Fail(std::string(call) + ": no texture with id " + std::to_string(tex));
  return 0;
}
}  // namespace

void Renderer::DrawRect(Rect r, Color c, TextureId tex, float fillAmount, FillMethod method, float cornerRadius) {
  Impl& d = *impl_;
  GLuint gl = OverlayTexture(d, tex, "DrawRect");
  d.BeginRect(tex, gl, c, cornerRadius);
  AppendRect(d.ui, r, c, UvRect{}, fillAmount, method, cornerRadius, gl ? UiMode::Picture : UiMode::Solid);
  d.EndShape();
}

void Renderer::DrawRectRotated(Rect r, Color c, TextureId tex, float degrees, float pivotX, float pivotY,
                               float cornerRadius) {
  Impl& d = *impl_;
  GLuint gl = OverlayTexture(d, tex, "DrawRectRotated");
  d.BeginRect(tex, gl, c, cornerRadius);
  size_t first = d.ui.size();
  AppendRect(d.ui, r, c, UvRect{}, 1, FillMethod::Horizontal, cornerRadius, gl ? UiMode::Picture : UiMode::Solid);
  // Only the screen positions turn: the corner test works in the rect's own frame.
  float rad = degrees * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  for (size_t i = first; i < d.ui.size(); ++i) {
    float x = d.ui[i].x - pivotX, y = d.ui[i].y - pivotY;
    d.ui[i].x = pivotX + x * cs - y * sn;
    d.ui[i].y = pivotY + x * sn + y * cs;
  }
  d.EndShape();
}

void Renderer::DrawText(const std::string& utf8, float x, float y, float sizePx, Color c, TextAlign align) {
  LeakScope quiet;
  Impl& d = *impl_;
  FontBucket* font = d.Font(sizePx);
  if (!font || utf8.empty()) return;
  d.BeginShape(font->texture(), kUiGlyph, true);
  const float scale = sizePx / static_cast<float>(font->px());
  LayoutText(utf8, x, y, scale, align, *font, [&](const GlyphBox& g, float x0, float y0, float x1, float y1) {
    AppendQuad(d.ui, x0, y0, x1, y1, g.uv, c, UiMode::Glyph);
  });
  d.EndShape();
}

float Renderer::MeasureText(const std::string& utf8, float sizePx) {
  LeakScope quiet;
  FontBucket* font = impl_->Font(sizePx);
  if (!font) return 0;
  return MeasureLines(utf8, *font) * sizePx / static_cast<float>(font->px());
}

void Renderer::EndFrame() {
  LeakScope quiet;
  Impl& d = *impl_;
  if (!d.inFrame) return;
  glDisable(GL_SCISSOR_TEST);
  const GLenum depth = GL_DEPTH_STENCIL_ATTACHMENT;
  if (d.viewTarget != d.frameTarget) {
    // The 3D views stretched to the frame; the overlay then goes on at full size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.viewTarget);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.frameTarget);
    glBlitFramebuffer(0, 0, d.viewW, d.viewH, 0, 0, d.frameW, d.frameH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, d.viewTarget);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, d.frameTarget);
  d.FlushUi();
  if (d.frameTarget != 0 && !d.warming) {
    // Present a copy; the frame itself stays in our target for screenshots.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameTarget);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, d.frameW, d.frameH, 0, 0, d.frameW, d.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameTarget);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
  }
  if (GLenum e = glGetError(); e != GL_NO_ERROR && !d.reportedGlError) {
    d.reportedGlError = true;
    char buf[64];
    std::snprintf(buf, sizeof buf, "renderer: GL error 0x%04x during a frame", e);
    d.Fail(buf);
    std::fprintf(stderr, "%s\n", buf);
  }
  d.inFrame = false;
  d.haveFrame = true;
  d.last = d.current;
}

bool Renderer::SaveScreenshot(const std::string& pngPath, std::string* err) {
  LeakScope quiet;
  Impl& d = *impl_;
  if (!d.haveFrame) {
    if (err) *err = "screenshot " + pngPath + ": no finished frame to save";
    return false;
  }
  const int w = d.frameW, h = d.frameH;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  // Straight from the window's back buffer when the frame went there (callers
  // save before the swap; KeepFrames is for those that cannot).
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameTarget);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom; PNG rows at the top.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = &pixels[static_cast<size_t>(y) * row];
    uint8_t* b = &pixels[static_cast<size_t>(h - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return WritePng(pngPath, w, h, pixels.data(), false, err);
}

FrameStats Renderer::stats() const { return impl_->last; }

size_t Renderer::meshBytes() const {
  size_t total = 0;
  for (const GpuMesh& m : impl_->meshes)
    if (m.alive) total += m.bytes;
  return total;
}
const std::string& Renderer::lastError() const { return impl_->lastError; }

std::string FindUiFont(std::string* err) {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  for (const char* path : kCandidates) {
    struct stat st {};
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  if (err)
    *err = std::string("no UI font: neither ") + kCandidates[0] + " nor " + kCandidates[1] +
           " exists (Debian package fonts-dejavu-core)";
  return {};
}

}  // namespace ts::render
