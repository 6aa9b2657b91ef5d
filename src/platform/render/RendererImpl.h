// The renderer's state, shared by its parts: the frame and its targets
// (Renderer.cpp), the mesh and texture store (MeshStore.cpp), the 3D views
// (ScenePass.cpp) and the 2D overlay (OverlayPass.cpp). Private to the renderer.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderPrograms.h"
#include "platform/render/UiGeometry.h"

namespace ts::render {

namespace detail {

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
  GLuint texture = 0;            // optional picture over the vertex colours
  float texScale = 0;            // its repeats per metre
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

// What the overlay knows of a picture, by TextureId - 1.
struct PictureInfo {
  int w = 0, h = 0;
  bool opaque = false;  // every texel: drawn without blending
  PictureCells cells;   // where it is see-through or flat, to draw those parts cheaply
};

// One overlay call's triangles (or one kind of piece of a picture drawn in parts).
struct UiShape {
  int first, count;  // vertices in Impl::ui
  UiBox box;
  uint32_t group;  // shapes of one call cover disjoint pixels: their order is free
  int next;        // the next shape of the same run, -1 at the end
};

struct UiRun {
  GLuint tex;  // 0 until a textured shape joins the run
  UiVariant variant;
  bool blend;  // false: every pixel is opaque, written without reading what is under it
  UiBox box;   // around all its shapes
  int head, tail;            // its shapes, in call order
  int first = 0, count = 0;  // vertices in Impl::uiOrdered, filled in when the overlay is drawn
};

}  // namespace detail

struct Renderer::Impl {
  using Instance = detail::Instance;
  using ShadowVertex = detail::ShadowVertex;
  using GpuMesh = detail::GpuMesh;
  using Run = detail::Run;
  using UiRun = detail::UiRun;
  using UiVariant = detail::UiVariant;
  using FontBucket = detail::FontBucket;

  detail::MeshProgram mesh, meshTex;               // plain and textured variants
  const detail::MeshProgram* boundMesh = nullptr;  // which one is in use while drawing runs
  GLuint repeatSampler = 0;
  detail::SkyProgram skyFlat, skySmooth;
  detail::ShadowProgram shadowProg;
  detail::UiProgram uiProgs[detail::kUiVariantCount];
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
  int warmStep = 0;  // pieces of the warm-up done
  bool generalOverlayUntilWarm = false;
  GLint windowDepthBits = -1;  // -1 until asked
  float renderScale = 1;
  bool autoRenderScale = false;
  RenderScaleGovernor governor;
  std::chrono::steady_clock::time_point lastBegin{};
  std::vector<detail::PictureInfo> pictures;  // by TextureId - 1
  std::vector<size_t> textureSizes;           // by TextureId - 1: bytes with the smaller levels, 0 once destroyed

  std::vector<GpuMesh> meshes;
  std::vector<uint32_t> touched;  // meshes with copies queued this frame
  std::vector<Instance> staged;
  std::vector<Run> runs;
  size_t seeThroughStart = 0;       // runs before this index are opaque
  std::vector<Vec3> shadowsQueued;  // xyz = ground point
  std::vector<float> shadowRadii;
  std::vector<ShadowVertex> shadowVerts;
  bool shadowsUploaded = false;
  std::vector<UiVertex> ui;         // in call order
  std::vector<UiVertex> uiOrdered;  // run by run, as drawn
  std::vector<detail::UiShape> uiShapes;
  std::vector<UiRun> uiRuns;
  // The shape being added: its vertices run from its first to the end of `ui`.
  struct {
    GLuint tex = 0;
    UiVariant variant{};
    bool blend = false;
    int first = -1;  // -1: none open
  } uiOpen;
  uint32_t uiGroup = 0;
  PictureSplit split;            // scratch for DrawRect
  SplitMemo splitMemo;           // the same rects' splits, frame after frame
  std::vector<GLuint> textures;  // TextureId - 1 -> GL name, 0 once destroyed

  std::string fontPath;
  bool ttfStarted = false;
  detail::SharedFont font;                         // one face for every size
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

  ~Impl();
  void Fail(std::string why) { lastError = std::move(why); }
  bool Init(std::string* err);

  // ---- programs (ShaderPrograms.cpp) ----
  bool BuildPrograms(std::string* err);
  void DeletePrograms();

  // ---- frame targets (Renderer.cpp) ----
  bool EnsureTarget(GLuint& fb, GLuint& color, GLuint& depth, int& haveW, int& haveH, int w, int h);
  bool WindowFits(int w, int h);
  void DropSceneTarget();
  float EffectiveScale() const { return std::clamp(renderScale * governor.scale(), 0.25f, 1.0f); }
  void GovernScale();
  static void Stream(GLenum target, GLuint buf, size_t* cap, const void* data, size_t bytes);

  // ---- meshes (MeshStore.cpp) ----
  static void Release(GpuMesh& m);

  // ---- 3D (ScenePass.cpp) ----
  void StageView(const Frustum& frustum, Vec3 eye);
  void DrawRun(const Run& run);
  void UploadShadows();
  void RenderView(const CameraView& view);

  // ---- overlay (OverlayPass.cpp) ----
  // A shape with the same group as the one before it (pieces of one picture) may be
  // drawn in any order with it.
  void BeginShape(GLuint tex, UiVariant variant, bool blend, bool sameGroup = false);
  void BeginRect(TextureId id, GLuint tex, Color c, float cornerRadius);
  void EndShape();
  FontBucket* Font(float sizePx);
  void RetargetText(GLuint from, GLuint to, float uvScale);
  void FlushUi();
};

}  // namespace ts::render
