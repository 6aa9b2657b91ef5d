// The contact pass: whether two colliders touch, and the enter / stay / exit
// events it delivers to both sides.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace ts::physbridge {

// --- contacts ----------------------------------------------------------------------

bool Simulation::Touch(const Slot& A, const Slot& B, bool trigger, Vec3& point, Vec3& normal) const {
  Vec3 pa, pb;
  if (trigger) {
    // Trigger callbacks carry no contact point: the cheaper test will do.
    if (phys::Overlap(A.shape, B.shape, nullptr)) return true;
  } else {
    const float d = phys::Distance(A.shape, B.shape, &pa, &pb);
    // A gap of up to kContactSlop still counts as touching, which keeps bodies that rest a hair
    // apart in contact.
    if (d <= kContactSlop) {
      point = (pa + pb) * 0.5f;
      // With a gap, the normal points from A to B. Once the nearest points practically coincide
      // they give no direction, so the overlap test supplies normal and point.
      if (d > 1e-6f) {
        normal = (pb - pa) / d;
      } else {
        phys::Contact c;
        phys::Overlap(A.shape, B.shape, &c);
        normal = c.normal;
        point = c.point;
      }
      return true;
    }
  }
  // Apart now, but they may have met during the step (a thin volume passed).
  const Vec3 rel = (ShapeCenter(A.shape) - ShapeCenter(A.start)) - (ShapeCenter(B.shape) - ShapeCenter(B.start));
  // `rel` is A's motion as seen from B, so B can be held at its start. If A moves 3 along x and B
  // moves 1 against it, len is 4.
  const float len = rel.Length();
  if (len < 1e-5f) return false;
  Vec3 n;
  // A result of `len` or more means the two never met on the way.
  const float t = phys::SweepDistance(A.start, rel, len, B.start, &n);
  if (t >= len) return false;
  // Moves A to the moment of contact, the fraction t / len of its path, to read the contact point
  // there.
  phys::Distance(phys::Translated(A.start, rel * (t / len)), B.start, &pa, &pb);
  point = (pa + pb) * 0.5f;
  normal = -n;
  return true;
}

Simulation::Event Simulation::MakeEvent(Kind kind, const ContactRec& c) const {
  const Slot& A = slots_[c.a];
  const Slot& B = slots_[c.b];
  Event e;
  e.kind = kind;
  e.a = A.ref;
  e.b = B.ref;
  e.bodyObjA = A.bodyObj;
  e.bodyObjB = B.bodyObj;
  e.rbA = A.body;
  e.rbB = B.body;
  e.point = c.point;
  e.normal = c.normal;
  // Velocities are copied now, so a callback that changes one does not alter what later receivers
  // see.
  e.velA = A.body ? A.body.get()->velocity : Vec3{};
  e.velB = B.body ? B.body.get()->velocity : Vec3{};
  return e;
}

void Simulation::Deliver(const Event& e, bool sideA) {
  const Ref<Collider>& selfRef = sideA ? e.a : e.b;
  const Ref<Collider>& otherRef = sideA ? e.b : e.a;
  Collider* self = selfRef.get();
  Collider* other = otherRef.get();
  if (!self || !other) return;
  const bool collision =
      e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionStay || e.kind == Kind::CollisionExit;
  if (collision) {
    scratch_.collider = other;
    scratch_.gameObject = other->owner();
    scratch_.rigidbody = (sideA ? e.rbB : e.rbA).get();
    // Own velocity minus the other's: with A at 5 and B at 2 on one axis, A is told 3 and B -3.
    scratch_.relativeVelocity = sideA ? e.velA - e.velB : e.velB - e.velA;
    scratch_.contacts.clear();
    // The stored normal is turned for side A, so each side gets its own direction. An exit carries
    // no contact.
    if (e.kind != Kind::CollisionExit) scratch_.contacts.push_back({e.point, sideA ? -e.normal : e.normal});
  }
  Ref<GameObject> targets[2] = {self->owner(), sideA ? e.bodyObjA : e.bodyObjB};
  // When collider and body share an object, its components must not be called twice.
  if (targets[1] == targets[0].get()) targets[1].reset();
  World& w = World::Get();
  for (const Ref<GameObject>& t : targets) {
    // Goes by index and looks everything up again each round, because a callback may destroy
    // either collider or the object, or change the component list.
    for (size_t i = 0;; ++i) {
      GameObject* o = t.get();
      other = otherRef.get();
      if (!o || !other || !selfRef || i >= o->components().size()) break;
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case Kind::TriggerEnter: w.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); }); break;
        case Kind::TriggerStay: w.Guard(c, "OnTriggerStay", [&] { c->OnTriggerStay(*other); }); break;
        case Kind::TriggerExit: w.Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(*other); }); break;
        case Kind::CollisionEnter: w.Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(scratch_); }); break;
        case Kind::CollisionStay: w.Guard(c, "OnCollisionStay", [&] { c->OnCollisionStay(scratch_); }); break;
        case Kind::CollisionExit: w.Guard(c, "OnCollisionExit", [&] { c->OnCollisionExit(scratch_); }); break;
      }
    }
  }
}

void Simulation::Dispatch(const Event& e) {
  if (!e.a || !e.b) return;  // one side was destroyed: nobody to name it to
  Deliver(e, true);
  // Side A's callbacks may have destroyed something, so Deliver checks both colliders again.
  Deliver(e, false);
}

}  // namespace ts::physbridge
