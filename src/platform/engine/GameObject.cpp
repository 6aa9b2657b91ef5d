/*
 * Keeps the object tree, works out world transforms from it and turns activity changes into
 * component callbacks. A parent owns its children and the world owns the roots, while parent_ only
 * points back. World position, rotation and scale are computed through the parent chain on each
 * call, not cached. SetActive and SetParent end in RefreshActive, which walks down the tree and
 * has the world deliver the callbacks.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"

namespace ts {

namespace {
// Objects whose transform was assigned since the physics last looked. Never
// freed: objects may outlive any static destructor order.
std::vector<GameObject*>& MovedList() {
  static auto* list = new std::vector<GameObject*>();
  return *list;
}
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)) {}

void GameObject::NoteMoved() {
  // movedIndex_ is the object's slot in the list, so a second move before TakeMoved adds nothing
  // and an object is listed once.
  if (movedIndex_ != kNotMoved) return;
  auto& list = MovedList();
  movedIndex_ = static_cast<uint32_t>(list.size());
  list.push_back(this);
}

void GameObject::TakeMoved(std::vector<GameObject*>& out) {
  out.clear();
  out.swap(MovedList());
  // Slots of objects destroyed in the meantime are null and stay in `out`, so the caller has to
  // skip them too.
  for (GameObject* o : out)
    if (o) o->movedIndex_ = kNotMoved;
}

GameObject::~GameObject() {
  // The slot is nulled, not erased, because erasing would shift the objects behind it and break
  // their movedIndex_.
  if (movedIndex_ != kNotMoved) MovedList()[movedIndex_] = nullptr;
  // Children and components go with us; the world has already delivered
  // their callbacks.
  components_.clear();
  children_.clear();
}

bool GameObject::IsComponentDead(const Component* c) { return c->dead_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : inWorld_);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  World& w = World::Get();
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->dead_) continue;
    if (now) {
      if (!c->awoken_) w.ComponentAwake(c);
      if (!activeInHierarchy_) return;  // Awake hid us again
      if (c->enabled_ && !c->enableCalled_) w.ComponentEnabled(c, true);
    } else if (c->enableCalled_) {
      w.ComponentEnabled(c, false);
    }
  }
  // Passes the flag as it stands at this moment: a callback above may have switched this object
  // again, and `now` would be out of date.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  // `<=` lets a path ending in a slash run one last, empty part, which is skipped: for "a/" start
  // becomes 2, equal to the size, and child a is returned. An empty path returns this object, and
  // a part with no match ends in null.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty() && part != ".") {
      const GameObject* next = nullptr;
      for (auto& ch : cur->children_)
        if (ch->name == part && !ch->pendingDestroy_) {
          next = ch.get();
          break;
        }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

std::string GameObject::Path() const {
  std::string p;
  for (const GameObject* o = this; o; o = o->parent_) p = "/" + o->name + p;
  return p;
}

bool GameObject::persistent() const {
  const GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return r->persistent_;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || inWorld_)) return;
  if (newParent && newParent->IsChildOf(this)) {
    LogError("engine", "cannot parent " + Path() + " under its own child " + newParent->Path());
    return;
  }
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  std::unique_ptr<GameObject> self;
  World& w = World::Get();
  if (parent_) {
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (it->get() == this) {
        // `self` takes ownership first; erasing the slot while it still owned the object would
        // destroy it in the middle of this call.
        self = std::move(*it);
        sib.erase(it);
        break;
      }
  } else {
    self = w.DetachRoot(this);
  }
  if (!self) {
    LogError("engine", "SetParent: " + name + " has no owner");
    return;
  }
  parent_ = newParent;
  NoteMoved();  // a new parent is a new world placement, even when nothing is assigned
  if (newParent) {
    inWorld_ = false;
    persistent_ = false;
    newParent->children_.push_back(std::move(self));
  } else {
    w.AddRoot(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // World scale 6 under a parent scale of 2 gives 3. On an axis where the parent's scale is 0
    // the world value is used as it is, which avoids dividing by zero.
    localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : inWorld_);
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->localToWorld().TransformPoint(localPosition) : localPosition.value();
}

void GameObject::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->localToWorld().Inverse().TransformPoint(world) : world;
}

Quat GameObject::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation).Normalized() : localRotation.value();
}

void GameObject::SetRotation(Quat world) {
  localRotation = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 GameObject::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale.value(); }

void GameObject::Rotate(Vec3 e, bool worldSpace) {
  Quat q = Quat::Euler(e);
  if (worldSpace) SetRotation(q * rotation());
  else localRotation = (localRotation * q).Normalized();
}

void GameObject::Translate(Vec3 d, bool worldSpace) { SetPosition(position() + (worldSpace ? d : rotation() * d)); }

void GameObject::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
  if (dir.LengthSq() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

Mat4 GameObject::localToWorld() const {
  Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorld() * local : local;
}

Component* GameObject::AddComponent(const ClassInfo& cls) {
  if (!cls.create) return nullptr;
  auto c = cls.create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

Component* GameObject::GetComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (!c->dead_ && c->classInfo().IsA(cls)) return c.get();
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    World& w = World::Get();
    w.ComponentAwake(raw);
    // Awake may have disabled the component, hidden the object or marked the component dead, so
    // all three are checked after it.
    if (raw->enabled_ && activeInHierarchy_ && !raw->dead_) w.ComponentEnabled(raw, true);
  }
}

}  // namespace ts

namespace ts {
// Unlike Attach, runs no callback even on an active object; a component added this way is woken
// when RefreshActive next turns the object active.
void GameObject::AddComponentRaw(std::unique_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(std::move(c));
}
void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}
}  // namespace ts
