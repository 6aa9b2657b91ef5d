// The frame: its targets (straight into the window, or an offscreen one),
// the render scale and its stretch, the warm-up frame and screenshots. The
// passes and the stores live beside it: ScenePass, OverlayPass, MeshStore,
// FontAtlas and ShaderPrograms.
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>
#include <SDL_ttf.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/render/LeakScope.h"
#include "platform/render/PngIo.h"
#include "platform/render/RendererImpl.h"

namespace ts::render {

using namespace detail;  // the renderer's own parts

Renderer::Impl::~Impl() {
  LeakScope quiet;
  fonts.clear();
  font.Close();  // before SDL_ttf stops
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
  DeletePrograms();
  if (ttfStarted) TTF_Quit();
}

bool Renderer::Impl::Init(std::string* err) {
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version) {
    *err = "renderer: no current GL context (create the Window first)";
    return false;
  }
  if (std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES 3", 11) != 0) {
    *err = std::string("renderer: need OpenGL ES 3, the context is ") + reinterpret_cast<const char*>(version);
    return false;
  }
  if (!BuildPrograms(err)) return false;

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

bool Renderer::Impl::EnsureTarget(GLuint& fb, GLuint& color, GLuint& depth, int& haveW, int& haveH, int w, int h) {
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
void Renderer::Impl::DropSceneTarget() {
  if (!sceneFbo) return;
  glDeleteFramebuffers(1, &sceneFbo);
  const GLuint rbs[] = {sceneColorRb, sceneDepthRb};
  glDeleteRenderbuffers(2, rbs);
  sceneFbo = sceneColorRb = sceneDepthRb = 0;
  sceneFboW = sceneFboH = 0;
}

bool Renderer::Impl::WindowFits(int w, int h) {
  if (keepFrames) return false;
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

void Renderer::Impl::GovernScale() {
  const auto now = std::chrono::steady_clock::now();
  if (autoRenderScale && lastBegin.time_since_epoch().count())
    governor.Update(std::chrono::duration<float, std::milli>(now - lastBegin).count());
  lastBegin = now;
}

// ---- streaming ----

// Orphans the buffer each time so the GPU never waits on the last user.
void Renderer::Impl::Stream(GLenum target, GLuint buf, size_t* cap, const void* data, size_t bytes) {
  glBindBuffer(target, buf);
  if (bytes > *cap) *cap = std::max(bytes, *cap * 2);
  glBufferData(target, static_cast<GLsizeiptr>(*cap), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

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

void Renderer::SetQuality(Quality q) { impl_->quality = q; }
void Renderer::SetRenderScale(float scale) {
  impl_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}
float Renderer::renderScale() const { return impl_->EffectiveScale(); }
size_t Renderer::targetBytes() const {
  const Impl& d = *impl_;
  // Colour RGBA8 and depth-stencil D24S8: 8 bytes a pixel.
  size_t total = 0;
  if (d.fbo) total += static_cast<size_t>(d.fboW) * d.fboH * 8;
  if (d.sceneFbo) total += static_cast<size_t>(d.sceneFboW) * d.sceneFboH * 8;
  return total;
}
void Renderer::SetAutoRenderScale(bool on) {
  Impl& d = *impl_;
  d.autoRenderScale = on;
  d.governor.Reset();
}
void Renderer::KeepFrames(bool keep) { impl_->keepFrames = keep; }

void Renderer::OneOverlayShaderUntilWarm(bool on) { impl_->generalOverlayUntilWarm = on; }

void Renderer::WarmUp() {
  if (impl_->inFrame) return;
  while (!WarmUpStep()) {
  }
}

bool Renderer::WarmUpStep() {
  Impl& d = *impl_;
  if (d.warmed) return true;
  if (d.inFrame) return false;
  // A small frame through a few of the shaders and states a real frame uses,
  // never shown (the caller's next frame draws over it): the software rasteriser
  // builds its code for each on first use, a long pause with a cold cache.
  // A mesh with see-through vertices is drawn in the see-through pass as a
  // whole: the opaque pass needs meshes of its own, plain and textured; copies
  // turned inside out draw both sides (culling off), so they get theirs too.
  enum Piece {
    kSky,  // and the stretch of the smaller 3D view
    kOpaque,
    kOpaqueTextured,
    kSeeThrough,
    kSeeThroughTextured,
    kMirrored,
    kInset,  // a second view over part of the first (the rear-view mirror)
    kOverlayOpaque,
    kOverlayBlended
  };
  constexpr int kPieces = 9;
  const Piece piece = static_cast<Piece>(d.warmStep % kPieces);
  const Quality pass = d.warmStep < kPieces ? Quality::Low : Quality::High;
  auto triangle = [](float alpha, float z) {
    MeshData m;
    const Vec3 n{0, 0, -1};
    for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}})
      m.vertices.push_back({{x, y, z}, n, {1, 1, 1, alpha}});
    m.indices = {0, 2, 1};
    return m;
  };
  const uint8_t px[4] = {255, 255, 255, 255};
  const TextureId tex = CreateTexture(1, 1, px);
  const bool seeThrough = piece == kSeeThrough || piece == kSeeThroughTextured;
  const MeshId mesh = CreateMesh(triangle(seeThrough ? 0.5f : 1, seeThrough ? -0.5f : 0));
  const MeshId textured = CreateMesh(triangle(seeThrough ? 0.5f : 1, seeThrough ? -0.5f : 0));
  SetMeshTexture(textured, tex, 1);
  const Quality q = d.quality;
  const float scale = d.renderScale;
  const int w = d.frameW > 0 ? d.frameW : 8, h = d.frameH > 0 ? d.frameH : 8;
  const FrameStats last = d.last;
  const std::string error = d.lastError;
  std::vector<bool> hadFont(d.fonts.size());
  for (size_t k = 0; k < d.fonts.size(); ++k) hadFont[k] = d.fonts[k] != nullptr;
  d.warming = true;
  d.quality = pass;
  d.renderScale = pass == Quality::Low ? 0.5f : 1.0f;
  // At the last frame's size, so into the same target (the window, mostly): the
  // rasteriser builds its programs per kind of target as well. The next frame
  // clears all of it.
  BeginFrame(w, h, {}, {}, {});
  switch (piece) {
    case kOpaque:
    case kSeeThrough: DrawMesh(mesh, Mat4::Identity()); break;
    case kOpaqueTextured:
    case kSeeThroughTextured: DrawMesh(textured, Mat4::Identity()); break;
    case kMirrored:
      DrawMesh(mesh, Mat4::TRS({}, {}, {-1, 1, 1}));
      DrawMesh(textured, Mat4::TRS({}, {}, {-1, 1, 1}));
      DrawBlobShadow({0, -1, 0}, 1);
      break;
    case kSky:
    case kInset:
    case kOverlayOpaque:
    case kOverlayBlended: break;
  }
  CameraView v;
  v.position = {0, 0, -3};
  RenderView(v);
  if (piece == kInset) {
    // Clearing part of the target is a path of its own in the rasteriser.
    CameraView inset = v;
    inset.vx = inset.vy = 0.25f;
    inset.vw = inset.vh = 0.5f;
    RenderView(inset);
  }
  if (piece == kOverlayOpaque || piece == kOverlayBlended) {
    const float alpha = piece == kOverlayOpaque ? 1.0f : 0.5f;
    DrawRect({0, 0, 4, 4}, {1, 1, 1, alpha});
    DrawRect({0, 0, 4, 4}, {1, 1, 1, alpha}, tex);
    DrawRect({0, 0, 4, 4}, {1, 1, 1, alpha}, tex, 1, FillMethod::Horizontal, 1);
    if (piece == kOverlayBlended) DrawText("0", 1, 1, 12, {1, 1, 1, 1});
  }
  EndFrame();
  // A glyph atlas opened only for this goes again: the code that draws glyphs stays built.
  for (size_t k = 0; k < d.fonts.size(); ++k)
    if (d.fonts[k] && !hadFont[k]) d.fonts[k].reset();
  d.warming = false;
  d.quality = q;
  d.renderScale = scale;
  d.last = last;
  d.lastError = error;
  d.haveFrame = false;
  DestroyMesh(mesh);
  DestroyMesh(textured);
  DestroyTexture(tex);
  if (++d.warmStep < 2 * kPieces) return false;
  d.warmed = true;
  // The half-size pass's target is not kept while frames are drawn at full size.
  if (d.EffectiveScale() >= 1) d.DropSceneTarget();
  return true;
}
Quality Renderer::quality() const { return impl_->quality; }

void Renderer::BeginFrame(int widthPx, int heightPx, const Light& light, const Fog& fog, const Sky& sky) {
  LeakScope quiet;
  Impl& d = *impl_;
  if (widthPx <= 0 || heightPx <= 0) {
    d.Fail("BeginFrame: frame size " + std::to_string(widthPx) + "x" + std::to_string(heightPx) + " is not positive");
    widthPx = std::max(widthPx, 1);
    heightPx = std::max(heightPx, 1);
  }
  for (uint32_t idx : d.touched) d.meshes[idx].queued.clear();
  d.touched.clear();
  d.shadowsQueued.clear();
  d.shadowRadii.clear();
  d.shadowsUploaded = false;
  d.ui.clear();
  d.uiShapes.clear();
  d.uiRuns.clear();
  d.uiOpen.first = -1;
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
  if (const float k = d.EffectiveScale(); k >= 1) {
    // Back at full size (the automatic scale steps at most every 90 frames):
    // a smaller view's target would only hold megabytes.
    if (!d.warming) d.DropSceneTarget();
  } else {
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
const std::string& Renderer::lastError() const { return impl_->lastError; }

}  // namespace ts::render
