// One physics step: free bodies, riders and trains move, the colliders follow,
// then the contact pass reports what touches.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace ts::physbridge {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool SameBox(const phys::Aabb& a, const phys::Aabb& b) { return a.min == b.min && a.max == b.max; }

phys::Aabb Union(const phys::Aabb& a, const phys::Aabb& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

std::string Where(const Component& c) { return c.classInfo().name + " on " + c.gameObject().Path(); }

std::string Fmt(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// Wheel radius from a round collider on the wheel's own object, 0 if none.
float RoundRadius(const GameObject& o) {
  for (auto& comp : o.components()) {
    auto* col = dynamic_cast<const Collider*>(comp.get());
    if (!col || dynamic_cast<const BoxCollider*>(col) || dynamic_cast<const RailCollider*>(col)) continue;
    phys::Shape s;
    std::string err;
    if (ColliderShape(*col, WorldPose(o), s, err) && s.radius > 0) return s.radius;
  }
  return 0;
}

}  // namespace

Simulation& Sim() {
  static Simulation* s = [] {
    PhysicsWorld::Get();  // takes part in the frame from the first component on
    return new Simulation();
  }();
  return *s;
}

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

bool Simulation::Unchanged(const Slot& s) const { return s.hasShape && s.signature == ShapeSignature(*s.col, s.kind); }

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

void Simulation::RefreshStart(uint32_t id) {
  Slot& s = slots_[id];
  if (!s.alive) return;
  s.trigger = s.col->isTrigger;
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
    const phys::Aabb b = phys::Bounds(sh);
    if (!SameBox(b, s.bounds)) {
      s.bounds = b;
      broad_.Update(s.proxy, b);
    }
  }
}

void Simulation::QueueRecheck(const GameObject& o) {
  for (const auto& comp : o.components()) {
    auto* col = dynamic_cast<const Collider*>(comp.get());
    if (!col) continue;
    auto it = slotOf_.find(col);
    if (it == slotOf_.end()) continue;
    Slot& s = slots_[it->second];
    if (!s.isStatic || s.recheck) continue;
    s.recheck = true;
    recheck_.push_back(it->second);
  }
  for (const auto& child : o.children()) QueueRecheck(*child);
}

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
  Slot& s = slots_[id];
  s = Slot{};
  s.ref = c;
  s.col = c;
  s.kind = kind;
  s.alive = true;
  s.trigger = c->isTrigger;
  Owners(c->owner(), s.body, s.vehicle, s.rider);
  s.bodyObj = s.body ? s.body->owner() : nullptr;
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
  for (size_t i = 0; i < contacts_.size(); ++i) {
    const ContactRec& r = contacts_[i];
    if (r.a == id || r.b == id)
      leftovers_.push_back(MakeEvent(r.trigger ? Kind::TriggerExit : Kind::CollisionExit, r));
    else
      contacts_[j++] = r;
  }
  contacts_.resize(j);
  Slot& s = slots_[id];
  if (s.inBroad) broad_.Remove(s.proxy);
  if (!s.isStatic) moving_.erase(std::remove(moving_.begin(), moving_.end(), id), moving_.end());
  s = Slot{};
  freeSlots_.push_back(id);
}

void Simulation::AddBody(Rigidbody* rb) {
  for (auto& b : bodies_)
    if (b.rb.get() == rb) return;
  BodyRec rec;
  rec.rb = rb;
  Ref<Rigidbody> dummy;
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

void Simulation::RiderEnabled(RailRider* r, bool on) {
  riders_.erase(
      std::remove_if(riders_.begin(), riders_.end(), [&](const Ref<RailRider>& x) { return !x || x.get() == r; }),
      riders_.end());
  if (on) riders_.push_back(r);
  ownersDirty_ = true;
}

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

Rigidbody* Simulation::LeaderOf(const RailVehicle* v) const {
  Vehicle* s = FindVehicle(v);
  if (!s || s->bodies.empty()) return nullptr;
  return s->bodies.front().rb.get();
}

// --- free bodies -----------------------------------------------------------------

namespace {
float CheckedMass(Rigidbody& rb) {
  if (std::isfinite(rb.mass) && rb.mass > 0) return rb.mass;
  LogError("physics", Where(rb) + ": mass " + std::to_string(rb.mass) + " must be positive; using 1");
  rb.mass = 1;
  return 1;
}
}  // namespace

void Simulation::IntegrateFree(Rigidbody& rb, float dt) {
  if (rb.isKinematic) {
    rb.ClearPending();
    return;
  }
  const float m = CheckedMass(rb);
  Vec3 v = rb.velocity + rb.pendingForce() * (dt / m);
  if (rb.useGravity) v.y -= kGravity * dt;
  v *= std::max(0.0f, 1.0f - std::max(0.0f, rb.drag) * dt);
  // Unit inertia per unit mass: a free body is no wheel model.
  Vec3 w = rb.angularVelocity + rb.pendingTorque() * (dt / m);
  const float cap = std::max(0.0f, rb.maxAngularVelocity);
  float wl = w.Length();
  if (wl > cap) {
    w *= cap / wl;
    wl = cap;
  }
  if (!Finite(v) || !Finite(w)) {
    LogError("physics", Where(rb) + ": velocity is not finite; the body is stopped");
    v = w = {};
    wl = 0;
  }
  rb.velocity = v;
  rb.angularVelocity = w;
  GameObject& o = rb.gameObject();
  if (v.LengthSq() > 0) o.SetPosition(o.position() + v * dt);
  if (wl > 0) o.localRotation = (o.localRotation * Quat::AngleAxis(wl * dt * kRad2Deg, w)).Normalized();
  rb.ClearPending();
}

// --- trains ----------------------------------------------------------------------

void Simulation::Gather(Vehicle& vs) {
  vs.needGather = false;
  vs.generation = rails.generation();
  RailVehicle& v = *vs.v;
  GameObject& root = v.gameObject();
  std::vector<Rigidbody*> found;
  root.GetComponentsInChildren(found, false);
  std::vector<VBody> old;
  old.swap(vs.bodies);
  const bool keep = vs.placed && !vs.spine.empty() && vs.generation == vs.spineGeneration;
  std::vector<bool> known;
  for (Rigidbody* rb : found) {
    if (!rb->isActiveAndEnabled()) continue;
    Ref<Rigidbody> b;
    Ref<RailVehicle> veh;
    Ref<RailRider> r;
    Owners(rb->owner(), b, veh, r);
    if (veh.get() != &v) continue;  // a train inside a train rides its own rails
    VBody nb;
    bool was = false;
    for (const VBody& o : old)
      if (o.rb.get() == rb) {
        nb = o;
        was = true;
      }
    nb.rb = rb;
    const bool hasInfo = rb->GetComponent<WheelInfo>() != nullptr;
    const float round = RoundRadius(rb->gameObject());
    float radius = hasInfo && rb->GetComponent<WheelInfo>()->radius > 0 ? rb->GetComponent<WheelInfo>()->radius
                   : round > 0                                          ? round
                                                                        : v.wheelRadius;
    if (!(radius > 0) || !std::isfinite(radius)) {
      LogError("physics", Where(v) + ": wheel radius " + std::to_string(radius) + " of " + rb->gameObject().Path() +
                              " must be positive; using 0.5");
      radius = 0.5f;
    }
    nb.radius = radius;
    nb.wheel = nb.wheel || hasInfo || round > 0;
    vs.bodies.push_back(nb);
    known.push_back(was && keep);
  }
  if (vs.bodies.empty()) {
    if (!vs.warned) LogError("physics", Where(v) + ": no active Rigidbody below it; the train has nothing to move");
    vs.warned = true;
    vs.placed = false;
    return;
  }
  vs.totalMass = 0;
  for (VBody& b : vs.bodies) vs.totalMass += CheckedMass(*b.rb);

  const rail::RailNetwork& net = rails.net();
  size_t ref = vs.bodies.size();
  for (size_t i = 0; i < known.size(); ++i)
    if (known[i]) {
      ref = i;
      break;
    }
  if (ref < vs.bodies.size()) {
    // Already on the rails: newcomers join where they stand next to a known body.
    const rail::RailSample at = net.SampleCursor(vs.spine.At(net, vs.bodies[ref].along));
    for (size_t i = 0; i < vs.bodies.size(); ++i) {
      if (known[i]) continue;
      VBody& b = vs.bodies[i];
      const WorldXf xf = WorldPose(b.rb->gameObject());
      b.along = std::clamp(vs.bodies[ref].along + Dot(xf.pos - at.position, at.tangent), 0.0f, vs.spine.length());
      const rail::RailSample smp = net.SampleCursor(vs.spine.At(net, b.along));
      const Quat frame = Quat::LookRotation(smp.tangent);
      b.offset = frame.Inverse() * (xf.pos - smp.position);
      b.relative = (frame.Inverse() * xf.rot).Normalized();
      b.tangent = smp.tangent;
      b.spin = 0;
    }
    return;
  }
  // Fresh: face the way the train faced on the rails, or the root's forward.
  Vec3 forward = root.forward();
  if (vs.placed && !old.empty())
    forward = WorldPose(vs.bodies[0].rb->gameObject()).rot * vs.bodies[0].relative.Inverse() * Vec3::Forward();
  forward.y = 0;
  forward = forward.LengthSq() > 1e-12f ? forward.Normalized() : Vec3::Forward();
  const Vec3 p0 = WorldPose(vs.bodies[0].rb->gameObject()).pos;
  std::vector<float> along;
  for (VBody& b : vs.bodies) along.push_back(Dot(WorldPose(b.rb->gameObject()).pos - p0, forward));
  vs.placed = Lay(vs, forward, along);
}

bool Simulation::Lay(Vehicle& vs, Vec3 forward, const std::vector<float>& along) {
  const rail::RailNetwork& net = rails.net();
  RailVehicle& v = *vs.v;
  const Vec3 p0 = WorldPose(vs.bodies[0].rb->gameObject()).pos;
  if (net.PieceCount() == 0) {
    if (!vs.warned) LogError("physics", Where(v) + ": there are no rails in the scene; the train stays where it is");
    vs.warned = true;
    return false;
  }
  const rail::LocateResult loc = LocateTrack(net, p0);
  if (loc.distance > kMaxRailGap) {
    if (!vs.warned)
      LogError("physics", Where(v) + ": its first body " + vs.bodies[0].rb->gameObject().Path() + " at " + Fmt(p0) +
                              " is " + std::to_string(loc.distance) + " units from the nearest rail (at most " +
                              std::to_string(kMaxRailGap) + "); the train stays where it is");
    vs.warned = true;
    return false;
  }
  const rail::RailSample smp0 = net.Sample(loc.piece, loc.s);
  rail::RailCursor rear{loc.piece, loc.s, Dot(smp0.tangent, forward) >= 0 ? 1 : -1};
  const float rearAlong = *std::min_element(along.begin(), along.end());
  const float frontAlong = *std::max_element(along.begin(), along.end());
  rail::AdvanceResult back = net.Advance(rear, rearAlong);
  const float wanted = frontAlong - back.travelled;
  const float laid = vs.spine.Lay(net, rear, wanted);
  vs.spineGeneration = rails.generation();
  if (back.hitEnd || laid < wanted - 1e-3f)
    LogWarning("physics", Where(v) + ": the train is placed past the end of the line; its bodies bunch up there");
  for (size_t i = 0; i < vs.bodies.size(); ++i) {
    VBody& b = vs.bodies[i];
    const WorldXf xf = WorldPose(b.rb->gameObject());
    b.along = along[i] - back.travelled;
    const rail::RailSample smp = net.SampleCursor(vs.spine.At(net, b.along));
    const Quat frame = Quat::LookRotation(smp.tangent);
    b.offset = frame.Inverse() * (xf.pos - smp.position);
    b.relative = (frame.Inverse() * xf.rot).Normalized();
    b.tangent = smp.tangent;
    b.spin = 0;
  }
  vs.warned = false;
  return true;
}

void Simulation::PlaceBodies(Vehicle& vs, float spinAhead) {
  const rail::RailNetwork& net = rails.net();
  for (VBody& b : vs.bodies) {
    Rigidbody* rb = b.rb.get();
    if (!rb) continue;
    const rail::RailSample smp = net.SampleCursor(vs.spine.At(net, b.along));
    const Quat frame = Quat::LookRotation(smp.tangent);
    Quat rot = frame * b.relative;
    if (b.wheel) rot = rot * Quat::AngleAxis((b.spin + spinAhead / b.radius) * kRad2Deg, Vec3::Right());
    GameObject& o = rb->gameObject();
    o.SetPosition(smp.position + frame * b.offset);
    o.SetRotation(rot);
    b.tangent = smp.tangent;
  }
}

void Simulation::PlanVehicle(Vehicle& vs, float dt, float& distance, rail::AdvanceResult& result) {
  distance = 0;
  result = {};
  bool lost = false;
  for (const VBody& b : vs.bodies) lost = lost || !b.rb || !b.rb->isActiveAndEnabled();
  if (vs.needGather || lost || vs.generation != rails.generation()) Gather(vs);
  RailVehicle& v = *vs.v;
  if (!vs.placed) {
    for (VBody& b : vs.bodies)
      if (b.rb) b.rb->ClearPending();
    return;
  }
  float mass = 0, force = 0, dragMass = 0, cap = INFINITY;
  for (VBody& b : vs.bodies) {
    Rigidbody& rb = *b.rb;
    const float m = CheckedMass(rb);
    mass += m;
    const Vec3 torque = rb.pendingTorque();
    if (torque.x != 0) b.wheel = true;
    if (b.wheel) {
      force += torque.x / b.radius;
      cap = std::min(cap, std::max(0.0f, rb.maxAngularVelocity) * b.radius);
    }
    force += Dot(rb.pendingForce(), b.tangent);
    if (rb.useGravity) force -= m * kGravity * b.tangent.y;
    dragMass += m * std::max(0.0f, rb.drag);
    rb.ClearPending();
  }
  vs.totalMass = mass;
  float speed = v.speed + force / mass * dt;
  speed *= std::max(0.0f, 1.0f - dragMass / mass * dt);
  const float roll = std::max(0.0f, v.rollingResistance) * dt;
  speed = std::fabs(speed) <= roll ? 0.0f : speed - std::copysign(roll, speed);
  speed = std::clamp(speed, -cap, cap);
  if (!std::isfinite(speed)) {
    LogError("physics", Where(v) + ": speed is not finite (bad torque, mass or drag?); the train is stopped");
    speed = 0;
  }
  v.speed = speed;
  distance = speed * dt;
  if (distance == 0) return;
  vs.saved = vs.spine;
  result = vs.spine.Move(rails.net(), distance);
  PlaceBodies(vs, result.travelled);
}

void Simulation::FinishVehicle(Vehicle& vs, float planned, rail::AdvanceResult r) {
  RailVehicle& v = *vs.v;
  const Handle mine = vs.v.handle();
  float frac = 1;
  if (planned != 0) {
    for (const auto& [ia, ib] : pairs_) {
      const Slot& A = slots_[ia];
      const Slot& B = slots_[ib];
      const bool inA = A.vehicle.handle() == mine, inB = B.vehicle.handle() == mine;
      if (inA == inB) continue;
      const Slot& me = inA ? A : B;
      const Slot& other = inA ? B : A;
      if (!me.alive || !other.alive || !me.hasShape || !other.hasShape || me.trigger || other.trigger) continue;
      const Vec3 delta = ShapeCenter(me.shape) - ShapeCenter(me.start);
      const float len = delta.Length();
      if (len < 1e-6f) continue;
      frac = std::min(frac, phys::SweepDistance(me.start, delta, len, other.shape) / len);
    }
  }
  const bool blocked = frac < 1.0f;
  if (blocked) {
    vs.spine = vs.saved;
    r = vs.spine.Move(rails.net(), r.travelled * frac);
    PlaceBodies(vs, r.travelled);
    for (uint32_t id : moving_) {
      Slot& s = slots_[id];
      phys::Shape sh;
      if (s.alive && s.vehicle.handle() == mine && UpdateShape(id, sh)) s.shape = sh;
    }
  }
  for (VBody& b : vs.bodies)
    if (b.wheel) b.spin = std::fmod(b.spin + r.travelled / b.radius, 2 * kPi);
  if (r.hitEnd) {
    v.atLineEnd = true;
    v.speed = 0;
  } else if (r.travelled != 0) {
    v.atLineEnd = false;
  }
  if (blocked) {
    v.blocked = true;
    v.speed = 0;
  } else if (r.travelled != 0) {
    v.blocked = false;
  }
  v.odometer += std::fabs(r.travelled);
  for (VBody& b : vs.bodies) {
    Rigidbody* rb = b.rb.get();
    if (!rb) continue;
    rb->velocity = b.tangent * v.speed;
    rb->angularVelocity = b.wheel ? Vec3{v.speed / b.radius, 0, 0} : Vec3{};
  }
}

// --- contacts ----------------------------------------------------------------------

bool Simulation::Touch(const Slot& A, const Slot& B, bool trigger, Vec3& point, Vec3& normal) const {
  Vec3 pa, pb;
  if (trigger) {
    // Trigger callbacks carry no contact point: the cheaper test will do.
    if (phys::Overlap(A.shape, B.shape, nullptr)) return true;
  } else {
    const float d = phys::Distance(A.shape, B.shape, &pa, &pb);
    if (d <= kContactSlop) {
      point = (pa + pb) * 0.5f;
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
  const float len = rel.Length();
  if (len < 1e-5f) return false;
  Vec3 n;
  const float t = phys::SweepDistance(A.start, rel, len, B.start, &n);
  if (t >= len) return false;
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
    scratch_.relativeVelocity = sideA ? e.velA - e.velB : e.velB - e.velA;
    scratch_.contacts.clear();
    if (e.kind != Kind::CollisionExit) scratch_.contacts.push_back({e.point, sideA ? -e.normal : e.normal});
  }
  Ref<GameObject> targets[2] = {self->owner(), sideA ? e.bodyObjA : e.bodyObjB};
  if (targets[1] == targets[0].get()) targets[1].reset();
  World& w = World::Get();
  for (const Ref<GameObject>& t : targets) {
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
  Deliver(e, false);
}

// --- the step ---------------------------------------------------------------------

void Simulation::Step(float dt) {
  rails.Flush(true);
  vehicles_.erase(std::remove_if(vehicles_.begin(), vehicles_.end(), [](const auto& v) { return !v->v; }),
                  vehicles_.end());
  riders_.erase(std::remove_if(riders_.begin(), riders_.end(), [](const Ref<RailRider>& r) { return !r; }),
                riders_.end());
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const BodyRec& b) { return !b.rb; }), bodies_.end());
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
    phys::Aabb b = Union(phys::Bounds(s.start), phys::Bounds(s.shape));
    b.min -= Vec3{kContactSlop, kContactSlop, kContactSlop};
    b.max += Vec3{kContactSlop, kContactSlop, kContactSlop};
    if (!s.inBroad) {
      Insert(id);
    }
    if (s.inBroad && !SameBox(b, s.bounds)) {
      s.bounds = b;
      broad_.Update(s.proxy, b);
    }
  }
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
    if (A.body && A.body.handle() == B.body.handle()) continue;
    if (A.rider && A.rider.handle() == B.rider.handle()) continue;
    const bool trigger = A.trigger || B.trigger;
    Vec3 point, normal;
    if (!Touch(A, B, trigger, point, normal)) continue;
    next_.push_back({(static_cast<uint64_t>(ia) << 32) | ib, ia, ib, trigger, point, normal});
  }
  std::sort(next_.begin(), next_.end(), [](const ContactRec& x, const ContactRec& y) { return x.key < y.key; });

  events_.clear();
  size_t i = 0, j = 0;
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
        events_.push_back(MakeEvent(contacts_[i].trigger ? Kind::TriggerExit : Kind::CollisionExit, contacts_[i]));
        events_.push_back(MakeEvent(next_[j].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, next_[j]));
      }
      ++i;
      ++j;
    }
  }
  contacts_.swap(next_);

  // Callbacks may destroy objects and switch colliders: events hold handles,
  // and contacts ended meanwhile are queued for the next step.
  dispatching_.swap(leftovers_);
  for (const Event& e : dispatching_) Dispatch(e);
  dispatching_.clear();
  for (const Event& e : events_) Dispatch(e);
}

void Simulation::EndFrame() {
  if (Time::deltaTime > 0) return;
  for (auto& b : bodies_)
    if (Rigidbody* rb = b.rb.get()) rb->DiscardPending();
}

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

Collider* Simulation::Raycast(Vec3 origin, Vec3 dir, float maxDistance, Vec3* hitPoint) {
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
    if (t < 0 || t > best || (found && t == best)) continue;
    best = t;
    found = s.col;
  }
  if (found && hitPoint) *hitPoint = origin + u * best;
  return found;
}

}  // namespace ts::physbridge
