#include "platform/render/scene/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/engine/SmallSort.h"
#include "platform/image/Picture.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/procedural/Art.h"
#include "platform/render/procedural/Surfaces.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/sprites/Sprites.h"
#include "platform/widgets/Widgets.h"

namespace ts {

namespace {
constexpr float kChunkSize = 100;
// Chunks whose centre is farther than this draw their far versions: by then a sleeper
// is about a pixel wide and a tree a few dozen pixels tall.
constexpr float kFarChunkDistance = 260;

// Small deterministic generator for scenery placement.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A staged scene's share of work a frame: the loading screen's frames stay short.
constexpr std::chrono::milliseconds kStagingBudget{6};
constexpr std::chrono::milliseconds kLaterBudget{4};
// What a swapped-in scene still has to make of its hidden objects, a frame.
constexpr std::chrono::milliseconds kLeftoverBudget{1};

// The power of two (64..512) a sprite is drawn at for `pixels` on screen; 0 for
// a downloaded picture, which goes up at its own size.
int SpriteSize(const std::string& name, float pixels) {
  if (Pictures::IsPictureName(name)) return 0;
  int size = 64;
  while (size < pixels && size < 512) size *= 2;
  return size;
}

// The slider's round handle, on its track's centre line.
float HandleSide(const Slider& s, const ScreenRect& r) {
  const bool vertical = s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
  return (vertical ? r.w : r.h) * 0.5f * 2.6f;
}
}  // namespace

SceneRenderer::SceneRenderer(render::Renderer& r) : r_(r) { World::Get().AddSystem(this); }

SceneRenderer::~SceneRenderer() { World::Get().RemoveSystem(this); }

render::MeshId SceneRenderer::Mesh(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second;
  // The CPU copy lives only until it is uploaded: a textured copy builds it again.
  render::MeshData d;
  if (!art::Build(name, d)) {
    LogWarning("render", "no mesh called \"" + name + "\"; drawing a marker");
    art::Build("marker_cube", d);
  }
  render::MeshId id = d.vertices.empty() ? 0 : r_.CreateMesh(d);
  meshes_[name] = id;
  return id;
}

render::TextureId SceneRenderer::Surface(const std::string& name) {
  auto it = surfaces_.find(name);
  if (it != surfaces_.end()) return it->second;
  std::vector<uint8_t> rgba;
  render::TextureId id = 0;
  if (art::BuildSurface(name, 128, rgba)) id = r_.CreateTexture(128, 128, rgba.data());
  else LogWarning("render", "no surface called \"" + name + "\"; drawing the plain colours");
  surfaces_[name] = id;
  return id;
}

render::MeshId SceneRenderer::TexturedMesh(const std::string& name, const std::string& texture, float repeat) {
  auto it = textured_.find(TexturedKey{name, texture, repeat});
  if (it != textured_.end()) return it->second;
  render::MeshId id = 0;
  const render::TextureId tex = Surface(texture);
  if (!tex || !(repeat > 0)) {
    if (tex) LogWarning("render", "texture repeat of \"" + name + "\" must be above 0; drawing it plain");
    id = Mesh(name);
  } else if (Mesh(name)) {
    render::MeshData d;
    if (!art::Build(name, d)) art::Build("marker_cube", d);
    id = r_.CreateMesh(d);
    if (id) r_.SetMeshTexture(id, tex, repeat);
  }
  textured_.emplace(TexturedEntry{name, texture, repeat}, id);
  return id;
}

render::TextureId SceneRenderer::Sprite(const std::string& name, float pixels) {
  if (name.empty()) return 0;
  // Downloaded pictures go up once at their own size.
  const int size = SpriteSize(name, pixels);
  if (size == 0) {
    auto it = sprites_.find(SpriteKey{name, 0});
    if (it != sprites_.end()) return it->second;
    const Picture* p = Pictures::Find(name);
    render::TextureId id = p ? r_.CreateTexture(p->width, p->height, p->rgba.data()) : 0;
    if (!p) LogWarning("render", "no picture called \"" + name + "\"");
    sprites_.emplace(SpriteEntry{name, 0}, id);
    return id;
  }
  auto it = sprites_.find(SpriteKey{name, size});
  if (it != sprites_.end()) return it->second;
  sprites::SpriteImage img;
  render::TextureId id = 0;
  if (sprites::Draw(name, size, img)) id = r_.CreateTexture(img.width, img.height, img.rgba.data());
  else if (std::none_of(sprites_.begin(), sprites_.end(), [&](const auto& e) { return e.first.name == name; }))
    LogWarning("render", "no sprite called \"" + name + "\"");
  sprites_.emplace(SpriteEntry{name, size}, id);
  return id;
}

void SceneRenderer::RebuildStatic() {
  railLines_.Clear();
  chunks_.clear();
  parts_.clear();
  // Parts per chunk cell.
  std::map<std::pair<int, int>, std::vector<Part>> cells;
  auto add = [&](const std::string& mesh, const Mat4& m) {
    const render::MeshId near = Mesh(mesh);
    if (!near) return;
    const std::string farName = art::FarVersion(mesh);
    const render::MeshId far = farName == mesh ? near : Mesh(farName);
    Vec3 p{m.m[12], m.m[13], m.m[14]};
    cells[{static_cast<int>(std::floor(p.x / kChunkSize)), static_cast<int>(std::floor(p.z / kChunkSize))}].push_back(
        {near, far ? far : near, m});
  };
  std::vector<RailCollider*> rails;
  std::vector<Scenery*> scenery;
  Color ground{0.36f, 0.55f, 0.27f};
  World::Get().ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()); mr && mr->isStatic && mr->texture.empty())
        add(mr->mesh, o.localToWorld() * Mat4::TRS({}, {}, {1, 1, 1}));
      if (auto* rc = dynamic_cast<RailCollider*>(c.get()); rc && rc->drawTrack) rails.push_back(rc);
      if (auto* sc = dynamic_cast<Scenery*>(c.get())) scenery.push_back(sc);
      if (auto* env = dynamic_cast<Environment*>(c.get())) ground = env->groundColor;
    }
  });
  // Track: ten-unit pieces laid along each drawn rail.
  const art::Dressing& dressing = art::GetDressing();
  std::vector<Vec3> samples;
  for (RailCollider* rc : rails) {
    float len = rc->Length();
    for (float s = 0; s < len; s += 10) {
      Vec3 p;
      Quat q;
      float mid = std::min(s + 5, len);
      if (!rc->PoseAt(mid, 0, p, q)) continue;
      Vec3 start;
      Quat dummy;
      rc->PoseAt(s, 0, start, dummy);
      float piece = std::min(10.0f, len - s);
      // The track piece runs along +z from its origin: start it at `start`, facing the middle.
      Quat face = Quat::LookRotation(p - start);
      if (!dressing.trackPiece.empty()) add(dressing.trackPiece, Mat4::TRS(start, face, {1, 1, piece / 10}));
      samples.push_back(p);
    }
  }
  // Scenery scattered beside the rails. A scene without its own Scenery gets
  // the default dressing along its first drawn rail, seeded by the scene name.
  std::unique_ptr<Scenery> fallback;
  if (scenery.empty() && !rails.empty()) {
    fallback = std::make_unique<Scenery>();
    fallback->rail = rails.front();
    uint64_t h = 1469598103934665603ull;
    for (char ch : World::Get().sceneName()) h = (h ^ static_cast<uint8_t>(ch)) * 1099511628211ull;
    fallback->seed = static_cast<int>(h & 0x7fffffff);
    scenery.push_back(fallback.get());
  }
  for (Scenery* sc : scenery) {
    if (!sc->rail) continue;
    Rng rng(static_cast<uint64_t>(sc->seed));
    float len = sc->rail->Length();
    for (float s = 0; s < len; s += sc->spacing) {
      for (int side = -1; side <= 1; side += 2) {
        int count = 1 + static_cast<int>(rng.Uniform() * 3);
        for (int k = 0; k < count; ++k) {
          float off = side * rng.Range(sc->clearance, sc->width);
          Vec3 p;
          Quat q;
          if (!sc->rail->PoseAt(s + rng.Range(0, sc->spacing), off, p, q)) continue;
          // Keep clear of every other drawn rail too.
          bool nearTrack = false;
          for (const Vec3& t : samples)
            if ((Vec3{t.x - p.x, 0, t.z - p.z}).LengthSq() < sc->clearance * sc->clearance) {
              nearTrack = true;
              break;
            }
          if (nearTrack) continue;
          bool tree = rng.Uniform() < sc->treeShare;
          const std::vector<std::string>& kinds = tree ? dressing.tall : dressing.low;
          const uint64_t pick = rng.Next();
          float sz = tree ? rng.Range(0.8f, 1.5f) : rng.Range(0.6f, 1.8f);
          if (kinds.empty()) continue;
          add(kinds[pick % kinds.size()],
              Mat4::TRS({p.x, p.y - 0.35f, p.z}, Quat::Euler(0, rng.Range(0, 360), 0), {sz, sz, sz}));
        }
      }
    }
    if (sc->hills && !samples.empty()) {
      // Rolling tiles beyond the scatter band, and flat grass under it.
      float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
      for (const Vec3& t : samples) {
        minX = std::min(minX, t.x);
        maxX = std::max(maxX, t.x);
        minZ = std::min(minZ, t.z);
        maxZ = std::max(maxZ, t.z);
      }
      float margin = sc->width + 300;
      for (float x = std::floor((minX - margin) / 100) * 100; x <= maxX + margin; x += 100)
        for (float z = std::floor((minZ - margin) / 100) * 100; z <= maxZ + margin; z += 100) {
          float best = 1e18f, y = 0;
          for (const Vec3& t : samples) {
            float d = (t.x - x - 50) * (t.x - x - 50) + (t.z - z - 50) * (t.z - z - 50);
            if (d < best) {
              best = d;
              y = t.y;
            }
          }
          float dist = std::sqrt(best);
          if (dist > sc->width + 450) continue;
          bool far = dist > sc->width + 80;
          const std::string& own = far ? sc->groundFar : sc->groundNear;
          const std::string& tile = !own.empty() ? own : far ? dressing.groundFar : dressing.groundNear;
          if (!tile.empty()) add(tile, Mat4::TRS({x, y - 0.45f, z}, {}, {1, 1, 1}));
        }
    }
  }
  (void)ground;
  for (auto& [cell, parts] : cells) {
    Chunk c;
    c.first = static_cast<uint32_t>(parts_.size());
    c.count = static_cast<uint32_t>(parts.size());
    parts_.insert(parts_.end(), parts.begin(), parts.end());
    c.center = {(cell.first + 0.5f) * kChunkSize, 0, (cell.second + 0.5f) * kChunkSize};
    c.radius = kChunkSize * 0.75f + 60;
    chunks_.push_back(c);
  }
}

void SceneRenderer::PlanStaging(const std::vector<const GameObject*>& roots) {
  using Kind = StageItem::Kind;
  stage_.clear();
  later_.clear();
  stageNext_ = laterNext_ = 0;
  std::vector<StageItem>* into = &stage_;
  // Hidden objects are made too: a lamp, a sign, a cab, a pop-up or a spawned
  // template shows in play without warning, and making it then is a hitch.
  // Only what a component says stays hidden for the whole run is left out.
  std::vector<const GameObject*> never;
  auto ask = [&](auto& self, const GameObject& o) -> void {
    for (auto& c : o.components()) c->NeverShown(never);
    for (auto& ch : o.children()) self(self, *ch);
  };
  for (const GameObject* r : roots) ask(ask, *r);
  std::sort(never.begin(), never.end());
  std::set<std::string> meshes;
  std::set<std::pair<std::string, int>> sprites;
  std::map<float, std::string> glyphs, laterGlyphs;  // characters by size in pixels, one text a line
  auto mesh = [&](const std::string& name, bool withFar) {
    if (name.empty()) return;
    if (!meshes_.count(name) && meshes.insert(name).second) into->push_back({Kind::Mesh, name, {}, 0});
    if (withFar) {
      const std::string far = art::FarVersion(name);
      if (far != name && !meshes_.count(far) && meshes.insert(far).second) into->push_back({Kind::Mesh, far, {}, 0});
    }
  };
  auto sprite = [&](const std::string& name, float pixels) {
    if (name.empty()) return;
    const int size = SpriteSize(name, pixels);
    if (!sprites_.count(SpriteKey{name, size}) && sprites.insert({name, size}).second)
      into->push_back({Kind::Sprite, name, {}, pixels});
  };
  // Hidden ones are made as well, see-through or not: they may fade in.
  auto widget = [&](const Widget& w, bool hidden) {
    const ScreenRect r = w.ScreenRectPx();
    if ((!hidden && w.EffectiveAlpha() <= 0.001f) || r.w <= 0 || r.h <= 0) return;
    if (auto* img = dynamic_cast<const Image*>(&w)) {
      sprite(img->sprite, std::max(r.w, r.h));
    } else if (auto* t = dynamic_cast<const Text*>(&w)) {
      if (t->text.empty()) return;
      const Canvas* cv = t->canvas();
      const Text::Layout& laid = t->Laid();
      // Counters are set when the scene starts: their digits are made too.
      std::string& chars = (hidden ? laterGlyphs : glyphs)[laid.fontSize * (cv ? cv->ScaleFactor() : 1)];
      if (chars.empty()) chars = "0123456789";
      chars += '\n';
      chars += laid.lines;
    } else if (auto* sl = dynamic_cast<const Slider*>(&w)) {
      sprite("circle", HandleSide(*sl, r));
    }
  };
  bool dressed = false;  // a drawn rail or scenery: the scene renderer lays the dressing
  // First what shows from the start, in the order it always was made (meshes
  // made in another order draw coplanar faces the other way round); then what
  // is hidden or switched off, a body hidden while the cab shows included.
  auto walk = [&](auto& self, const GameObject& o, bool hidden) -> void {
    if (hidden ? std::binary_search(never.begin(), never.end(), &o) : !o.activeSelf()) return;
    for (auto& c : o.components()) {
      if (!hidden && !c->enabled()) continue;
      if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
        if (mr->texture.empty()) mesh(mr->mesh, mr->isStatic);
        else if (!textured_.count(TexturedKey{mr->mesh, mr->texture, mr->textureRepeat}))
          into->push_back({Kind::TexturedMesh, mr->mesh, mr->texture, mr->textureRepeat});
      } else if (auto* rc = dynamic_cast<const RailCollider*>(c.get())) {
        dressed = dressed || rc->drawTrack;
      } else if (auto* sc = dynamic_cast<const Scenery*>(c.get())) {
        dressed = true;
        mesh(sc->groundNear, true);
        mesh(sc->groundFar, true);
      } else if (auto* w = dynamic_cast<const Widget*>(c.get())) {
        widget(*w, hidden);
      }
    }
    for (auto& ch : o.children()) self(self, *ch, hidden);
  };
  for (const GameObject* r : roots) walk(walk, *r, false);
  if (dressed) {
    const art::Dressing& d = art::GetDressing();
    mesh(d.trackPiece, true);
    for (const std::string& m : d.tall) mesh(m, true);
    for (const std::string& m : d.low) mesh(m, true);
    mesh(d.groundNear, true);
    mesh(d.groundFar, true);
  }
  for (auto& [size, chars] : glyphs) stage_.push_back({Kind::Glyphs, std::move(chars), {}, size});
  into = &later_;
  for (const GameObject* r : roots) walk(walk, *r, true);
  for (auto& [size, chars] : laterGlyphs) later_.push_back({Kind::Glyphs, std::move(chars), {}, size});
}

void SceneRenderer::MakeStaged(const StageItem& it) {
  using Kind = StageItem::Kind;
  switch (it.kind) {
    case Kind::Mesh: Mesh(it.name); break;
    case Kind::TexturedMesh: TexturedMesh(it.name, it.texture, it.value); break;
    case Kind::Sprite: Sprite(it.name, it.value); break;
    case Kind::Glyphs: r_.PrepareText(it.name, it.value); break;
  }
}

bool SceneRenderer::ReadyForStagedScene(const GameObject& staged) {
  const uint64_t serial = World::Get().stagedSerial();
  if (stagedFor_ != serial) {
    stagedFor_ = serial;
    readyFor_ = 0;
    std::vector<const GameObject*> roots;
    for (auto& ch : staged.children()) roots.push_back(ch.get());
    PlanStaging(roots);
  }
  // What may show later never holds the swap back (the loading screen stays
  // up as long as it did): it has a share of its own beside what shows first,
  // and what is left of it is made in the scene's first frames.
  if (stageNext_ >= stage_.size()) {
    readyFor_ = serial;
    return true;
  }
  MakeSome(stage_, stageNext_, kStagingBudget);
  MakeSome(later_, laterNext_, kLaterBudget);
  return false;
}

void SceneRenderer::MakeSome(const std::vector<StageItem>& items, size_t& next, std::chrono::milliseconds budget) {
  if (stageCount_ > 0) {
    for (int k = 0; k < stageCount_ && next < items.size(); ++k) MakeStaged(items[next++]);
    return;
  }
  if (next >= items.size()) return;
  // At least one a frame, however slow, so a plan always ends.
  const auto until = std::chrono::steady_clock::now() + budget;
  do MakeStaged(items[next++]);
  while (next < items.size() && std::chrono::steady_clock::now() < until);
}

void SceneRenderer::SceneSwapped() {
  const bool prepared = readyFor_ != 0 && readyFor_ == stagedFor_;
  readyFor_ = 0;
  leftover_.clear();
  leftoverNext_ = 0;
  if (prepared) {
    leftover_.assign(later_.begin() + static_cast<std::ptrdiff_t>(std::min(laterNext_, later_.size())), later_.end());
    return;
  }
  // A direct load had no wait to make things in: what its hidden objects draw is
  // made right after its first frame (which makes what shows, in its own order)
  // rather than in the middle of play.
  prepareAfterDraw_ = true;
}

namespace {
bool CoversScreen(const Camera& cam) {
  return !cam.clearDepthOnly && cam.viewportMin.x <= 0 && cam.viewportMin.y <= 0 && cam.viewportMax.x >= 1 &&
         cam.viewportMax.y >= 1;
}
}  // namespace

void SceneRenderer::Draw(int w, int h) {
  World& world = World::Get();
  if (builtFor_ != world.sceneSerial()) {
    builtFor_ = world.sceneSerial();
    stage_ = {};  // a staged scene has been swapped in; one still waiting is planned again
    later_ = {};
    stageNext_ = laterNext_ = 0;
    stagedFor_ = 0;
    RebuildStatic();
  }
  render::Light light;
  render::Fog fog;
  render::Sky sky;
  cameras_.clear();
  dynamic_.clear();
  lines_.clear();
  world.ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()); mr && (!mr->isStatic || !mr->texture.empty()))
        dynamic_.push_back(mr);
      else if (auto* line = dynamic_cast<RailLineRenderer*>(c.get())) lines_.push_back(line);
      else if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.push_back(cam);
      else if (auto* env = dynamic_cast<Environment*>(c.get())) {
        sky.top = env->skyTop;
        sky.horizon = env->skyHorizon;
        fog.color = env->fogColor;
        fog.start = env->fogStart;
        fog.end = env->fogEnd;
        light.direction = env->lightDirection;
        light.color = env->lightColor;
        light.ambient = env->ambient;
      }
    }
  });
  SmallStableSort(cameras_.begin(), cameras_.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
  // From the second frame on, the quiet start of the loading screen (the first
  // one is on the screen by then), a piece of the shader warm-up a frame: the
  // level's first frame no longer pays for it.
  if (framesDrawn_ < 2) ++framesDrawn_;
  if (framesDrawn_ == 2) r_.WarmUpStep();
  r_.BeginFrame(w, h, light, fog, sky);
  if (!cameras_.empty()) {
    // A camera whose whole viewport a later clearing full-screen camera paints
    // over would be drawn for nothing (the special-effect camera hides the rig's).
    size_t firstShown = 0;
    for (size_t i = cameras_.size(); i-- > 1;)
      if (CoversScreen(*cameras_[i])) {
        firstShown = i;
        break;
      }
    Vec3 eye = cameras_[firstShown]->owner()->position();
    // Past the fog's end everything is fog colour: nothing there is worth drawing.
    float reach = std::min(cameras_[firstShown]->farClip, fog.end);
    for (const Chunk& c : chunks_) {
      Vec3 d = c.center - eye;
      d.y = 0;
      const float dist = d.Length();
      if (dist - c.radius > reach) continue;
      const bool useFar = dist > kFarChunkDistance;
      for (uint32_t i = c.first; i < c.first + c.count; ++i)
        r_.DrawMesh(useFar ? parts_[i].far : parts_[i].near, parts_[i].model);
    }
    for (RailLineRenderer* line : lines_)
      if (render::MeshId id = railLines_.MeshFor(*line)) r_.DrawMesh(id, Mat4::Identity());
    for (MeshRenderer* mr : dynamic_) {
      render::MeshId id = mr->texture.empty() ? Mesh(mr->mesh) : TexturedMesh(mr->mesh, mr->texture, mr->textureRepeat);
      if (!id) continue;
      const GameObject& o = mr->gameObject();
      r_.DrawMesh(id, o.localToWorld(), mr->color);
      if (mr->castShadow) {
        Vec3 p = o.position();
        r_.DrawBlobShadow({p.x, p.y + 0.05f, p.z}, mr->shadowRadius);
      }
    }
    bool first = true;
    for (size_t ci = firstShown; ci < cameras_.size(); ++ci) {
      Camera* cam = cameras_[ci];
      render::CameraView v;
      v.position = cam->owner()->position();
      v.rotation = cam->owner()->rotation();
      v.fovY = cam->fieldOfView;
      v.nearZ = cam->nearClip;
      v.farZ = std::min(cam->farClip, fog.end);
      v.vx = cam->viewportMin.x;
      v.vy = cam->viewportMin.y;
      v.vw = cam->viewportMax.x - cam->viewportMin.x;
      v.vh = cam->viewportMax.y - cam->viewportMin.y;
      v.clear = first || !cam->clearDepthOnly;
      r_.RenderView(v);
      // An inset (the rear-view mirror) gets a frame so it reads as a screen of its own.
      if (!first && (v.vw < 0.999f || v.vh < 0.999f)) {
        const float x0 = v.vx * static_cast<float>(w), y0 = v.vy * static_cast<float>(h);
        const float x1 = (v.vx + v.vw) * static_cast<float>(w), y1 = (v.vy + v.vh) * static_cast<float>(h);
        const float t = std::max(2.0f, static_cast<float>(h) / 240.0f);
        const Color frame{0.09f, 0.12f, 0.2f, 0.9f};
        r_.DrawRect({x0 - t, y0 - t, x1 - x0 + 2 * t, t}, frame);
        r_.DrawRect({x0 - t, y1, x1 - x0 + 2 * t, t}, frame);
        r_.DrawRect({x0 - t, y0, t, y1 - y0}, frame);
        r_.DrawRect({x1, y0, t, y1 - y0}, frame);
      }
      first = false;
    }
  }
  DrawWidgets();
  r_.EndFrame();
  if (leftoverNext_ < leftover_.size()) {
    // A share a frame, between frames (glyphs cannot go in mid-frame).
    MakeSome(leftover_, leftoverNext_, kLeftoverBudget);
    if (leftoverNext_ >= leftover_.size()) leftover_ = {};
  }
  if (prepareAfterDraw_) {
    prepareAfterDraw_ = false;
    std::vector<const GameObject*> roots;
    for (auto& r : world.roots()) roots.push_back(r.get());
    PlanStaging(roots);
    for (const StageItem& it : stage_) MakeStaged(it);
    for (const StageItem& it : later_) MakeStaged(it);
    stage_ = {};
    later_ = {};
    stageNext_ = laterNext_ = 0;
  }
}

void SceneRenderer::DrawWidgets() {
  UiSystem::Get().CollectDrawOrder(widgets_);
  for (Widget* w : widgets_) {
    Canvas* cv = w->canvas();
    DrawWidget(*w, cv ? cv->ScaleFactor() : 1);
  }
}

void SceneRenderer::DrawWidget(Widget& w, float k) {
  ScreenRect sr = w.ScreenRectPx();
  render::Rect r{sr.x, sr.y, sr.w, sr.h};
  float alpha = w.EffectiveAlpha();
  if (alpha <= 0.001f || sr.w <= 0 || sr.h <= 0) return;
  const GameObject& o = w.gameObject();
  if (auto* img = dynamic_cast<Image*>(&w)) {
    Color c = img->color;
    c.a *= alpha;
    if (auto* b = o.GetComponent<Button>(); b && b->pressed()) c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    if (auto* b = o.GetComponent<Button>(); b && !b->interactable) c.a *= 0.5f;
    render::FillMethod fm = img->fillMethod == FillMethod::Vertical    ? render::FillMethod::Vertical
                            : img->fillMethod == FillMethod::Radial360 ? render::FillMethod::Radial360
                                                                       : render::FillMethod::Horizontal;
    float turn = o.localEulerAngles().z;
    if (std::fabs(DeltaAngle(0, turn)) > 0.01f) {
      // Needles and spinners: turned about the widget's pivot.
      r_.DrawRectRotated(r, c, Sprite(img->sprite, std::max(r.w, r.h)), turn, r.x + r.w * w.pivot.x,
                         r.y + r.h * w.pivot.y, img->cornerRadius * k);
    } else {
      r_.DrawRect(r, c, Sprite(img->sprite, std::max(r.w, r.h)), img->fillAmount, fm, img->cornerRadius * k);
    }
  } else if (auto* t = dynamic_cast<Text*>(&w)) {
    if (t->text.empty()) return;
    const Text::Layout& laid = t->Laid();
    float size = laid.fontSize * k;
    float x = t->alignment == TextAnchor::Left ? r.x : t->alignment == TextAnchor::Right ? r.x + r.w : r.x + r.w * 0.5f;
    render::TextAlign al = t->alignment == TextAnchor::Left    ? render::TextAlign::Left
                           : t->alignment == TextAnchor::Right ? render::TextAlign::Right
                                                               : render::TextAlign::Center;
    // Centre the first line's cap height in the box.
    int lines = laid.lineCount;
    float y = r.y + r.h * 0.5f + (lines - 1) * size * 0.6f - size * 0.36f;
    Color c = t->color;
    c.a *= alpha;
    // Shrunk by its own scale (popping in): drawn from the glyphs of its full size.
    const float scaleY = o.localScale.y;
    const float atlas = scaleY > 0 && scaleY < 1 ? size / scaleY : 0;
    if (t->shadow) r_.DrawText(laid.lines, x + size * 0.06f, y - size * 0.06f, size, {0, 0, 0, 0.45f * c.a}, al, atlas);
    r_.DrawText(laid.lines, x, y, size, c, al, atlas);
  } else if (auto* s = dynamic_cast<Slider*>(&w)) {
    const bool vertical = s->direction == SliderDirection::BottomToTop || s->direction == SliderDirection::TopToBottom;
    const float radius = (vertical ? r.w : r.h) * 0.5f;
    Color track = s->trackColor, fill = s->fillColor, handle = s->handleColor;
    track.a *= alpha;
    fill.a *= alpha;
    handle.a *= alpha;
    r_.DrawRect(r, track, 0, 1, render::FillMethod::Horizontal, radius);
    float v = Clamp01(s->value);
    render::Rect f = r;
    Vec2 hp;
    switch (s->direction) {
      case SliderDirection::LeftToRight:
        f.w = r.w * v;
        hp = {r.x + f.w, r.y + r.h * 0.5f};
        break;
      case SliderDirection::RightToLeft:
        f.w = r.w * v;
        f.x = r.x + r.w - f.w;
        hp = {f.x, r.y + r.h * 0.5f};
        break;
      case SliderDirection::BottomToTop:
        f.h = r.h * v;
        hp = {r.x + r.w * 0.5f, r.y + f.h};
        break;
      case SliderDirection::TopToBottom:
        f.h = r.h * v;
        f.y = r.y + r.h - f.h;
        hp = {r.x + r.w * 0.5f, f.y};
        break;
    }
    if (v > 0.001f) r_.DrawRect(f, fill, 0, 1, render::FillMethod::Horizontal, radius);
    const float hs = HandleSide(*s, sr);
    r_.DrawRect({hp.x - hs * 0.5f, hp.y - hs * 0.5f, hs, hs}, handle, Sprite("circle", hs));
  }
  (void)Mul;
}

}  // namespace ts
