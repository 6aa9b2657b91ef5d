// Tweens: moves of scene objects, value tweens with an update callback and
// scale-from tweens with a completion callback, on game time.
// A tween waits its delay, then takes its start value from the object; when
// a move of an object starts, earlier moves of the same object stop (the
// later one takes over). Tweens of a destroyed object end with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace ts {

/// Easing by name: "Linear"/"linear", "easeInQuad", "easeOutQuad", "easeInOutQuad",
/// "easeInCubic", "easeOutCubic", "easeInOutCubic", "easeInExpo", "easeOutExpo",
/// "easeInOutExpo" (also "isInOutExpo"), "easeOutBack", "easeInBack", "easeOutBounce",
/// "easeOutElastic", "spring". Unknown names ease linearly (and are logged once).
using EaseFn = float (*)(float);
EaseFn EaseByName(const std::string& name);

struct TweenOptions {
  float delay = 0;
  std::string easing = "linear";
  bool ignoreTimeScale = false;
  std::function<void()> onComplete;
};

class Tweens : public EngineSystem {
 public:
  static Tweens& Get();
  int order() const override { return 10; }
  /// Moves `obj` to `target` (local or world coordinates) over `duration` seconds.
  /// Axes left as NaN keep their current value (a move "to x = 362").
  uint64_t Move(GameObject* obj, Vec3 target, float duration, bool local, TweenOptions opt = {});
  uint64_t MoveX(GameObject* obj, float x, float duration, bool local, TweenOptions opt = {});
  uint64_t MoveY(GameObject* obj, float y, float duration, bool local, TweenOptions opt = {});
  /// Calls `onUpdate` with values from `from` to `to`.
  uint64_t Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate,
                 TweenOptions opt = {});
  /// Scales `obj` from `from` to its current scale.
  uint64_t ScaleFrom(GameObject* obj, Vec3 from, float duration, TweenOptions opt = {});
  uint64_t ScaleTo(GameObject* obj, Vec3 to, float duration, TweenOptions opt = {});
  uint64_t RotateZ(GameObject* obj, float toDegrees, float duration, TweenOptions opt = {});
  /// Stops every tween of `obj` (no completion callbacks).
  void Remove(GameObject* obj);
  void Cancel(uint64_t id);
  bool IsTweening(GameObject* obj) const;
  size_t count() const { return tweens_.size(); }

  void PostUpdate() override;
  void WorldReset() override { tweens_.clear(); }

 private:
  enum class Kind { Move, Value, Scale, Rotate };
  struct Entry {
    uint64_t id;
    Kind kind;
    Ref<GameObject> obj;
    bool local;
    Vec3 from, to;  // to: NaN axes keep the start value
    float duration, elapsed = 0, delay;
    bool started = false;
    bool scaleFrom = false;
    bool hasOwner = false;
    EaseFn ease;
    bool ignoreTimeScale;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    float valueFrom = 0, valueTo = 0;
  };
  uint64_t Add(Entry e);
  std::vector<Entry> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace ts
