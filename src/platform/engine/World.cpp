/*
 * Keeps the tree of game objects: the world owns the roots, and each object owns its children and
 * components. Creating or copying links an object into the tree first and works out its active
 * state last. Destroy only queues; FlushDestroyed later runs the callbacks, unhooks the object
 * from systems, sequences and the live_ list, and frees it. Code that keeps an object across a
 * flush therefore needs a Ref, which reads null once the object is gone.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

// The world's objects: creating, copying, finding and destroying them, and
// the reset between runs. The frame is in WorldFrame.cpp, delayed calls and
// sequences in WorldTimers.cpp, scene loading in WorldScenes.cpp.

namespace ts {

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
  // From each source object or component to its copy. CloneStructure fills it for the whole tree
  // before a reference is decoded, so a reference to a part copied later still finds its copy.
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
    // A reference to a child inside the copied tree becomes the child's copy; one to a camera
    // outside it isn't in the map and stays on that camera.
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
    // Without a factory there is nothing to copy with. The component is also missing from the map,
    // so references to it keep pointing at the original.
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
  // Fields are copied before the tree is linked and activated, so activation finds them filled.
  // Statics aren't in AllFields and are not touched. A field that fails is logged and the rest
  // still go through.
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

// The position is set after the copy has been activated, so code run by activation still sees the
// original's local transform.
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

// The delay counts in game time, so a time scale of 0 holds it: called at 10 with a delay of 2.5,
// it is due at 12.5. Until then the object isn't marked as pending.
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
  // The callback has no way to end the walk, so later visits return at once. "Panel/Button" looks
  // for an active Panel and then for Button below it, and goes on to the next Panel if that one
  // has none.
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

// Unlike Find, this returns inactive objects too. For "/Root/Child/Leaf" slash is 5, so root is
// "Root" and FindChild gets "Child/Leaf". Roots may share a name, so a miss under one moves on to
// the next.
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

// ---------------------------------------------------------------- destruction

void World::DestroyNow(GameObject* obj) {
  // Callbacks first, for the whole tree, while everything is still alive.
  std::function<void(GameObject&)> callbacks = [&](GameObject& o) {
    // Loops by index, because a callback may add components or children and so move the vector's
    // storage.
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
        // The slot is emptied rather than erased, so the liveIndex_ of the others stays right
        // until FlushDestroyed closes the gaps.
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
      if (it->get() == obj) {
        owned = std::move(*it);
        p->children_.erase(it);
        break;
      }
  } else {
    owned = DetachRoot(obj);
  }
  // `owned` frees the tree here; every handle to it reads empty from now on.
}

void World::FlushDestroyed() {
  // Destroy callbacks may queue more: loop until quiet.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    // Swapped out so that callbacks can queue more without disturbing this loop; the outer loop
    // picks those up. The entries are Refs because an earlier one's callbacks may already have led
    // to a later one being freed.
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
      // Erasing frees the component, so this comes after its sequences are stopped and its live_
      // slot is cleared.
      for (auto it = o->components_.begin(); it != o->components_.end(); ++it)
        if (it->get() == c) {
          o->components_.erase(it);
          break;
        }
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(o);
  }
  if (liveDirty_) {
    size_t j = 0;
    // Closes the gaps in order: [A, null, C] becomes [A, C], and C's liveIndex_ goes from 2 to 1.
    // j never passes i, so nothing unread is overwritten.
    for (size_t i = 0; i < live_.size(); ++i) {
      if (!live_[i]) continue;
      live_[i]->liveIndex_ = j;
      live_[j++] = live_[i];
    }
    live_.resize(j);
    liveDirty_ = false;
    RebuildWalks();
  }
  for (size_t i = 0; i < invokes_.size();)
    if (!invokes_[i].target) invokes_.erase(invokes_.begin() + static_cast<long>(i));
    else ++i;
}

void World::Reset() {
  // Coroutine frames go first, so their locals are destroyed while the objects they may refer to
  // still exist.
  for (auto& e : sequences_)
    if (e.h) e.h.destroy();
  sequences_.clear();
  invokes_.clear();
  delayedDestroy_.clear();
  // DestroyNow removes entries from roots_, so the loop runs over a separate list of Refs, which
  // also skips a root that is already gone.
  std::vector<Ref<GameObject>> all;
  for (auto& r : roots_) all.emplace_back(r.get());
  for (auto& r : all)
    if (GameObject* o = r.get()) DestroyNow(o);
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  // The queues are empty now, so this only compacts live_ and drops delayed calls whose target is
  // gone.
  FlushDestroyed();
  live_.clear();
  RebuildWalks();
  for (auto* s : systems_) s->WorldReset();
  sceneName_.clear();
  pendingLoad_.clear();
  pendingAsync_.reset();
  pendingAsyncName_.clear();
  staged_.reset();
  stagedName_.clear();
  framesToSettledTrim_ = 0;
  lastLoadError_.clear();
  quitRequested_ = false;
  fixedAccumulator_ = 0;
  nullRefs_ = 0;
  Time::Reset();
}

}  // namespace ts
