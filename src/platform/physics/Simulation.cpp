// The physics world's registry of colliders, bodies and trains, and one
// step: free bodies, riders and trains move (SimulationTrains.cpp), the
// colliders follow, then the contact pass (SimulationContacts.cpp) reports
// what touches.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace ts::physbridge {

namespace {

// Exact comparison is enough here, since the answer only decides whether a broad-phase update can
// be skipped.
bool SameBox(const phys::Aabb& a, const phys::Aabb& b) { return a.min == b.min && a.max == b.max; }

phys::Aabb Union(const phys::Aabb& a, const phys::Aabb& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

}  // namespace

// Built on the first call and never deleted, so the reference stays good until the process ends.
Simulation& Sim() {
  static Simulation* s = [] {
    PhysicsWorld::Get();  // takes part in the frame from the first component on
    return new Simulation();
  }();
  return *s;
}

// The reserved sizes are starting capacities, not limits. Reset() rebuilds the broad phase with
// the same 16, so change both together.
Simulation::Simulation() : broad_(16.0f) {
  pairs_.reserve(256);
  contacts_.reserve(64);
  next_.reserve(64);
  events_.reserve(64);
  scratch_.contacts.reserve(4);
}

// --- registry ------------------------------------------------------------------

void Simulation::Owners(const GameObject* o, Ref<Rigidbody>& body, Ref<RailVehicle>& vehicle,
                        Ref<RailRider>& rider) const {
  // Finds the nearest of each kind, starting at the object itself and walking up to the root. The
  // three searches are independent: the body may sit on a child and the vehicle two levels higher.
  // Clearing first matters because RefreshOwners passes in refs that are already filled, and the
  // tests below would otherwise keep an owner the object has since left.
  body.reset();
  vehicle.reset();
  rider.reset();
  for (const GameObject* p = o; p; p = p->parent()) {
    if (!body)
      if (auto* rb = p->GetComponent<Rigidbody>()) body = rb;
    if (!vehicle)
      if (auto* v = p->GetComponent<RailVehicle>()) vehicle = v;
    if (!rider)
      if (auto* r = p->GetComponent<RailRider>()) rider = r;
  }
}

// The signature is the one UpdateShape stored last. A slot without a shape never counts as
// unchanged, so a collider that failed is tried again.
bool Simulation::Unchanged(const Slot& s) const { return s.hasShape && s.signature == ShapeSignature(*s.col, s.kind); }

// Builds the shape from the current pose into `out` and leaves s.shape and s.start alone, because
// callers differ in which of the two they set. `reported` is cleared only with the whole slot, so
// a collider that keeps failing logs one error per registration.
bool Simulation::UpdateShape(uint32_t id, phys::Shape& out) {
  Slot& s = slots_[id];
  s.signature = ShapeSignature(*s.col, s.kind);
  std::string err;
  if (!ColliderShape(*s.col, s.kind, WorldPose(s.col->gameObject()), out, err)) {
    if (!s.reported) LogError("physics", Where(*s.col) + ": " + err + "; it takes no part in contacts");
    s.reported = true;
    s.hasShape = false;
    return false;
  }
  s.hasShape = true;
  return true;
}

// Fixes where the collider stands at the start of the step. Step later replaces only `shape`, so
// the way from `start` to `shape` is the motion that the sweeps in Touch and FinishVehicle work
// with.
void Simulation::RefreshStart(uint32_t id) {
  Slot& s = slots_[id];
  if (!s.alive) return;
  s.trigger = s.col->isTrigger;
  // Nothing changed since the shape was last built, so the end of the previous step is the start
  // of this one.
  if (s.inBroad && Unchanged(s)) {
    s.start = s.shape;
    return;
  }
  phys::Shape sh;
  if (!UpdateShape(id, sh)) {
    if (s.inBroad) broad_.Remove(s.proxy);
    s.inBroad = false;
    return;
  }
  s.start = s.shape = sh;
  if (!s.inBroad) {
    Insert(id);
  } else if (s.isStatic) {
    // Only scenery gets its box here. A moving slot is given one later in Step that covers its
    // whole path.
    const phys::Aabb b = phys::Bounds(sh);
    if (!SameBox(b, s.bounds)) {
      s.bounds = b;
      broad_.Update(s.proxy, b);
    }
  }
}

// Descends into the children because a moved parent carries them along. The `recheck` flag keeps a
// slot from being queued twice when both a parent and its child are in the moved list. Moving
// slots are passed over, as Step refreshes them anyway.
void Simulation::QueueRecheck(const GameObject& o) {
  for (const auto& comp : o.components()) {
    auto it = slotOf_.find(comp.get());
    if (it == slotOf_.end()) continue;
    Slot& s = slots_[it->second];
    if (!s.isStatic || s.recheck) continue;
    s.recheck = true;
    recheck_.push_back(it->second);
  }
  for (const auto& child : o.children()) QueueRecheck(*child);
}

// Does nothing without a shape or when already inserted. The broad phase may refuse a box by
// throwing; the slot then counts as having no shape, which keeps it out of the contact pass until
// a later refresh succeeds.
void Simulation::Insert(uint32_t id) {
  Slot& s = slots_[id];
  if (!s.hasShape || s.inBroad) return;
  s.bounds = phys::Bounds(s.shape);
  try {
    s.proxy = broad_.Insert(s.bounds, id, s.isStatic);
    s.inBroad = true;
  } catch (const std::invalid_argument& e) {
    if (!s.reported) LogError("physics", Where(*s.col) + ": " + e.what() + "; it takes no part in contacts");
    s.reported = true;
    s.hasShape = false;
  }
}

// The broad phase is told static or moving at insertion, so a change means removing and inserting
// again. `s` must be an element of slots_, since its id is worked out from its address. The caller
// keeps moving_ in line.
void Simulation::SetStatic(Slot& s, bool isStatic) {
  if (s.isStatic == isStatic) return;
  uint32_t id = static_cast<uint32_t>(&s - slots_.data());
  if (s.inBroad) {
    broad_.Remove(s.proxy);
    s.inBroad = false;
  }
  s.isStatic = isStatic;
  Insert(id);
}

// Colliders with no supported shape kind and ones already registered are ignored. The slot index
// is the collider's id in the broad phase, the contacts and moving_, and it stays the same until
// RemoveCollider frees it for reuse.
void Simulation::AddCollider(Collider* c) {
  phys::ShapeKind kind;
  if (!ShapeKindOf(*c, kind) || slotOf_.count(c)) return;
  uint32_t id;
  if (!freeSlots_.empty()) {
    id = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    id = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Taken only after emplace_back, which may move the whole array.
  Slot& s = slots_[id];
  s = Slot{};
  s.ref = c;
  s.col = c;
  s.kind = kind;
  s.alive = true;
  s.trigger = c->isTrigger;
  Owners(c->owner(), s.body, s.vehicle, s.rider);
  s.bodyObj = s.body ? s.body->owner() : nullptr;
  // With no body, vehicle or rider above it, nothing in a step moves the collider, so it counts as
  // scenery.
  s.isStatic = !s.body && !s.vehicle && !s.rider;
  slotOf_[c] = id;
  phys::Shape sh;
  if (UpdateShape(id, sh)) {
    s.start = s.shape = sh;
    Insert(id);
  }
  if (!s.isStatic) moving_.push_back(id);
}

void Simulation::RemoveCollider(Collider* c) {
  auto it = slotOf_.find(c);
  if (it == slotOf_.end()) return;
  const uint32_t id = it->second;
  slotOf_.erase(it);
  // Its contacts end now; the ones still there hear of it at the next step.
  size_t j = 0;
  // Compacts contacts_ in place and keeps its order, because the merge in Step relies on both
  // lists being sorted by key.
  for (size_t i = 0; i < contacts_.size(); ++i) {
    const ContactRec& r = contacts_[i];
    if (r.a == id || r.b == id) leftovers_.push_back(MakeEvent(r.trigger ? Kind::TriggerExit : Kind::CollisionExit, r));
    else contacts_[j++] = r;
  }
  contacts_.resize(j);
  Slot& s = slots_[id];
  if (s.inBroad) broad_.Remove(s.proxy);
  if (!s.isStatic) moving_.erase(std::remove(moving_.begin(), moving_.end(), id), moving_.end());
  // Cleared only after the exit events are built, since MakeEvent reads the slot. With its
  // contacts gone too, the next collider to get this id does not inherit them.
  s = Slot{};
  freeSlots_.push_back(id);
}

// Adding a body twice has no effect. Colliders below it may turn from scenery into moving ones, so
// the owners are worked out again at the next step, and a train above it gathers its bodies anew.
void Simulation::AddBody(Rigidbody* rb) {
  for (auto& b : bodies_)
    if (b.rb.get() == rb) return;
  BodyRec rec;
  rec.rb = rb;
  Ref<Rigidbody> dummy;
  // The body found here would be `rb` itself, so that result is dropped.
  Owners(rb->owner(), dummy, rec.vehicle, rec.rider);
  bodies_.push_back(rec);
  ownersDirty_ = true;
  for (auto& v : vehicles_)
    if (v->v && rb->owner()->IsChildOf(v->v->owner())) v->needGather = true;
}

void Simulation::RemoveBody(Rigidbody* rb) {
  for (auto it = bodies_.begin(); it != bodies_.end(); ++it)
    if (it->rb.get() == rb) {
      bodies_.erase(it);
      break;
    }
  ownersDirty_ = true;
  for (auto& v : vehicles_)
    if (v->v && rb->owner()->IsChildOf(v->v->owner())) v->needGather = true;
}

Simulation::Vehicle* Simulation::FindVehicle(const RailVehicle* v) const {
  for (auto& s : vehicles_)
    if (s->v.get() == v) return s.get();
  return nullptr;
}

// Switching a train off keeps its record, with its spine and bodies, so that Gather can carry on
// from there when it is switched on again. Records go away in Step once their component is gone.
// They are held by pointer, so a Vehicle stays at its address while the list grows.
void Simulation::VehicleEnabled(RailVehicle* v, bool on) {
  Vehicle* s = FindVehicle(v);
  if (!s && on) {
    vehicles_.push_back(std::make_unique<Vehicle>());
    s = vehicles_.back().get();
    s->v = v;
    s->bodies.reserve(16);
  }
  if (!s) return;
  s->active = on;
  if (on) s->needGather = true;
  ownersDirty_ = true;
}

// Removing first keeps a rider that is enabled twice from being listed, and so moved, twice.
void Simulation::RiderEnabled(RailRider* r, bool on) {
  riders_.erase(
      std::remove_if(riders_.begin(), riders_.end(), [&](const Ref<RailRider>& x) { return !x || x.get() == r; }),
      riders_.end());
  if (on) riders_.push_back(r);
  ownersDirty_ = true;
}

// Rebuilds moving_ from nothing after bodies, trains or riders came or went. For example, a
// crate's collider that was scenery becomes moving once a Rigidbody is added to its parent.
void Simulation::RefreshOwners() {
  ownersDirty_ = false;
  moving_.clear();
  for (uint32_t id = 0; id < slots_.size(); ++id) {
    Slot& s = slots_[id];
    if (!s.alive || !s.ref) continue;
    Owners(s.col->owner(), s.body, s.vehicle, s.rider);
    s.bodyObj = s.body ? s.body->owner() : nullptr;
    SetStatic(s, !s.body && !s.vehicle && !s.rider);
    if (!s.isStatic) moving_.push_back(id);
  }
  for (auto& b : bodies_) {
    Ref<Rigidbody> dummy;
    if (b.rb) Owners(b.rb->owner(), dummy, b.vehicle, b.rider);
  }
}

// The leader is the first body in the order Gather found them. The result is null for an unknown
// train and for one that has not gathered any bodies yet.
Rigidbody* Simulation::LeaderOf(const RailVehicle* v) const {
  Vehicle* s = FindVehicle(v);
  if (!s || s->bodies.empty()) return nullptr;
  return s->bodies.front().rb.get();
}

// --- the step ---------------------------------------------------------------------

void Simulation::Step(float dt) {
  rails.Flush(true);
  vehicles_.erase(std::remove_if(vehicles_.begin(), vehicles_.end(), [](const auto& v) { return !v->v; }),
                  vehicles_.end());
  riders_.erase(std::remove_if(riders_.begin(), riders_.end(), [](const Ref<RailRider>& r) { return !r; }),
                riders_.end());
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const BodyRec& b) { return !b.rb; }), bodies_.end());
  // Must come before the refresh below, because it rebuilds moving_ and may turn scenery into
  // moving slots.
  if (ownersDirty_) RefreshOwners();

  // Where everything is at the start (game code may have moved any of it).
  // Scenery is looked at only when it or a parent moved, so a step costs what
  // moves, not what stands.
  GameObject::TakeMoved(movedObjects_);
  for (GameObject* o : movedObjects_)
    if (o) QueueRecheck(*o);
  for (uint32_t id : moving_) RefreshStart(id);
  for (uint32_t id : recheck_) {
    slots_[id].recheck = false;
    if (slots_[id].isStatic) RefreshStart(id);
  }
  recheck_.clear();

  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec& rec = bodies_[i];
    Rigidbody* rb = rec.rb.get();
    if (!rb || !rb->isActiveAndEnabled()) continue;
    // Pushes on the bodies of a running train are left pending here, since PlanVehicle reads and
    // clears them.
    if (rec.vehicle || rec.rider) {
      // The train or rider moves it; a train that is switched off drops the push.
      if (rec.rider || !rec.vehicle->isActiveAndEnabled()) rb->ClearPending();
      continue;
    }
    IntegrateFree(*rb, dt);
  }
  for (size_t i = 0; i < riders_.size(); ++i) {
    RailRider* r = riders_[i].get();
    if (r && r->isActiveAndEnabled() && r->speed != 0) r->Move(r->speed * dt);
  }
  // Both lists run parallel to vehicles_. A train that is not planned keeps a distance of zero,
  // which FinishVehicle takes as no movement.
  plans_.assign(vehicles_.size(), 0.0f);
  planResults_.assign(vehicles_.size(), rail::AdvanceResult{});
  for (size_t k = 0; k < vehicles_.size(); ++k) {
    Vehicle& vs = *vehicles_[k];
    if (vs.active && vs.v && vs.v->isActiveAndEnabled()) PlanVehicle(vs, dt, plans_[k], planResults_[k]);
  }

  // Moving colliders follow; their broad-phase boxes cover the whole step,
  // and the slop, so a train resting a hair short of a wall stays in touch.
  for (uint32_t id : moving_) {
    Slot& s = slots_[id];
    if (!s.alive || !s.hasShape) continue;
    if (!Unchanged(s)) {
      phys::Shape sh;
      if (!UpdateShape(id, sh)) {
        if (s.inBroad) broad_.Remove(s.proxy);
        s.inBroad = false;
        continue;
      }
      s.shape = sh;
    }
    // A box that goes from x 0..1 to x 3..4 gets 0..4, so a thin wall at x 2 is still paired with
    // it.
    phys::Aabb b = Union(phys::Bounds(s.start), phys::Bounds(s.shape));
    b.min -= Vec3{kContactSlop, kContactSlop, kContactSlop};
    b.max += Vec3{kContactSlop, kContactSlop, kContactSlop};
    // Insert stores the box of the end position only; the test below then widens it to the whole
    // path.
    if (!s.inBroad) { Insert(id); }
    if (s.inBroad && !SameBox(b, s.bounds)) {
      s.bounds = b;
      broad_.Update(s.proxy, b);
    }
  }
  // Has to follow the box updates and precede FinishVehicle, which looks for obstacles among these
  // pairs.
  broad_.FindPairs(pairs_);

  for (size_t k = 0; k < vehicles_.size(); ++k) {
    Vehicle& vs = *vehicles_[k];
    if (vs.active && vs.placed && vs.v && vs.v->isActiveAndEnabled()) FinishVehicle(vs, plans_[k], planResults_[k]);
  }

  next_.clear();
  for (const auto& [ia, ib] : pairs_) {
    const Slot& A = slots_[ia];
    const Slot& B = slots_[ib];
    if (!A.alive || !B.alive || !A.hasShape || !B.hasShape) continue;
    // A train, a body or a rider does not touch itself.
    if (A.vehicle && A.vehicle.handle() == B.vehicle.handle()) continue;
    // The owner is tested for being set first, so two colliders that both lack one are not taken
    // for parts of the same thing.
    if (A.body && A.body.handle() == B.body.handle()) continue;
    if (A.rider && A.rider.handle() == B.rider.handle()) continue;
    const bool trigger = A.trigger || B.trigger;
    Vec3 point, normal;
    if (!Touch(A, B, trigger, point, normal)) continue;
    // The key holds ia in the upper 32 bits and ib in the lower, so sorting goes by ia and then
    // ib. A pair is matched with last step's record only if its ids come in the same order again.
    next_.push_back({(static_cast<uint64_t>(ia) << 32) | ib, ia, ib, trigger, point, normal});
  }
  std::sort(next_.begin(), next_.end(), [](const ContactRec& x, const ContactRec& y) { return x.key < y.key; });

  events_.clear();
  size_t i = 0, j = 0;
  // Walks last step's contacts and the new ones side by side, both sorted by key. Old keys 3 and 7
  // against new keys 7 and 9 give exit 3, stay 7, enter 9.
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() || (i < contacts_.size() && contacts_[i].key < next_[j].key)) {
      events_.push_back(MakeEvent(contacts_[i].trigger ? Kind::TriggerExit : Kind::CollisionExit, contacts_[i]));
      ++i;
    } else if (i == contacts_.size() || next_[j].key < contacts_[i].key) {
      events_.push_back(MakeEvent(next_[j].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, next_[j]));
      ++j;
    } else {
      if (contacts_[i].trigger == next_[j].trigger) {
        events_.push_back(MakeEvent(next_[j].trigger ? Kind::TriggerStay : Kind::CollisionStay, next_[j]));
      } else {
        // A collider switched between trigger and solid while touching: the old kind ends and the
        // new one begins, so each enter gets an exit of its own kind.
        events_.push_back(MakeEvent(contacts_[i].trigger ? Kind::TriggerExit : Kind::CollisionExit, contacts_[i]));
        events_.push_back(MakeEvent(next_[j].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, next_[j]));
      }
      ++i;
      ++j;
    }
  }
  // Swapped before any callback runs, so a collider removed by a callback is taken out of the
  // current contacts and not last step's.
  contacts_.swap(next_);

  // Callbacks may destroy objects and switch colliders: events hold handles,
  // and contacts ended meanwhile are queued for the next step.
  dispatching_.swap(leftovers_);
  // Exits of colliders removed since the last step go out before the events of this one.
  for (const Event& e : dispatching_) Dispatch(e);
  dispatching_.clear();
  for (const Event& e : events_) Dispatch(e);
}

// In a frame where time stands still, pushes are thrown away, or they would pile up and act all at
// once when time runs again.
void Simulation::EndFrame() {
  if (Time::deltaTime > 0) return;
  for (auto& b : bodies_)
    if (Rigidbody* rb = b.rb.get()) rb->DiscardPending();
}

// Forgets every registration, so colliders, bodies, trains and riders that live on must be added
// again to take part.
void Simulation::Reset() {
  slots_.clear();
  freeSlots_.clear();
  slotOf_.clear();
  moving_.clear();
  recheck_.clear();
  bodies_.clear();
  vehicles_.clear();
  riders_.clear();
  broad_ = phys::BroadPhase(16.0f);
  pairs_.clear();
  contacts_.clear();
  next_.clear();
  events_.clear();
  leftovers_.clear();
  dispatching_.clear();
  rails.Reset();
  ownersDirty_ = false;
}

// Builds each shape from its current pose, not from the slots, so moves made since the last step
// count. Every registered collider is tested, triggers included. `dir` need not have unit length,
// and distances are in world units.
Collider* Simulation::Raycast(Vec3 origin, Vec3 dir, float maxDistance, Vec3* hitPoint) {
  // Written as a negated comparison so that a NaN distance is refused as well.
  if (!Finite(origin) || !Finite(dir) || dir.LengthSq() < 1e-12f || !(maxDistance > 0)) return nullptr;
  const Vec3 u = dir.Normalized();
  Collider* found = nullptr;
  float best = maxDistance;
  for (uint32_t id = 0; id < slots_.size(); ++id) {
    Slot& s = slots_[id];
    if (!s.alive || !s.ref) continue;
    phys::Shape sh;
    std::string err;
    if (!ColliderShape(*s.col, s.kind, WorldPose(s.col->gameObject()), sh, err)) continue;
    const float t = RayShape(origin, u, sh);
    // A negative t is a miss. A hit at exactly maxDistance counts, and of two equally near hits
    // the one in the lower slot wins.
    if (t < 0 || t > best || (found && t == best)) continue;
    best = t;
    found = s.col;
  }
  if (found && hitPoint) *hitPoint = origin + u * best;
  return found;
}

}  // namespace ts::physbridge
