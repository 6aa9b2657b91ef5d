// The world: the loaded scene's objects, the objects that survive scene
// loads, the frame loop, delays and sequences, and scene loading.
// There is one world per process (World::Get()); tests Reset() it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace ts {

/// Engine services that take part in the frame (physics, input, tweens, UI).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  /// First in the frame, before time advances: this frame's input is in Input
  /// (keyboard shortcuts). `realDt` is the frame's real time.
  virtual void FrameInput(float /*realDt*/) {}
  /// One physics step of Time::fixedDeltaTime, after FixedUpdate.
  virtual void PhysicsStep(float) {}
  /// After physics, before Update (input dispatch).
  virtual void PreUpdate() {}
  /// After sequences, before LateUpdate (tweens).
  virtual void PostUpdate() {}
  /// After LateUpdate.
  virtual void EndFrame() {}
  /// An object is about to be freed (drop anything that points at it).
  virtual void ObjectDestroyed(GameObject&) {}
  /// The world is being cleared (tests, shutdown).
  virtual void WorldReset() {}
  /// A scene loaded asynchronously is built (World::stagedScene(), not awake
  /// yet) and waits to replace the current one. Asked at the end of every frame
  /// until the swap: do a frame's share of getting ready for it (making what it
  /// will draw or play) and return false; return true once nothing is left, so
  /// the swap comes a frame after the last of the work.
  virtual bool ReadyForStagedScene(const GameObject& /*staged*/) { return true; }
  /// A scene has just replaced the current one, by any kind of load; its objects are awake.
  virtual void SceneSwapped() {}
};

class World {
 public:
  static World& Get();

  // --- objects ---
  /// A new active root object (or child of `parent`) in the current scene.
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  /// Adds a built tree (for loaders): it becomes a root of the current scene.
  GameObject* AddRoot(std::unique_ptr<GameObject> root);
  /// Deep copy of an object tree (components and their field values; references
  /// inside the tree point into the copy). The copy is placed under `parent`.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  /// Queued until the end of the frame (children included).
  void Destroy(GameObject* obj);
  void Destroy(GameObject* obj, float delaySeconds);
  void Destroy(Component* comp);
  /// Keeps a root object across scene loads.
  void DontDestroyOnLoad(GameObject* obj);

  /// First active object with this name ("A/B" paths allowed), scene then persistent.
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  /// Object by absolute path "/Root/Child" (inactive ones included).
  GameObject* FindByPath(const std::string& path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (!found && (includeInactive || o.activeInHierarchy())) found = o.GetComponent<T>();
    });
    return found;
  }
  /// Every object not queued for destruction, depth first in hierarchy order.
  template <class F>
  void ForEachObject(F&& fn) const {
    for (size_t i = 0; i < roots_.size(); ++i) WalkTree(*roots_[i], fn);
  }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // --- scenes ---
  const std::string& sceneName() const { return sceneName_; }
  /// Counts scene loads (renderers rebuild what they baked for the old scene).
  uint64_t sceneSerial() const { return sceneSerial_; }
  /// Replaces the current scene at the end of this frame.
  void LoadScene(const std::string& name);
  /// The scene is built at the end of this frame and waits, staged, while the
  /// systems get ready for it; it replaces the current scene at the end of the
  /// next frame they are all ready (the next frame, when none has work). The
  /// operation reports it. A scene that fails to build is logged
  /// (lastLoadError) and the current scene stays.
  AsyncHandle LoadSceneAsync(const std::string& name);
  /// The scene an asynchronous load built and has not swapped in yet: a root
  /// whose children are the scene's roots, none of them awake. Null otherwise.
  const GameObject* stagedScene() const { return staged_.get(); }
  /// Counts staged scenes, so a system can tell a new one from the last.
  uint64_t stagedSerial() const { return stagedSerial_; }
  /// Loads now (between frames): tests and the runner's `load`. Returns false and an error on failure;
  /// the old scene then stays.
  bool LoadSceneNow(const std::string& nameOrPath, std::string* err);
  /// Hook that builds a scene by name into a staging root; set by the scene-file loader.
  using SceneBuilder = std::function<std::unique_ptr<GameObject>(const std::string& nameOrPath, std::string& sceneName,
                                                                 std::string& err)>;
  void SetSceneBuilder(SceneBuilder b) { builder_ = std::move(b); }
  /// The last scene-load error (empty when the last load succeeded).
  const std::string& lastLoadError() const { return lastLoadError_; }

  // --- frame ---
  /// The world's part of a frame (Loop.h lists every step; call RunFrame, which also
  /// brings in the frame's input).
  void Step(float realDt);
  void AddSystem(EngineSystem* sys);
  void RemoveSystem(EngineSystem* sys);
  /// Destroys everything, persistent objects included, and resets time (tests).
  void Reset();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Broadcast of the app's pause and resume to every component.
  void SetApplicationPaused(bool paused);

  // --- delays and sequences (used by Component) ---
  void ScheduleInvoke(Component* c, const std::string& method, double delay, double period);
  void CancelInvokes(Component* c, const std::string* method);
  bool HasInvoke(const Component* c, const std::string& method) const;
  uint64_t StartSequence(Component* c, Sequence seq);
  void StopSequence(uint64_t id);
  void StopSequencesOf(const Component* c);
  size_t liveSequenceCount() const;

  // --- lifecycle plumbing (used by GameObject / Component) ---
  std::unique_ptr<GameObject> DetachRoot(GameObject* root);
  void ComponentAwake(Component* c);
  void ComponentEnabled(Component* c, bool on);
  /// Runs one callback guarded: a NullReference is logged with where it happened.
  template <class F>
  void Guard(Component* c, const char* what, F&& fn) {
    try {
      fn();
    } catch (const NullReference& e) { ReportNullReference(c, what, e.what()); } catch (const std::exception& e) {
      // Anything else a component lets out (a rail refusing a place, a bad
      // value) ends that callback, not the game.
      ReportException(c, what, e.what());
    }
  }
  size_t nullReferenceCount() const { return nullRefs_; }
  void ReportException(Component* c, const char* what, const char* msg);

 private:
  // Game-time comparisons allow for the rounding of summed frame times.
  static constexpr double kTimeEpsilon = 1e-6;
  World() = default;
  template <class F>
  static void WalkTree(GameObject& o, F& fn) {
    if (o.pendingDestroy()) return;
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) WalkTree(*o.GetChild(i), fn);
  }
  struct InvokeEntry {
    Ref<Component> target;
    const MethodInfo* method;
    double due;
    double period;  // < 0: once
    uint64_t seq;
  };
  struct SeqEntry {
    uint64_t id;
    Ref<Component> owner;
    Sequence::Handle h;
  };
  void ReportNullReference(Component* c, const char* what, const char* msg);
  void RunInvokes();
  void RunSequences();
  bool SequenceReady(const SeqEntry& e) const;
  void DestroyNow(GameObject* obj);
  void FlushDestroyed();
  void ApplyPendingLoad();
  bool SwapScene(std::unique_ptr<GameObject> staged, const std::string& name);
  bool BuildScene(const std::string& nameOrPath, std::unique_ptr<GameObject>& staged, std::string& name,
                  std::string& err);
  void FailLoad(const std::string& err);
  void UnloadScene();
  template <class F>
  void ForEachLive(F&& fn);
  template <class F>
  void ForEachIn(const std::vector<size_t>& walk, F&& fn);
  void StartPass();
  void RebuildWalks();

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> live_;  // awake components, in creation order
  // What the frame walks, as indices into live_ in the same order: the
  // components whose class has each callback, and those not started yet.
  // Rebuilt whenever live_ is compacted.
  std::vector<size_t> fixedWalk_, updateWalk_, lateWalk_, unstarted_;
  // Handles, not pointers: a scene load may free queued objects first.
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<InvokeEntry> invokes_;
  std::vector<SeqEntry> sequences_;
  std::vector<EngineSystem*> systems_;
  uint64_t nextSeq_ = 1;
  uint64_t nextInvoke_ = 1;
  std::string sceneName_;
  std::string pendingLoad_;
  std::string pendingAsyncName_;
  AsyncHandle pendingAsync_;
  std::unique_ptr<GameObject> staged_;  // the async load's built scene
  std::string stagedName_;
  uint64_t stagedSerial_ = 0;
  int framesToSettledTrim_ = 0;  // a scene's first frames leave freed memory behind too
  SceneBuilder builder_;
  std::string lastLoadError_;
  bool quitRequested_ = false;
  bool liveDirty_ = false;
  size_t nullRefs_ = 0;
  uint64_t sceneSerial_ = 0;
  double fixedAccumulator_ = 0;
};

/// Shorthands used by components.
inline GameObject* Instantiate(const GameObject& o, GameObject* parent = nullptr) {
  return World::Get().Instantiate(o, parent);
}
inline void Destroy(GameObject* o) { World::Get().Destroy(o); }
inline void Destroy(GameObject* o, float delay) { World::Get().Destroy(o, delay); }

}  // namespace ts
