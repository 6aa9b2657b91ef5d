// Components and their lifecycle.
//
// The order of a frame, every step, is written in platform/engine/Loop.h.
// Created (Awake) runs once, when the object is first active in the
// hierarchy; OnEnable / OnDisable follow the component's enabled flag and its
// object's activity. A component added during a walk joins the next one.
// Callbacks only run while the component is enabled on an active object
// (Awake and OnDestroy excepted). A NullReference thrown by a callback is
// logged with the component and callback names and the frame goes on.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Sequence.h"

namespace ts {

class Collider;
struct Collision;

class Component : public Handled {
 public:
  static constexpr const char* StaticTypeName() { return "Component"; }
  static ClassInfo& StaticClass();
  virtual const ClassInfo& classInfo() const { return StaticClass(); }
  ~Component() override;

  GameObject& gameObject() const { return *object_; }
  GameObject* owner() const { return object_; }
  /// The transform is the object's.
  GameObject& transform() const { return *object_; }
  const std::string& name() const { return object_->name; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
  bool started() const { return started_; }
  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }

  // --- lifecycle (override what you need) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  /// A finger pressed and released on this object's collider.
  virtual void OnTap() {}
  virtual void OnApplicationPause(bool) {}
  /// Hidden objects of this component's scene that it keeps hidden for the
  /// whole run (the alternatives it did not pick). Asked before Awake, while a
  /// scene is readied: everything else hidden may show in play and is made
  /// ahead, these are not.
  virtual void NeverShown(std::vector<const GameObject*>& /*out*/) const {}

  // --- delays (game time) ---
  /// Calls the bindable operation `method` (no arguments) after `delay` seconds.
  void Invoke(const std::string& method, float delay);
  /// First after `delay`, then every `period` seconds.
  void InvokeRepeating(const std::string& method, float delay, float period);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  // --- timed sequences ---
  /// Runs the sequence up to its first wait now; returns an id for StopSequence.
  uint64_t StartSequence(Sequence seq);
  void StopSequence(uint64_t id);
  void StopAllSequences();

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable delivered, OnDisable owed
  bool started_ = false;
  bool dead_ = false;             // destroyed (queued or done)
  unsigned char frameHooks_ = 0;  // the FrameHooks of its class, set when it wakes
  size_t liveIndex_ = 0;          // slot in the world's walk list
};

}  // namespace ts
