// Scene loading: now, at the end of the frame, or over two frames (async).
#include "platform/engine/World.h"

#include "platform/engine/HeapTrim.h"

namespace ts {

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

}  // namespace ts
