/*
 * Gives components their base class record and passes delays and sequences on to the world, which
 * does the bookkeeping for them. SetEnabled alone makes decisions here, from flags that GameObject
 * also reads when activity changes, so OnEnable and OnDisable stay paired.
 */
#include "platform/engine/Component.h"

#include "platform/engine/World.h"

namespace ts {

ClassInfo& Component::StaticClass() {
  static ClassInfo* info = [] {
    auto* i = new ClassInfo();
    i->name = "Component";
    ClassRegistry::Add(i);
    return i;
  }();
  return *info;
}

Component::~Component() = default;

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake or on a hidden object only the flag is stored; GameObject::RefreshActive reads it
  // when the object turns active and has OnEnable delivered then.
  if (!awoken_ || dead_ || !object_ || !object_->activeInHierarchy()) return;
  if (on && !enableCalled_) World::Get().ComponentEnabled(this, true);
  if (!on && enableCalled_) World::Get().ComponentEnabled(this, false);
}

void Component::Invoke(const std::string& method, float delay) { World::Get().ScheduleInvoke(this, method, delay, -1); }

void Component::InvokeRepeating(const std::string& method, float delay, float period) {
  World::Get().ScheduleInvoke(this, method, delay, period);
}

void Component::CancelInvoke() { World::Get().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { World::Get().CancelInvokes(this, &method); }
bool Component::IsInvoking(const std::string& method) const { return World::Get().HasInvoke(this, method); }

uint64_t Component::StartSequence(Sequence seq) { return World::Get().StartSequence(this, std::move(seq)); }
void Component::StopSequence(uint64_t id) { World::Get().StopSequence(id); }
void Component::StopAllSequences() { World::Get().StopSequencesOf(this); }

}  // namespace ts
