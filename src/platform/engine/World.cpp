#include "platform/engine/World.h"

#include "platform/engine/HeapTrim.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace ts {

namespace {
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxStepsPerFrame = 16;
}  // namespace

World& World::Get() {
  static World* w = new World();  // never destroyed: statics may outlive main's scope
  return *w;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(name);
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    raw->RefreshActive(parent->activeInHierarchy_);
  } else {
    AddRoot(std::move(obj));
  }
  return raw;
}

GameObject* World::AddRoot(std::unique_ptr<GameObject> root) {
  GameObject* raw = root.get();
  raw->parent_ = nullptr;
  raw->inWorld_ = true;
  roots_.push_back(std::move(root));
  raw->RefreshActive(true);
  return raw;
}

std::unique_ptr<GameObject> World::DetachRoot(GameObject* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == root) {
      auto p = std::move(*it);
      roots_.erase(it);
      p->inWorld_ = false;
      return p;
    }
  }
  return nullptr;
}

namespace {
// Maps references inside the copied tree to the copy; others stay as they are.
class CloneCodec : public RefCodec {
 public:
  std::unordered_map<const Handled*, Handled*> map;
  json EncodeObject(const GameObject* o) override { return Encode(o); }
  json EncodeComponent(const Component* c) override { return Encode(c); }
  GameObject* DecodeObject(const json& v, std::string&) override { return static_cast<GameObject*>(Decode(v)); }
  Component* DecodeComponent(const json& v, const ClassInfo&, std::string&) override {
    return static_cast<Component*>(Decode(v));
  }

 private:
  static json Encode(const Handled* h) {
    if (!h) return nullptr;
    return json::array({h->handle().index, h->handle().generation});
  }
  Handled* Decode(const json& v) {
    if (!v.is_array()) return nullptr;
    Handled* t = HandleTable::Resolve({v[0].get<uint32_t>(), v[1].get<uint32_t>()});
    if (!t) return nullptr;
    auto it = map.find(t);
    return it == map.end() ? t : it->second;
  }
};

std::unique_ptr<GameObject> CloneStructure(const GameObject& src, CloneCodec& codec,
                                           std::vector<std::pair<const Component*, Component*>>& comps) {
  auto dst = std::make_unique<GameObject>(src.name);
  dst->tag = src.tag;
  dst->localPosition = src.localPosition;
  dst->localRotation = src.localRotation;
  dst->localScale = src.localScale;
  codec.map[&src] = dst.get();
  // Not in the world yet: SetActive only records the flag.
  dst->SetActive(src.activeSelf());
  for (auto& c : src.components()) {
    if (c->classInfo().create == nullptr) continue;
    auto copy = c->classInfo().create();
    copy->SetEnabled(c->enabled());
    codec.map[c.get()] = copy.get();
    comps.push_back({c.get(), copy.get()});
    dst->AddComponentRaw(std::move(copy));
  }
  for (auto& ch : src.children()) {
    auto cc = CloneStructure(*ch, codec, comps);
    dst->AdoptChild(std::move(cc));
  }
  return dst;
}
}  // namespace

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  CloneCodec codec;
  std::vector<std::pair<const Component*, Component*>> comps;
  auto root = CloneStructure(original, codec, comps);
  for (auto& [from, to] : comps) {
    for (const FieldInfo* f : from->classInfo().AllFields()) {
      std::string err;
      if (!f->set(to, f->Read(from, codec), codec, err))
        LogError("engine", "copying " + from->classInfo().name + "." + f->name + ": " + err);
    }
  }
  GameObject* raw = root.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
    raw->RefreshActive(parent->activeInHierarchy_);
  } else {
    AddRoot(std::move(root));
  }
  return raw;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* o = Instantiate(original, parent);
  o->SetPosition(position);
  o->SetRotation(rotation);
  return o;
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  destroyQueue_.push_back(obj);
}

void World::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds <= 0) return Destroy(obj);
  delayedDestroy_.push_back({obj, Time::time + delaySeconds});
}

void World::Destroy(Component* comp) {
  if (!comp || comp->dead_) return;
  destroyComponentQueue_.push_back(comp);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* r = obj;
  while (r->parent_) r = r->parent_;
  r->persistent_ = true;
}

GameObject* World::Find(const std::string& name) const {
  if (!name.empty() && name[0] == '/') {
    GameObject* o = FindByPath(name);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  size_t slash = name.find('/');
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    if (slash == std::string::npos) {
      if (o.name == name) found = &o;
    } else if (o.name == name.substr(0, slash)) {
      GameObject* c = o.FindChild(name.substr(slash + 1));
      if (c && c->activeInHierarchy()) found = c;
    }
  });
  return found;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.tag == tag) found = &o;
  });
  return found;
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag == tag) out.push_back(&o);
  });
  return out;
}

GameObject* World::FindByPath(const std::string& path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  size_t slash = path.find('/', 1);
  std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  for (auto& r : roots_) {
    if (r->name != root || r->pendingDestroy_) continue;
    if (slash == std::string::npos) return r.get();
    if (GameObject* c = r->FindChild(path.substr(slash + 1))) return c;
  }
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::ComponentAwake(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  c->liveIndex_ = live_.size();
  live_.push_back(c);
  Guard(c, "Awake", [&] { c->Awake(); });
}

void World::ComponentEnabled(Component* c, bool on) {
  if (on) {
    c->enableCalled_ = true;
    Guard(c, "OnEnable", [&] { c->OnEnable(); });
  } else {
    c->enableCalled_ = false;
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
    // Sequences end with the object's deactivation.
    if (!c->object_->activeInHierarchy()) StopSequencesOf(c);
  }
}

void World::ReportNullReference(Component* c, const char* what, const char* msg) {
  ++nullRefs_;
  std::string where = c ? c->classInfo().name + "." + what + " on " + (c->owner() ? c->owner()->Path() : "?") : what;
  LogError("engine", "NullReference in " + where + ": " + msg);
}

void World::ReportException(Component* c, const char* what, const char* msg) {
  ++nullRefs_;  // counted with empty references: either way the callback did not finish
  std::string where = c ? c->classInfo().name + "." + what + " on " + (c->owner() ? c->owner()->Path() : "?") : what;
  LogError("engine", "error in " + where + ": " + Excerpt(msg, 300));
}

template <class F>
void World::ForEachLive(F&& fn) {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && !c->dead_ && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) fn(c);
  }
}

void World::AddSystem(EngineSystem* sys) {
  if (std::find(systems_.begin(), systems_.end(), sys) != systems_.end()) return;
  systems_.push_back(sys);
  std::stable_sort(systems_.begin(), systems_.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
}

void World::RemoveSystem(EngineSystem* sys) { systems_.erase(std::remove(systems_.begin(), systems_.end(), sys), systems_.end()); }

void World::Step(float realDt) {
  for (auto* s : systems_) s->FrameInput(realDt);
  Time::unscaledDeltaTime = realDt;
  Time::realtimeSinceStartup += realDt;
  float dt = realDt * Time::timeScale;
  Time::deltaTime = dt;
  Time::time += dt;
  Time::smoothDeltaTime = Time::frameCount == 0 ? dt : Time::smoothDeltaTime * 0.8f + dt * 0.2f;
  ++Time::frameCount;

  auto startPass = [&] {
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c && !c->dead_ && !c->started_ && c->enabled_ && c->object_->activeInHierarchy_) {
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
      }
    }
  };

  startPass();
  fixedAccumulator_ += dt;
  int steps = 0;
  while (fixedAccumulator_ >= Time::fixedDeltaTime - kTimeEpsilon && steps < kMaxStepsPerFrame) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedStep = true;
    ForEachLive([&](Component* c) { Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
    for (auto* s : systems_) s->PhysicsStep(Time::fixedDeltaTime);
    Time::inFixedStep = false;
    ++Time::fixedStepCount;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0;  // a long stall: drop the backlog

  for (auto* s : systems_) s->PreUpdate();
  startPass();
  ForEachLive([&](Component* c) { Guard(c, "Update", [&] { c->Update(); }); });
  RunInvokes();
  RunSequences();
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (!delayedDestroy_[i].obj) {
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else if (delayedDestroy_[i].due <= Time::time + kTimeEpsilon) {
      Destroy(delayedDestroy_[i].obj.get());
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (auto* s : systems_) s->PostUpdate();
  ForEachLive([&](Component* c) { Guard(c, "LateUpdate", [&] { c->LateUpdate(); }); });
  for (auto* s : systems_) s->EndFrame();
  FlushDestroyed();
  ApplyPendingLoad();
}

// ---------------------------------------------------------------- destruction

void World::DestroyNow(GameObject* obj) {
  // Callbacks first, for the whole tree, while everything is still alive.
  std::function<void(GameObject&)> callbacks = [&](GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (c->dead_) continue;
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
      }
      c->dead_ = true;
      if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (size_t i = 0; i < o.children_.size(); ++i) callbacks(*o.children_[i]);
  };
  obj->pendingDestroy_ = true;
  callbacks(*obj);
  std::function<void(GameObject&)> unlink = [&](GameObject& o) {
    for (auto* s : systems_) s->ObjectDestroyed(o);
    for (auto& c : o.components_) {
      StopSequencesOf(c.get());
      if (c->awoken_ && c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c.get()) {
        live_[c->liveIndex_] = nullptr;
        liveDirty_ = true;
      }
    }
    for (auto& ch : o.children_) unlink(*ch);
  };
  unlink(*obj);
  std::unique_ptr<GameObject> owned;
  if (GameObject* p = obj->parent_) {
    for (auto it = p->children_.begin(); it != p->children_.end(); ++it)
      if (it->get() == obj) { owned = std::move(*it); p->children_.erase(it); break; }
  } else {
    owned = DetachRoot(obj);
  }
  // `owned` frees the tree here; every handle to it reads empty from now on.
}

void World::FlushDestroyed() {
  // Destroy callbacks may queue more: loop until quiet.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponentQueue_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c || c->dead_) continue;
      GameObject* o = c->object_;
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
      }
      c->dead_ = true;
      if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
      StopSequencesOf(c);
      if (c->awoken_ && c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
        live_[c->liveIndex_] = nullptr;
        liveDirty_ = true;
      }
      for (auto it = o->components_.begin(); it != o->components_.end(); ++it)
        if (it->get() == c) { o->components_.erase(it); break; }
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(o);
  }
  if (liveDirty_) {
    size_t j = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
      if (!live_[i]) continue;
      live_[i]->liveIndex_ = j;
      live_[j++] = live_[i];
    }
    live_.resize(j);
    liveDirty_ = false;
  }
  for (size_t i = 0; i < invokes_.size();)
    if (!invokes_[i].target) invokes_.erase(invokes_.begin() + static_cast<long>(i));
    else ++i;
}

// ---------------------------------------------------------------- delays

void World::ScheduleInvoke(Component* c, const std::string& method, double delay, double period) {
  const MethodInfo* m = c->classInfo().FindMethod(method);
  if (!m || !m->paramTypes.empty()) {
    LogError("engine", c->classInfo().name + " has no operation '" + method + "' without arguments to call later");
    return;
  }
  invokes_.push_back({c, m, Time::time + std::max(0.0, delay), period, nextInvoke_++});
}

void World::CancelInvokes(Component* c, const std::string* method) {
  for (auto& e : invokes_)
    if (e.target.get() == c && (!method || e.method->name == *method)) e.target.reset();
}

bool World::HasInvoke(const Component* c, const std::string& method) const {
  for (auto& e : invokes_)
    if (e.target.get() == c && e.method->name == method) return true;
  return false;
}

void World::RunInvokes() {
  // Due calls run in due-time order (then scheduling order); a call scheduled
  // by one of them runs no earlier than the next frame.
  for (;;) {
    size_t best = invokes_.size();
    double now = Time::time + kTimeEpsilon;
    uint64_t limit = nextInvoke_;
    for (size_t i = 0; i < invokes_.size(); ++i) {
      const auto& e = invokes_[i];
      if (!e.target || e.due > now || e.seq >= limit) continue;
      if (best == invokes_.size() || e.due < invokes_[best].due ||
          (e.due == invokes_[best].due && e.seq < invokes_[best].seq))
        best = i;
    }
    if (best == invokes_.size()) break;
    InvokeEntry e = invokes_[best];
    if (e.period >= 0) {
      invokes_[best].due += std::max(e.period, static_cast<double>(Time::fixedDeltaTime) * 0.5);
      invokes_[best].seq = nextInvoke_++;
    } else {
      invokes_.erase(invokes_.begin() + static_cast<long>(best));
    }
    Component* c = e.target.get();
    if (!c || c->dead_) continue;
    Guard(c, e.method->name.c_str(), [&] {
      class NoRefs : public RefCodec {
        json EncodeObject(const GameObject*) override { return nullptr; }
        json EncodeComponent(const Component*) override { return nullptr; }
        GameObject* DecodeObject(const json&, std::string&) override { return nullptr; }
        Component* DecodeComponent(const json&, const ClassInfo&, std::string&) override { return nullptr; }
      } codec;
      static const std::vector<json> kNoArgs;
      std::string err;
      e.method->invoke(c, kNoArgs, codec, err);
    });
  }
}

// ---------------------------------------------------------------- sequences

uint64_t World::StartSequence(Component* c, Sequence seq) {
  Sequence::Handle h = seq.Release();
  if (!h) return 0;
  uint64_t id = nextSeq_++;
  Guard(c, "sequence", [&] { h.resume(); });
  if (h.done() || !c->isActiveAndEnabled()) {
    h.destroy();
    return id;
  }
  sequences_.push_back({id, c, h});
  return id;
}

void World::StopSequence(uint64_t id) {
  for (auto& e : sequences_)
    if (e.id == id && e.h) {
      e.h.destroy();
      e.h = {};
    }
}

void World::StopSequencesOf(const Component* c) {
  for (auto& e : sequences_)
    if (e.h && (e.owner.get() == c || !e.owner)) {
      e.h.destroy();
      e.h = {};
    }
}

size_t World::liveSequenceCount() const {
  size_t n = 0;
  for (auto& e : sequences_) n += e.h ? 1 : 0;
  return n;
}

bool World::SequenceReady(const SeqEntry& e) const {
  const SequenceWait& w = e.h.promise().wait;
  switch (w.kind) {
    case SequenceWait::Kind::None: return true;
    case SequenceWait::Kind::Frame: return static_cast<double>(Time::frameCount) > w.until;
    case SequenceWait::Kind::GameTime: return Time::time + kTimeEpsilon >= w.until;
    case SequenceWait::Kind::RealTime: return Time::realtimeSinceStartup + kTimeEpsilon >= w.until;
    case SequenceWait::Kind::Until: return w.condition && w.condition();
    case SequenceWait::Kind::Async: return !w.op || w.op->isDone;
  }
  return true;
}

void World::RunSequences() {
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    SeqEntry& e = sequences_[i];
    if (!e.h) continue;
    Component* c = e.owner.get();
    if (!c || c->dead_ || !c->owner()->activeInHierarchy()) {
      e.h.destroy();
      e.h = {};
      continue;
    }
    bool ready = false;
    Guard(c, "sequence", [&] { ready = SequenceReady(e); });
    if (!ready) continue;
    Sequence::Handle h = e.h;
    h.promise().wait = {};
    Guard(c, "sequence", [&] { h.resume(); });
    // The vector may have grown: index again.
    SeqEntry& again = sequences_[i];
    if (again.h && again.h.done()) {
      again.h.destroy();
      again.h = {};
    }
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const SeqEntry& e) { return !e.h; }),
                   sequences_.end());
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(const std::string& name) { pendingLoad_ = name; }

AsyncHandle World::LoadSceneAsync(const std::string& name) {
  pendingAsync_ = std::make_shared<AsyncOperation>();
  pendingAsyncName_ = name;
  pendingAsyncFrames_ = 1;
  return pendingAsync_;
}

void World::UnloadScene() {
  std::vector<Ref<GameObject>> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.emplace_back(r.get());
  for (auto& r : doomed)
    if (GameObject* o = r.get()) DestroyNow(o);
  FlushDestroyed();
}

bool World::SwapScene(std::unique_ptr<GameObject> staged, const std::string& name) {
  UnloadScene();
  sceneName_ = name;
  ++sceneSerial_;
  // Moving the built roots into the world wakes them, in file order.
  std::vector<std::unique_ptr<GameObject>> built;
  for (auto& ch : staged->children_) built.push_back(std::move(ch));
  staged->children_.clear();
  for (auto& b : built) {
    b->parent_ = nullptr;
    AddRoot(std::move(b));
  }
  return true;
}

bool World::LoadSceneNow(const std::string& nameOrPath, std::string* err) {
  std::string e, name;
  if (!builder_) {
    e = "no scene loader installed";
  } else {
    auto staged = builder_(nameOrPath, name, e);
    if (staged && e.empty()) {
      lastLoadError_.clear();
      SwapScene(std::move(staged), name);
      ReturnFreedMemory();  // the old scene and the file's text are gone
      return true;
    }
  }
  lastLoadError_ = e;
  LogError("scene", e);
  if (err) *err = e;
  return false;
}

void World::ApplyPendingLoad() {
  if (!pendingLoad_.empty()) {
    std::string name;
    name.swap(pendingLoad_);
    LoadSceneNow(name, nullptr);
  }
  if (pendingAsync_) {
    if (pendingAsyncFrames_ > 0) {
      --pendingAsyncFrames_;
      pendingAsync_->progress = 0.9f;
      return;
    }
    AsyncHandle op = pendingAsync_;
    pendingAsync_.reset();
    std::string name;
    name.swap(pendingAsyncName_);
    if (LoadSceneNow(name, nullptr)) {
      op->progress = 1;
      op->isDone = true;
    }
  }
}

void World::SetApplicationPaused(bool paused) {
  ForEachLive([&](Component* c) { Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

void World::Reset() {
  for (auto& e : sequences_)
    if (e.h) e.h.destroy();
  sequences_.clear();
  invokes_.clear();
  delayedDestroy_.clear();
  std::vector<Ref<GameObject>> all;
  for (auto& r : roots_) all.emplace_back(r.get());
  for (auto& r : all)
    if (GameObject* o = r.get()) DestroyNow(o);
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  FlushDestroyed();
  live_.clear();
  for (auto* s : systems_) s->WorldReset();
  sceneName_.clear();
  pendingLoad_.clear();
  pendingAsync_.reset();
  pendingAsyncName_.clear();
  pendingAsyncFrames_ = 0;
  lastLoadError_.clear();
  quitRequested_ = false;
  fixedAccumulator_ = 0;
  nullRefs_ = 0;
  Time::Reset();
}

}  // namespace ts
