// Scene objects: name, tag, active flag, parent and children, transform and
// components. Objects are owned by the world (roots) or by their parent.
// Structural changes are safe during a frame: destruction is queued and takes
// effect at the end of the frame; new components join the next walk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/math/Math.h"

namespace ts {

class Component;
struct ClassInfo;
class World;
class GameObject;

/// One part of an object's transform (position, rotation or scale). Reads like
/// the value it holds; assigning it tells the object it moved, so systems that
/// cache world placements (the physics) look again only at what moved.
/// Assign the whole value: a write to one coordinate (`p.x = 1`) goes unseen.
template <class T>
class TransformPart : public T {
 public:
  explicit TransformPart(GameObject* owner, T value = T{}) : T(value), owner_(owner) {}
  TransformPart(const TransformPart&) = delete;
  TransformPart& operator=(const TransformPart& o) { return *this = static_cast<const T&>(o); }
  TransformPart& operator=(const T& v) {
    static_cast<T&>(*this) = v;
    Changed();
    return *this;
  }
  template <class U>
  TransformPart& operator+=(const U& v) {
    static_cast<T&>(*this) += v;
    Changed();
    return *this;
  }
  template <class U>
  TransformPart& operator-=(const U& v) {
    static_cast<T&>(*this) -= v;
    Changed();
    return *this;
  }
  template <class U>
  TransformPart& operator*=(const U& v) {
    static_cast<T&>(*this) *= v;
    Changed();
    return *this;
  }
  const T& value() const { return *this; }

 private:
  inline void Changed();
  GameObject* owner_;
};

class GameObject : public Handled {
 public:
  static constexpr const char* StaticTypeName() { return "GameObject"; }
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag;

  // --- activity ---
  bool activeSelf() const { return activeSelf_; }
  /// True when this object and all its parents are active (and it is in the world).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Showing an object for the first time creates (Awake) its components.
  void SetActive(bool active);

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  /// Child by relative path "A/B" (inactive ones included).
  GameObject* FindChild(const std::string& path) const;
  /// Moves this object under `parent` (nullptr: a root). Keeps the world pose when worldPositionStays.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject* ancestor) const;
  /// "/Root/Child/..." (names joined).
  std::string Path() const;
  bool persistent() const;  // survives scene loads
  bool pendingDestroy() const { return pendingDestroy_; }

  // --- transform ---
  TransformPart<Vec3> localPosition{this};
  TransformPart<Quat> localRotation{this};
  TransformPart<Vec3> localScale{this, Vec3{1, 1, 1}};
  /// Records that this object's placement changed (assigning a transform part
  /// does it); the physics then looks again at its colliders and its children's.
  void NoteMoved();
  /// Hands over the objects moved since the last call (nulls for ones destroyed
  /// since), and starts a new list. The physics step is the one caller.
  static void TakeMoved(std::vector<GameObject*>& out);
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  /// Rotates by Euler degrees about the local axes (self) or the world axes.
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void Translate(Vec3 delta, bool worldSpace = false);
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
  Mat4 localToWorld() const;
  Vec3 TransformPoint(Vec3 local) const { return localToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return localToWorld().Inverse().TransformPoint(world); }

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const ClassInfo& cls);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) return t;
    return nullptr;
  }
  Component* GetComponent(const ClassInfo& cls) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->activeInHierarchy())
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (includeInactive || ch->activeInHierarchy()) ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

 public:
  // Building trees outside the world (loaders, copies): no lifecycle calls.
  void AddComponentRaw(std::unique_ptr<Component> c);
  void AdoptChild(std::unique_ptr<GameObject> child);

 private:
  friend class World;
  friend class Component;
  friend class SceneBuilderAccess;
  void Attach(std::unique_ptr<Component> c);
  static bool IsComponentDead(const Component* c);
  void RefreshActive(bool parentActive);

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool inWorld_ = false;
  bool persistent_ = false;
  uint32_t movedIndex_ = kNotMoved;  // where this object sits in the moved list
  static constexpr uint32_t kNotMoved = ~0u;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
void TransformPart<T>::Changed() {
  owner_->NoteMoved();
}

}  // namespace ts
