// Delayed calls by name (Invoke, InvokeRepeating) and timed sequences.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/World.h"

namespace ts {

// ---------------------------------------------------------------- delays

void World::ScheduleInvoke(Component* c, const std::string& method, double delay, double period) {
  const MethodInfo* m = c->classInfo().FindMethod(method);
  // Refused here, not when due: RunInvokes passes an empty argument list, so a method with
  // parameters could not be called.
  if (!m || !m->paramTypes.empty()) {
    LogError("engine", c->classInfo().name + " has no operation '" + method + "' without arguments to call later");
    return;
  }
  // A negative delay counts as none. A delay of 0.5 asked for at game time 2.0 gives a due time of
  // 2.5.
  invokes_.push_back({c, m, Time::time + std::max(0.0, delay), period, nextInvoke_++});
}

void World::CancelInvokes(Component* c, const std::string* method) {
  // A null method matches every call waiting on this component.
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
    // Copied, then moved on or erased before the call, since the callback may add entries and so
    // move the vector, or cancel its own repeat.
    InvokeEntry e = invokes_[best];
    if (e.period >= 0) {
      // Counted from the old due time, so late frames cause no drift. The floor makes a period of
      // 0 advance too, by 0.01 with a fixed step of 0.02; otherwise the entry would stay due and
      // this loop would not end.
      invokes_[best].due += std::max(e.period, static_cast<double>(Time::fixedDeltaTime) * 0.5);
      invokes_[best].seq = nextInvoke_++;
    } else {
      invokes_.erase(invokes_.begin() + static_cast<long>(best));
    }
    Component* c = e.target.get();
    if (!c || c->dead_) continue;
    Guard(c, e.method->name.c_str(), [&] {
      NullRefCodec codec;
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
  // The first stretch runs inside this call. A sequence that finishes there, or whose component is
  // then disabled or inactive, is not listed, and its id matches nothing in StopSequence.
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
      // Emptied, not erased, so the indices RunSequences walks by stay valid; it sweeps out empty
      // entries at its end.
      e.h.destroy();
      e.h = {};
    }
}

void World::StopSequencesOf(const Component* c) {
  // Sequences whose owner no longer exists are ended along with those of c.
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
    // With until at 10, the wait is over from frame 11 on.
    case SequenceWait::Kind::Frame: return static_cast<double>(Time::frameCount) > w.until;
    case SequenceWait::Kind::GameTime: return Time::time + kTimeEpsilon >= w.until;
    case SequenceWait::Kind::RealTime: return Time::realtimeSinceStartup + kTimeEpsilon >= w.until;
    case SequenceWait::Kind::Until: return w.condition && w.condition();
    case SequenceWait::Kind::Async: return !w.op || w.op->isDone;
  }
  return true;
}

void World::RunSequences() {
  // Sequences started during the walk lie past n and are first resumed next frame.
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
    // If the condition throws, ready stays false and it is asked again next frame.
    Guard(c, "sequence", [&] { ready = SequenceReady(e); });
    if (!ready) continue;
    Sequence::Handle h = e.h;
    // Cleared before resuming, because the body sets its next wait while it runs.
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

}  // namespace ts
