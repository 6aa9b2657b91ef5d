// The GLES3 rendering service. The scene bridge queues meshes each frame and
// renders one or more camera views, then draws the 2D overlay on top.
//
//   BeginFrame -> DrawMesh/DrawBlobShadow... -> RenderView(main) [-> RenderView(inset)]
//   -> DrawRect/DrawText... -> EndFrame -> Window::Swap
//
// Needs a current GL context (a Window) for its whole life; destroy it before
// the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshData.h"

namespace ts::render {

using MeshId = uint32_t;     // 0 = none
using TextureId = uint32_t;  // 0 = none

struct Light {
  Vec3 direction{-0.4f, -1, 0.3f};  // the way the light travels
  Color color{1, 0.97f, 0.9f};
  Color ambient{0.45f, 0.5f, 0.6f};
};
/// Distance fog, worked out at each corner and blended across the faces (as
/// fixed-function GL did): cheap per pixel, and exact for meshes cut finer than
/// the fog's depth, as all the procedural art is (pieces of 20 m at most).
struct Fog {
  Color color{0.75f, 0.85f, 0.95f};
  float start = 150, end = 700;
};
struct Sky {
  Color top{0.35f, 0.6f, 0.95f};
  Color horizon{0.8f, 0.9f, 1.0f};
};
struct CameraView {
  Vec3 position;
  Quat rotation;
  float fovY = 60, nearZ = 0.3f, farZ = 1500;
  float vx = 0, vy = 0, vw = 1, vh = 1;  // viewport, fractions from bottom-left
  bool clear = true;                     // sky behind the view; false keeps what is there (depth is cleared either way)
};
struct Rect {
  float x, y, w, h;  // pixels, bottom-left origin
};
enum class TextAlign { Left, Center, Right };
enum class FillMethod { Horizontal, Vertical, Radial360 };  // radial: clockwise from 12 o'clock
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
};
/// Low: no blob shadows, 60% draw distance, plain sky ramp.
/// Medium: shadows, 80% draw distance. High: everything.
enum class Quality { Low, Medium, High };

class Renderer {
 public:
  static std::unique_ptr<Renderer> Create(std::string* err);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Uploads once. 0 on bad data; lastError() says why.
  MeshId CreateMesh(const MeshData& mesh);
  void DestroyMesh(MeshId id);
  /// Bakes static scenery parts into one mesh: one draw call for all of them.
  MeshId CreateStaticBatch(const std::vector<std::pair<const MeshData*, Mat4>>& parts);
  /// RGBA8, top row first. 0 on bad input; lastError() says why.
  TextureId CreateTexture(int w, int h, const uint8_t* rgba);
  /// A picture over the mesh's vertex colours (multiplied), laid on each face from
  /// the side it faces most, repeating `repeatsPerMetre` times a metre of the
  /// mesh's own space. Texture 0 takes it off again.
  void SetMeshTexture(MeshId id, TextureId tex, float repeatsPerMetre = 1);
  void DestroyTexture(TextureId id);
  void SetQuality(Quality q);
  Quality quality() const;
  /// Draws the 3D views at this fraction of the frame's size (0.25..1) and
  /// stretches them to it; the overlay stays at full size and sharp.
  void SetRenderScale(float scale);
  /// The scale frames are drawn at now: the set one, times what the automatic
  /// scale took off while frames ran long.
  float renderScale() const;
  /// Lowers the render scale in steps while frames run longer than a 60 Hz
  /// frame, and raises it again once they are quick. Off by default.
  void SetAutoRenderScale(bool on);
  /// Frames of the window's size go straight into the window, so a screenshot
  /// must be saved before the swap; with this on, every frame is kept in a
  /// target of its own and can be saved after the swap too (at a copy's cost).
  void KeepFrames(bool keep);
  /// Draws small frames off the screen through every shader and state, so
  /// the driver's first-use work is not paid by a level's first frame. Once
  /// per renderer; call it while little else happens (a loading screen).
  void WarmUp();
  /// The same a piece at a time (sixteen), one a frame between frames, so no
  /// frame of the loading screen stalls for all of it: true once all are done.
  bool WarmUpStep();
  /// Until WarmUp runs, draws every overlay shape with the one general shader
  /// (the same pixels), so a first frame with a cold shader cache has one
  /// overlay program to build instead of one per kind of shape. Off by default.
  void OneOverlayShaderUntilWarm(bool on);

  void BeginFrame(int widthPx, int heightPx, const Light& light, const Fog& fog, const Sky& sky);
  /// Queued for every view of this frame; many copies of one mesh are instanced.
  void DrawMesh(MeshId id, const Mat4& model, Color tint = {1, 1, 1, 1});
  /// Soft dark disc on flat ground under trains and props.
  void DrawBlobShadow(Vec3 groundPos, float radius);
  /// Draws everything queued since BeginFrame through this camera.
  void RenderView(const CameraView& view);

  // 2D overlay in pixels, bottom-left origin, drawn after the 3D views in call order.
  void DrawRect(Rect r, Color c, TextureId tex = 0, float fillAmount = 1, FillMethod method = FillMethod::Horizontal,
                float cornerRadius = 0);
  /// The same rect turned by `degrees` (counter-clockwise) about the pixel (pivotX, pivotY).
  void DrawRectRotated(Rect r, Color c, TextureId tex, float degrees, float pivotX, float pivotY,
                       float cornerRadius = 0);
  /// y is the baseline of the first line; '\n' starts a new line. Glyphs come
  /// from the atlas for `atlasPx` when that is larger (text shrunk for a while,
  /// as in a pop-in, keeps its own glyphs instead of making a size a frame).
  void DrawText(const std::string& utf8, float x, float y, float sizePx, Color c, TextAlign align = TextAlign::Left,
                float atlasPx = 0);
  float MeasureText(const std::string& utf8, float sizePx);
  /// Puts the glyphs of `utf8` at this size into the atlas now, between frames,
  /// so the frame that first draws them does not stop to rasterise them; with
  /// every digit and the kerning of its pairs when it holds a number (a
  /// counter's digits change in play).
  void PrepareText(std::string_view utf8, float sizePx);
  void EndFrame();

  /// Writes the last finished frame (valid until the next BeginFrame, and for
  /// a frame drawn straight into the window only until the swap).
  bool SaveScreenshot(const std::string& pngPath, std::string* err);
  FrameStats stats() const;  // of the last finished frame
  /// Vertex and index data the live meshes hold on the GPU, in bytes.
  size_t meshBytes() const;
  /// Pixels the live textures hold (pictures with their smaller levels, and the
  /// glyph atlases), in bytes.
  size_t textureBytes() const;
  /// Pixels of the render targets kept besides the window (the frame's own,
  /// when frames are kept or do not fit the window, and the smaller 3D view's
  /// while the render scale is under 1), colour and depth, in bytes.
  size_t targetBytes() const;
  /// Why the last CreateMesh/CreateTexture/... failed.
  const std::string& lastError() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// Path of a Debian TrueType UI font (DejaVu Sans Bold, else Book); empty and
/// *err when none is installed.
std::string FindUiFont(std::string* err);

}  // namespace ts::render
