// One frame of the world, in the order platform/engine/Loop.h lists, and the
// lifecycle calls it makes.
#include <algorithm>
#include <typeinfo>

#include "platform/engine/HeapTrim.h"
#include "platform/engine/World.h"

namespace ts {

namespace {
// Cap on the fixed steps of one frame: with a fixed step of 0.02 s, at most 16 * 0.02 = 0.32 s is
// simulated per Step.
constexpr int kMaxStepsPerFrame = 16;
}  // namespace

// ---------------------------------------------------------------- lifecycle

void World::ComponentAwake(Component* c) {
  // The flag is set before Awake runs, so a nested call for the same component returns here and it
  // is listed once.
  if (c->awoken_) return;
  c->awoken_ = true;
  c->liveIndex_ = live_.size();
  live_.push_back(c);
  // A class registered with TS_REFLECT says which callbacks it overrides; for
  // any other (a subclass it does not know) the walks take them all.
  const ClassInfo& info = c->classInfo();
  c->frameHooks_ = static_cast<unsigned char>(info.type && *info.type == typeid(*c) ? info.frameHooks : kAllFrameHooks);
  if (c->frameHooks_ & kHookFixedUpdate) fixedWalk_.push_back(c->liveIndex_);
  if (c->frameHooks_ & kHookUpdate) updateWalk_.push_back(c->liveIndex_);
  if (c->frameHooks_ & kHookLateUpdate) lateWalk_.push_back(c->liveIndex_);
  unstarted_.push_back(c->liveIndex_);
  // Runs last, once the component has its slot in live_ and the walks, because Awake may create
  // objects that append to them too.
  Guard(c, "Awake", [&] { c->Awake(); });
}

void World::ComponentEnabled(Component* c, bool on) {
  if (on) {
    c->enableCalled_ = true;
    Guard(c, "OnEnable", [&] { c->OnEnable(); });
  } else {
    // A component disabled on a still active object keeps its sequences, and RunSequences goes on
    // resuming them.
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
  // The count is taken up front, so components woken by fn are left out; live_ is indexed afresh
  // each turn because fn may make it grow and move.
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && !c->dead_ && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) fn(c);
  }
}

// Like ForEachLive over the components one walk lists (the others' callback is
// the empty default). Entries added during the walk join the next one.
template <class F>
void World::ForEachIn(const std::vector<size_t>& walk, F&& fn) {
  size_t n = walk.size();
  // The walk is a member that a callback may change, so its current size is checked beside the
  // starting one, and each index against live_ below.
  for (size_t k = 0; k < n && k < walk.size(); ++k) {
    size_t i = walk[k];
    if (i >= live_.size()) continue;
    Component* c = live_[i];
    if (c && !c->dead_ && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) fn(c);
  }
}

void World::StartPass() {
  size_t n = unstarted_.size();
  if (n == 0) return;
  for (size_t k = 0; k < n && k < unstarted_.size(); ++k) {
    size_t i = unstarted_[k];
    if (i >= live_.size()) continue;
    Component* c = live_[i];
    if (c && !c->dead_ && !c->started_ && c->enabled_ && c->object_->activeInHierarchy_) {
      // Set before the call, so Start is not repeated if it throws; the component then joins the
      // walks like the others.
      c->started_ = true;
      Guard(c, "Start", [&] { c->Start(); });
    }
  }
  // Keep those still waiting (disabled, on an inactive object, or woken meanwhile).
  size_t j = 0;
  // Compacts in place with the order kept: [3, 5, 8] with only 5 disabled becomes [5].
  for (size_t k = 0; k < unstarted_.size(); ++k) {
    size_t i = unstarted_[k];
    if (i < live_.size() && live_[i] && !live_[i]->dead_ && !live_[i]->started_) unstarted_[j++] = i;
  }
  unstarted_.resize(j);
}

void World::RebuildWalks() {
  fixedWalk_.clear();
  updateWalk_.clear();
  lateWalk_.clear();
  unstarted_.clear();
  for (size_t i = 0; i < live_.size(); ++i) {
    const Component* c = live_[i];
    if (!c) continue;
    if (c->frameHooks_ & kHookFixedUpdate) fixedWalk_.push_back(i);
    if (c->frameHooks_ & kHookUpdate) updateWalk_.push_back(i);
    if (c->frameHooks_ & kHookLateUpdate) lateWalk_.push_back(i);
    if (!c->started_ && !c->dead_) unstarted_.push_back(i);
  }
}

void World::AddSystem(EngineSystem* sys) {
  if (std::find(systems_.begin(), systems_.end(), sys) != systems_.end()) return;
  systems_.push_back(sys);
  // The stable sort leaves systems of equal order in the sequence they were added.
  std::stable_sort(systems_.begin(), systems_.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
}

void World::RemoveSystem(EngineSystem* sys) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), sys), systems_.end());
}

void World::Step(float realDt) {
  for (auto* s : systems_) s->FrameInput(realDt);
  Time::unscaledDeltaTime = realDt;
  Time::realtimeSinceStartup += realDt;
  // With a timeScale of 0 game time stands still, so delayed calls wait, while Update and
  // real-time sequence waits go on.
  float dt = realDt * Time::timeScale;
  Time::deltaTime = dt;
  Time::time += dt;
  // The first frame has no history and takes dt as it is. Later ones blend: a smoothed 0.016 and a
  // dt of 0.026 give 0.0128 + 0.0052 = 0.018.
  Time::smoothDeltaTime = Time::frameCount == 0 ? dt : Time::smoothDeltaTime * 0.8f + dt * 0.2f;
  ++Time::frameCount;

  StartPass();
  fixedAccumulator_ += dt;
  int steps = 0;
  // With 0.05 s gathered and a fixed step of 0.02, two steps run and 0.01 carries over to the next
  // frame. The epsilon lets 0.0199995 count as a full step.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - kTimeEpsilon && steps < kMaxStepsPerFrame) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedStep = true;
    ForEachIn(fixedWalk_, [&](Component* c) { Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
    for (auto* s : systems_) s->PhysicsStep(Time::fixedDeltaTime);
    Time::inFixedStep = false;
    ++Time::fixedStepCount;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0;  // a long stall: drop the backlog

  for (auto* s : systems_) s->PreUpdate();
  // The second pass gives components woken since the first, by Start, physics or input, their
  // Start before their first Update.
  StartPass();
  ForEachIn(updateWalk_, [&](Component* c) { Guard(c, "Update", [&] { c->Update(); }); });
  RunInvokes();
  RunSequences();
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (!delayedDestroy_[i].obj) {
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else if (delayedDestroy_[i].due <= Time::time + kTimeEpsilon) {
      // This only queues the object; FlushDestroyed below handles it in the same frame, after
      // LateUpdate and EndFrame.
      Destroy(delayedDestroy_[i].obj.get());
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (auto* s : systems_) s->PostUpdate();
  ForEachIn(lateWalk_, [&](Component* c) { Guard(c, "LateUpdate", [&] { c->LateUpdate(); }); });
  for (auto* s : systems_) s->EndFrame();
  FlushDestroyed();
  // SwapScene sets the counter to 120, so after a load in ApplyPendingLoad below the trim comes in
  // the 120th Step that follows.
  if (framesToSettledTrim_ > 0 && --framesToSettledTrim_ == 0) ReturnFreedMemory();
  ApplyPendingLoad();
}

void World::SetApplicationPaused(bool paused) {
  // Reaches only components that have started and are enabled on an active object, as ForEachLive
  // filters the rest.
  ForEachLive([&](Component* c) { Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

}  // namespace ts
