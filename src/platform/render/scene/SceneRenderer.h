// Draws the world through the renderer: meshes of MeshRenderer objects, the
// rails, scattered scenery and ground (laid out into chunks once per scene, each
// piece a copy of a mesh shared by every scene), every active camera by depth,
// then the widgets in draw order. While a scene loaded asynchronously waits to
// be swapped in, it makes that scene's meshes, pictures and glyphs a share a
// frame, so the frame that first shows the scene draws like any other.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/scene/RailLine.h"

namespace ts {

class Widget;
class Camera;
class MeshRenderer;

class SceneRenderer final : public EngineSystem {
 public:
  explicit SceneRenderer(render::Renderer& r);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  /// One frame of the whole screen (w x h pixels). The caller swaps.
  void Draw(int widthPx, int heightPx);
  /// Makes a fixed number of staged things a frame instead of what fits in a
  /// few milliseconds (0, the default: by time). A headless run counts, so the
  /// frame a staged scene swaps in is the same on a fast machine and a slow one.
  void SetStagingCount(int itemsPerFrame) { stageCount_ = itemsPerFrame > 0 ? itemsPerFrame : 0; }
  render::FrameStats stats() const { return r_.stats(); }
  render::Renderer& renderer() { return r_; }
  /// Static chunks of the current scene (for tests and figures).
  size_t staticChunkCount() const { return chunks_.size(); }
  /// Whether the current scene still has hidden objects' things to make (the
  /// share its first frames carry).
  bool Preparing() const { return leftoverNext_ < leftover_.size() || prepareAfterDraw_; }
  /// Whether the mesh `name` has been made (for tests and figures).
  bool MeshMade(const std::string& name) const { return meshes_.count(name) != 0; }
  /// Makes a share of the staged scene's meshes, pictures and glyphs (a few
  /// milliseconds' worth); true once there is nothing left to make.
  bool ReadyForStagedScene(const GameObject& staged) override;
  /// After a direct load, has what the scene's hidden objects will draw made
  /// after its first frame.
  void SceneSwapped() override;

 private:
  // A piece of standing scenery: one copy of a shared mesh. Copies of one mesh
  // are drawn together, so the scene costs no geometry of its own.
  struct Part {
    render::MeshId near = 0, far = 0;  ///< far: its cheaper version (or the same mesh)
    Mat4 model;
  };
  struct Chunk {
    uint32_t first = 0, count = 0;  ///< its parts in parts_
    Vec3 center;
    float radius = 0;
  };
  // A mesh wearing a surface picture is its own GPU mesh, one per (mesh, picture, repeat).
  struct TexturedKey {
    std::string_view mesh, texture;
    float repeat;
  };
  struct TexturedLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.mesh, a.texture, a.repeat) < std::tie(b.mesh, b.texture, b.repeat);
    }
  };
  struct TexturedEntry {
    std::string mesh, texture;
    float repeat;
  };
  render::MeshId Mesh(const std::string& name);
  render::MeshId TexturedMesh(const std::string& name, const std::string& texture, float repeat);
  render::TextureId Surface(const std::string& name);
  /// The sprite drawn at the power of two (64..512) at or above `pixels`, so a big
  /// dial is as crisp as a small icon.
  render::TextureId Sprite(const std::string& name, float pixels);
  struct SpriteKey {
    std::string_view name;
    int size;
  };
  struct SpriteEntry {
    std::string name;
    int size;
  };
  struct SpriteLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.name, a.size) < std::tie(b.name, b.size);
    }
  };
  void RebuildStatic();
  // One thing a staged scene will draw that is not made yet.
  struct StageItem {
    enum class Kind { Mesh, TexturedMesh, Sprite, Glyphs } kind;
    std::string name, texture;  ///< Glyphs: the characters
    float value = 0;            ///< TexturedMesh: repeat; Sprite: pixels; Glyphs: size in pixels
  };
  // What the trees under `roots` can draw and is not made yet: what shows from
  // the start into stage_, what is hidden into later_ (except what a component
  // says it never shows).
  void PlanStaging(const std::vector<const GameObject*>& roots);
  void MakeStaged(const StageItem& it);
  void MakeSome(const std::vector<StageItem>& items, size_t& next, std::chrono::milliseconds budget);
  void DrawWidgets();
  void DrawWidget(Widget& w, float canvasScale);

  render::Renderer& r_;
  uint64_t builtFor_ = ~0ull;
  int framesDrawn_ = 0;
  std::vector<Chunk> chunks_;
  std::vector<Part> parts_;
  // Built and uploaded once for the run, whatever scene asks: levels share them.
  std::unordered_map<std::string, render::MeshId> meshes_;
  std::map<SpriteEntry, render::TextureId, SpriteLess> sprites_;
  std::unordered_map<std::string, render::TextureId> surfaces_;
  std::map<TexturedEntry, render::MeshId, TexturedLess> textured_;
  std::vector<Widget*> widgets_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> dynamic_;
  std::vector<RailLineRenderer*> lines_;
  RailLineMeshes railLines_{r_};
  uint64_t stagedFor_ = 0;  // World::stagedSerial() the plan is for
  int stageCount_ = 0;      // things made a frame; 0: as many as the time budget allows
  uint64_t readyFor_ = 0;   // the staged scene whose plan is all made
  bool prepareAfterDraw_ = false;  // a direct load's hidden objects: after its first frame
  std::vector<StageItem> stage_, later_;  // what shows from the start; what is hidden
  size_t stageNext_ = 0, laterNext_ = 0;
  std::vector<StageItem> leftover_;  // of later_, what the swap came before
  size_t leftoverNext_ = 0;
  std::string scratch_;
};

}  // namespace ts
