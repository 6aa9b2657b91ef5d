// Scene loading: now, at the end of the frame, or staged over two frames or more (async).
#include "platform/engine/World.h"

#include "platform/engine/HeapTrim.h"

namespace ts {

// ---------------------------------------------------------------- scenes

void World::LoadScene(const std::string& name) { pendingLoad_ = name; }

AsyncHandle World::LoadSceneAsync(const std::string& name) {
  pendingAsync_ = std::make_shared<AsyncOperation>();
  pendingAsyncName_ = name;
  staged_.reset();  // a newer load replaces one still waiting
  stagedName_.clear();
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
  // Once the new scene has settled (its first frames build shader code and
  // upload what it shows, through short-lived buffers), once more.
  framesToSettledTrim_ = 120;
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
  for (auto* s : systems_) s->SceneSwapped();
  return true;
}

bool World::BuildScene(const std::string& nameOrPath, std::unique_ptr<GameObject>& staged, std::string& name,
                       std::string& err) {
  if (!builder_) {
    err = "no scene loader installed";
    return false;
  }
  staged = builder_(nameOrPath, name, err);
  if (staged && err.empty()) return true;
  staged.reset();
  if (err.empty()) err = "scene \"" + nameOrPath + "\" could not be built";
  return false;
}

void World::FailLoad(const std::string& err) {
  lastLoadError_ = err;
  LogError("scene", err);
}

bool World::LoadSceneNow(const std::string& nameOrPath, std::string* err) {
  std::string e, name;
  std::unique_ptr<GameObject> staged;
  if (!BuildScene(nameOrPath, staged, name, e)) {
    FailLoad(e);
    if (err) *err = e;
    return false;
  }
  lastLoadError_.clear();
  SwapScene(std::move(staged), name);
  ReturnFreedMemory();  // the old scene and the file's text are gone
  return true;
}

void World::ApplyPendingLoad() {
  if (!pendingLoad_.empty()) {
    std::string name;
    name.swap(pendingLoad_);
    LoadSceneNow(name, nullptr);
  }
  if (!pendingAsync_) return;
  if (!staged_) {
    // The frame of the request builds the scene; it waits, staged, from here.
    std::string e;
    if (!BuildScene(pendingAsyncName_, staged_, stagedName_, e)) {
      FailLoad(e);  // the operation never completes: the current scene stays
      pendingAsync_.reset();
      pendingAsyncName_.clear();
      return;
    }
    ++stagedSerial_;
    pendingAsync_->progress = 0.9f;
    return;
  }
  // Every system is asked each frame, so all of them work while one is busy.
  bool ready = true;
  for (auto* s : systems_)
    if (!s->ReadyForStagedScene(*staged_)) ready = false;
  if (!ready) return;
  AsyncHandle op = std::move(pendingAsync_);
  pendingAsync_.reset();
  pendingAsyncName_.clear();
  std::string name;
  name.swap(stagedName_);
  lastLoadError_.clear();
  SwapScene(std::move(staged_), name);
  staged_.reset();
  ReturnFreedMemory();
  op->progress = 1;
  op->isDone = true;
}

}  // namespace ts
