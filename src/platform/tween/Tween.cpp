/*
 * Runs timed changes of position, scale, rotation or a plain number. Each starting call fills an
 * Entry and appends it to tweens_; PostUpdate then counts down its delay, captures the start
 * value, eases towards the end and fires onComplete. A negative duration marks an entry as
 * finished. Entries are only marked while callbacks may run and are erased at the end of the pass,
 * so indices stay valid when a callback adds or cancels tweens.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>
#include <map>

namespace ts {

namespace {
// The easing functions take progress from 0 to 1, already clamped by PostUpdate, and return the
// fraction of the way to apply. Some results leave that range on purpose, so callers must not
// assume a value between start and end.
float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { return 1 - std::pow(1 - t, 3.0f); }
float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }
// The formula alone gives about 0.001 at t = 0, so the exact end is returned by hand; OutExpo does
// the same at 1.
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float InOutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}
// Passes 1 before settling back on it; InBack mirrors this by dipping below 0 first.
float OutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}
float InBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  return c3 * t * t * t - c1 * t * t;
}
// Four parabolas joined end to end, each later one shallower. At t = 1 the last gives 7.5625 *
// 0.04545² + 0.984375, which is 1.
float OutBounce(float t) {
  const float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}
float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
// The power of 1 - t fades the oscillation to nothing at t = 1, where the result is exactly t. It
// needs t no greater than 1, since a negative base with a fractional exponent gives NaN.
float Spring(float t) {
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

EaseFn EaseByName(const std::string& name) {
  static const std::map<std::string, EaseFn> table = {{"Linear", Linear},
                                                      {"linear", Linear},
                                                      {"easeInQuad", InQuad},
                                                      {"easeOutQuad", OutQuad},
                                                      {"easeInOutQuad", InOutQuad},
                                                      {"easeInCubic", InCubic},
                                                      {"easeOutCubic", OutCubic},
                                                      {"easeInOutCubic", InOutCubic},
                                                      {"easeInExpo", InExpo},
                                                      {"easeOutExpo", OutExpo},
                                                      {"easeInOutExpo", InOutExpo},
                                                      {"isInOutExpo", InOutExpo},
                                                      {"easeOutBack", OutBack},
                                                      {"easeInBack", InBack},
                                                      {"easeOutBounce", OutBounce},
                                                      {"easeOutElastic", OutElastic},
                                                      {"spring", Spring}};
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  LogWarning("tween", "unknown easing \"" + name + "\", using linear");
  return Linear;
}

// The instance is created and registered with the world on the first call, and is not deleted
// here, so references to it stay good.
Tweens& Tweens::Get() {
  static Tweens* t = [] {
    auto* s = new Tweens();
    World::Get().AddSystem(s);
    return s;
  }();
  return *t;
}

// Ids count up from 1, which leaves 0 free as the "nothing started" result for a null object. The
// push may reallocate tweens_, so pointers to entries do not survive it.
uint64_t Tweens::Add(Entry e) {
  e.id = nextId_++;
  tweens_.push_back(std::move(e));
  return tweens_.back().id;
}

// The start position is not read here but when the delay has run out, so the object may still be
// moved by others until then.
uint64_t Tweens::Move(GameObject* obj, Vec3 target, float duration, bool local, TweenOptions opt) {
  if (!obj) return 0;
  Entry e{};
  e.kind = Kind::Move;
  e.obj = obj;
  e.local = local;
  e.to = target;
  e.duration = duration;
  e.delay = opt.delay;
  e.ease = EaseByName(opt.easing);
  e.ignoreTimeScale = opt.ignoreTimeScale;
  e.onComplete = std::move(opt.onComplete);
  return Add(std::move(e));
}

uint64_t Tweens::MoveX(GameObject* obj, float x, float duration, bool local, TweenOptions opt) {
  return Move(obj, {x, kNaN, kNaN}, duration, local, std::move(opt));
}

uint64_t Tweens::MoveY(GameObject* obj, float y, float duration, bool local, TweenOptions opt) {
  return Move(obj, {kNaN, y, kNaN}, duration, local, std::move(opt));
}

uint64_t Tweens::Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate,
                       TweenOptions opt) {
  Entry e{};
  e.kind = Kind::Value;
  e.obj = owner;
  // Tells a tween that never had an owner, which runs on its own, from one whose owner has been
  // destroyed, which must stop.
  e.hasOwner = owner != nullptr;
  e.valueFrom = from;
  e.valueTo = to;
  e.duration = duration;
  e.delay = opt.delay;
  e.ease = EaseByName(opt.easing);
  e.ignoreTimeScale = opt.ignoreTimeScale;
  e.onUpdate = std::move(onUpdate);
  e.onComplete = std::move(opt.onComplete);
  return Add(std::move(e));
}

uint64_t Tweens::ScaleFrom(GameObject* obj, Vec3 from, float duration, TweenOptions opt) {
  if (!obj) return 0;
  Entry e{};
  e.kind = Kind::Scale;
  e.obj = obj;
  e.scaleFrom = true;
  e.from = from;
  // The end scale has to be read before the object is set to the start scale below.
  e.to = obj->localScale;
  e.duration = duration;
  e.delay = opt.delay;
  e.ease = EaseByName(opt.easing);
  e.ignoreTimeScale = opt.ignoreTimeScale;
  e.onComplete = std::move(opt.onComplete);
  // A scale-from shows the start scale at once, even during its delay.
  obj->localScale = from;
  return Add(std::move(e));
}

uint64_t Tweens::ScaleTo(GameObject* obj, Vec3 to, float duration, TweenOptions opt) {
  if (!obj) return 0;
  Entry e{};
  e.kind = Kind::Scale;
  e.obj = obj;
  e.to = to;
  e.duration = duration;
  e.delay = opt.delay;
  e.ease = EaseByName(opt.easing);
  e.ignoreTimeScale = opt.ignoreTimeScale;
  e.onComplete = std::move(opt.onComplete);
  return Add(std::move(e));
}

// The angle is an absolute local one; PostUpdate works out the turn when the tween starts.
uint64_t Tweens::RotateZ(GameObject* obj, float toDegrees, float duration, TweenOptions opt) {
  if (!obj) return 0;
  Entry e{};
  e.kind = Kind::Rotate;
  e.obj = obj;
  e.to = {0, 0, toDegrees};
  e.duration = duration;
  e.delay = opt.delay;
  e.ease = EaseByName(opt.easing);
  e.ignoreTimeScale = opt.ignoreTimeScale;
  e.onComplete = std::move(opt.onComplete);
  return Add(std::move(e));
}

// Entries are marked rather than erased, so a callback may call this during PostUpdate. The object
// stays wherever the tween had brought it.
void Tweens::Remove(GameObject* obj) {
  for (auto& e : tweens_)
    if (e.obj.get() == obj)
      e.obj.reset(), e.kind = Kind::Value, e.onUpdate = nullptr, e.onComplete = nullptr, e.duration = -1;
}

// An id that has already finished matches nothing. The marked entry still counts in count() until
// the next PostUpdate.
void Tweens::Cancel(uint64_t id) {
  for (auto& e : tweens_)
    if (e.id == id) e.duration = -1, e.onComplete = nullptr, e.onUpdate = nullptr;
}

// A tween still waiting out its delay counts as running.
bool Tweens::IsTweening(GameObject* obj) const {
  for (auto& e : tweens_)
    if (e.obj.get() == obj && e.duration >= 0) return true;
  return false;
}

void Tweens::PostUpdate() {
  // The count is fixed up front: tweens added by callbacks in this pass begin with the next one.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = &tweens_[i];
    if (e->duration < 0) continue;
    GameObject* o = e->obj.get();
    if (!o && (e->kind != Kind::Value || e->hasOwner)) {
      e->duration = -1;
      continue;
    }
    float dt = e->ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (!e->started) {
      // With a delay of 0.1 and frames of 0.04, the third frame leaves -0.02, so the tween starts
      // with 0.02 seconds already played. Without that carry-over each delayed tween would lag by
      // part of a frame.
      e->delay -= dt;
      if (e->delay > 1e-6f) continue;
      e->started = true;
      dt = -e->delay;  // what is left of this frame after the delay
      // NaN axes must be filled from the start position before any interpolation, or NaN would
      // reach the object. Only moves that have already started are stopped; one still in its delay
      // takes over later. A MoveX and a MoveY of one object therefore do not run side by side: the
      // later start ends the other.
      if (e->kind == Kind::Move) {
        e->from = e->local ? o->localPosition : o->position();
        if (std::isnan(e->to.x)) e->to.x = e->from.x;
        if (std::isnan(e->to.y)) e->to.y = e->from.y;
        if (std::isnan(e->to.z)) e->to.z = e->from.z;
        // The later move takes over.
        for (size_t k = 0; k < tweens_.size(); ++k)
          if (k != i && tweens_[k].kind == Kind::Move && tweens_[k].obj.get() == o && tweens_[k].started &&
              tweens_[k].duration >= 0)
            tweens_[k].duration = -1, tweens_[k].onComplete = nullptr;
      } else if (e->kind == Kind::Scale && !e->scaleFrom) {
        e->from = o->localScale;
      } else if (e->kind == Kind::Rotate) {
        e->from = {0, 0, o->localEulerAngles().z};
        // The end becomes the start plus DeltaAngle, so the interpolation covers that difference
        // and not the raw angle.
        e->to.z = e->from.z + DeltaAngle(e->from.z, e->to.z);
      }
    }
    e->elapsed += dt;
    // A zero duration jumps to the end on the first active frame and avoids dividing by zero.
    float t = e->duration <= 0 ? 1 : Clamp01(e->elapsed / e->duration);
    float k = e->ease(t);
    switch (e->kind) {
      case Kind::Move: {
        // Halfway through an "easeInQuad" move from 10 to 30, t = 0.5 gives k = 0.25 and a
        // position of 15.
        Vec3 p = e->from + (e->to - e->from) * k;
        if (e->local) o->localPosition = p;
        else o->SetPosition(p);
        break;
      }
      case Kind::Scale: o->localScale = e->from + (e->to - e->from) * k; break;
      case Kind::Rotate: {
        // The x and y angles are read again each frame, so changes made to them elsewhere are
        // kept.
        Vec3 le = o->localEulerAngles();
        o->SetLocalEulerAngles({le.x, le.y, e->from.z + (e->to.z - e->from.z) * k});
        break;
      }
      case Kind::Value:
        if (e->onUpdate) e->onUpdate(e->valueFrom + (e->valueTo - e->valueFrom) * k);
        break;
    }
    e = &tweens_[i];  // callbacks may add tweens
    if (t >= 1) {
      // The callback is moved out and the entry marked first, because the callback may add tweens
      // and reallocate the vector under e. If onUpdate cancelled this tween, onComplete is already
      // empty and nothing fires.
      auto done = std::move(e->onComplete);
      e->duration = -1;
      if (done) done();
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return e.duration < 0; }),
                tweens_.end());
}

}  // namespace ts
