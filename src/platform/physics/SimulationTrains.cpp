// What moves in a step: free bodies under their forces, and trains along
// the rails (gathering their bodies, laying them on the track, planning and
// finishing each step's run).
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace ts::physbridge {

namespace {

std::string Fmt(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// Wheel radius from a round collider on the wheel's own object, 0 if none.
float RoundRadius(const GameObject& o) {
  for (auto& comp : o.components()) {
    auto* col = dynamic_cast<const Collider*>(comp.get());
    // Boxes and rails are no wheels. A collider whose shape cannot be built is passed over and the
    // next one is tried.
    if (!col || dynamic_cast<const BoxCollider*>(col) || dynamic_cast<const RailCollider*>(col)) continue;
    phys::Shape s;
    std::string err;
    if (ColliderShape(*col, WorldPose(o), s, err) && s.radius > 0) return s.radius;
  }
  return 0;
}

}  // namespace

// --- free bodies -----------------------------------------------------------------

namespace {
// The result is always finite and above zero, so callers may divide by it. Writing the 1 back
// means a bad value is logged once, not every step.
float CheckedMass(Rigidbody& rb) {
  if (std::isfinite(rb.mass) && rb.mass > 0) return rb.mass;
  LogError("physics", Where(rb) + ": mass " + std::to_string(rb.mass) + " must be positive; using 1");
  rb.mass = 1;
  return 1;
}
}  // namespace

void Simulation::IntegrateFree(Rigidbody& rb, float dt) {
  // A kinematic body is not moved by its velocity here, and pushes on it are dropped so they
  // cannot build up.
  if (rb.isKinematic) {
    rb.ClearPending();
    return;
  }
  const float m = CheckedMass(rb);
  // Velocity is updated first and the new value then moves the body. From rest, force 10 on mass 2
  // for 0.1 s gives 0.5, and the body moves 0.05 in that step.
  Vec3 v = rb.velocity + rb.pendingForce() * (dt / m);
  if (rb.useGravity) v.y -= kGravity * dt;
  // The factor stops at zero: drag 20 at dt 0.1 would give -1 and throw the body backwards, but it
  // just halts.
  v *= std::max(0.0f, 1.0f - std::max(0.0f, rb.drag) * dt);
  // Unit inertia per unit mass: a free body is no wheel model.
  Vec3 w = rb.angularVelocity + rb.pendingTorque() * (dt / m);
  const float cap = std::max(0.0f, rb.maxAngularVelocity);
  float wl = w.Length();
  // Since cap is never negative, wl is above zero whenever it divides. A NaN fails this comparison
  // and is caught below.
  if (wl > cap) {
    w *= cap / wl;
    wl = cap;
  }
  // Checked before anything is written, so a bad value never reaches the body's position or
  // rotation.
  if (!Finite(v) || !Finite(w)) {
    LogError("physics", Where(rb) + ": velocity is not finite; the body is stopped");
    v = w = {};
    wl = 0;
  }
  rb.velocity = v;
  rb.angularVelocity = w;
  GameObject& o = rb.gameObject();
  if (v.LengthSq() > 0) o.SetPosition(o.position() + v * dt);
  // Multiplied on the right, so the angular velocity turns the body about its own axes.
  // Normalizing keeps rounding errors from adding up over many steps.
  if (wl > 0) o.localRotation = (o.localRotation * Quat::AngleAxis(wl * dt * kRad2Deg, w)).Normalized();
  rb.ClearPending();
}

// --- trains ----------------------------------------------------------------------

namespace {
// A body keeps the place and turn it has in the world, expressed against the spine at its `along`.
template <class Body, class TrainSpine>
void HoldWhereItStands(Body& b, const rail::RailNetwork& net, const TrainSpine& spine, const WorldXf& xf) {
  const rail::RailSample smp = net.SampleCursor(spine.At(net, b.along));
  const Quat frame = Quat::LookRotation(smp.tangent);
  // PlaceBodies applies the inverse of these two lines, so placing a body at the same `along`
  // leaves it where it was.
  b.offset = frame.Inverse() * (xf.pos - smp.position);
  b.relative = (frame.Inverse() * xf.rot).Normalized();
  b.tangent = smp.tangent;
  // The turn a wheel has now is already part of `relative`, so rolling counts from zero.
  b.spin = 0;
}
}  // namespace

// Rebuilds the list of bodies. Those already known keep their place along the spine and newcomers
// join beside one of them. When no known place can be kept, as after a change of the rails, the
// whole train is laid afresh.
void Simulation::Gather(Vehicle& vs) {
  vs.needGather = false;
  vs.generation = rails.generation();
  RailVehicle& v = *vs.v;
  GameObject& root = v.gameObject();
  std::vector<Rigidbody*> found;
  root.GetComponentsInChildren(found, false);
  std::vector<VBody> old;
  old.swap(vs.bodies);
  // Places along the spine mean something only on the rail network the spine was laid on, so a new
  // generation makes them void.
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
    // The radius comes from WheelInfo if it is positive, else from a round collider, else from the
    // train's default.
    float radius = hasInfo && rb->GetComponent<WheelInfo>()->radius > 0 ? rb->GetComponent<WheelInfo>()->radius
                   : round > 0                                          ? round
                                                                        : v.wheelRadius;
    // The negated test also catches NaN. The radius is a divisor in planning and placing, so it
    // must be positive and finite.
    if (!(radius > 0) || !std::isfinite(radius)) {
      LogError("physics", Where(v) + ": wheel radius " + std::to_string(radius) + " of " + rb->gameObject().Path() +
                              " must be positive; using 0.5");
      radius = 0.5f;
    }
    nb.radius = radius;
    // Once a wheel, always a wheel: a body marked by an earlier torque in PlanVehicle stays one
    // after gathering again.
    nb.wheel = nb.wheel || hasInfo || round > 0;
    vs.bodies.push_back(nb);
    // `known` runs parallel to vs.bodies and must grow with it.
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
  // Stays at the size of the list when no body has a place to keep.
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
      // A newcomer standing 3 behind a known body at 10 gets 7, measured along the straight
      // tangent there and kept within the spine.
      b.along = std::clamp(vs.bodies[ref].along + Dot(xf.pos - at.position, at.tangent), 0.0f, vs.spine.length());
      HoldWhereItStands(b, net, vs.spine, xf);
    }
    return;
  }
  // Fresh: face the way the train faced on the rails, or the root's forward.
  Vec3 forward = root.forward();
  if (vs.placed && !old.empty())
    forward = WorldPose(vs.bodies[0].rb->gameObject()).rot * vs.bodies[0].relative.Inverse() * Vec3::Forward();
  // Only the heading on the ground counts. A train pointing straight up has none left and takes
  // the world's forward.
  forward.y = 0;
  forward = forward.LengthSq() > 1e-12f ? forward.Normalized() : Vec3::Forward();
  const Vec3 p0 = WorldPose(vs.bodies[0].rb->gameObject()).pos;
  std::vector<float> along;
  // Signed distances ahead of the first body, which itself is at 0.
  for (VBody& b : vs.bodies) along.push_back(Dot(WorldPose(b.rb->gameObject()).pos - p0, forward));
  vs.placed = Lay(vs, forward, along);
}

// Returns false when the train cannot be put on rails. `warned` keeps the error from repeating at
// each attempt and is cleared once laying succeeds.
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
  // The direction is chosen so that going forward on the cursor is the way the train faces,
  // whichever way the piece itself runs.
  rail::RailCursor rear{loc.piece, loc.s, Dot(smp0.tangent, forward) >= 0 ? 1 : -1};
  const float rearAlong = *std::min_element(along.begin(), along.end());
  const float frontAlong = *std::max_element(along.begin(), along.end());
  // The first body is at 0, so rearAlong is zero or negative and this goes back to the rearmost
  // body. With bodies at 0, -4 and -8 it travels -8, the spine has to be 8 long, and the bodies
  // end up at 8, 4 and 0.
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
    HoldWhereItStands(b, net, vs.spine, xf);
  }
  vs.warned = false;
  return true;
}

// `spinAhead` is the distance rolled in this step and not yet added to b.spin. FinishVehicle adds
// it once the final distance is known, so the bodies can be placed twice in a step without turning
// the wheels twice.
void Simulation::PlaceBodies(Vehicle& vs, float spinAhead) {
  const rail::RailNetwork& net = rails.net();
  for (VBody& b : vs.bodies) {
    Rigidbody* rb = b.rb.get();
    if (!rb) continue;
    const rail::RailSample smp = net.SampleCursor(vs.spine.At(net, b.along));
    const Quat frame = Quat::LookRotation(smp.tangent);
    Quat rot = frame * b.relative;
    // Distance over radius is the angle in radians: 1 unit on a wheel of radius 0.5 turns it by 2,
    // about 115 degrees.
    if (b.wheel) rot = rot * Quat::AngleAxis((b.spin + spinAhead / b.radius) * kRad2Deg, Vec3::Right());
    GameObject& o = rb->gameObject();
    o.SetPosition(smp.position + frame * b.offset);
    o.SetRotation(rot);
    b.tangent = smp.tangent;
  }
}

// Treats the train as one mass on the track, works out its new speed and moves it as if nothing
// stood in the way. FinishVehicle pulls it back if something does.
void Simulation::PlanVehicle(Vehicle& vs, float dt, float& distance, rail::AdvanceResult& result) {
  distance = 0;
  result = {};
  bool lost = false;
  for (const VBody& b : vs.bodies) lost = lost || !b.rb || !b.rb->isActiveAndEnabled();
  // Runs before the loops below, which dereference each body and so need the list to hold live
  // ones only.
  if (vs.needGather || lost || vs.generation != rails.generation()) Gather(vs);
  RailVehicle& v = *vs.v;
  if (!vs.placed) {
    // Pushes are dropped, or they would all act at once when the train gets onto rails.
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
    // Any torque about the x axis makes the body a wheel from now on.
    if (torque.x != 0) b.wheel = true;
    if (b.wheel) {
      // Torque over radius is the force at the rim: 10 on a radius of 0.5 pushes the train with
      // 20.
      force += torque.x / b.radius;
      // The wheel with the lowest rim speed limits the whole train. Without wheels the cap stays
      // infinite and the clamp has no effect.
      cap = std::min(cap, std::max(0.0f, rb.maxAngularVelocity) * b.radius);
    }
    force += Dot(rb.pendingForce(), b.tangent);
    // tangent.y is positive uphill, so gravity slows a climbing train and speeds up a descending
    // one.
    if (rb.useGravity) force -= m * kGravity * b.tangent.y;
    dragMass += m * std::max(0.0f, rb.drag);
    rb.ClearPending();
  }
  vs.totalMass = mass;
  float speed = v.speed + force / mass * dt;
  // Drag is averaged by mass, so a heavy car counts for more than a light one.
  speed *= std::max(0.0f, 1.0f - dragMass / mass * dt);
  const float roll = std::max(0.0f, v.rollingResistance) * dt;
  // Rolling resistance takes a fixed amount off the speed but never reverses it: with roll 0.1, a
  // speed of 0.05 becomes 0 and -2 becomes -1.9.
  speed = std::fabs(speed) <= roll ? 0.0f : speed - std::copysign(roll, speed);
  speed = std::clamp(speed, -cap, cap);
  if (!std::isfinite(speed)) {
    LogError("physics", Where(v) + ": speed is not finite (bad torque, mass or drag?); the train is stopped");
    speed = 0;
  }
  v.speed = speed;
  distance = speed * dt;
  if (distance == 0) return;
  // Kept so that FinishVehicle can rewind and run a shorter way.
  vs.saved = vs.spine;
  result = vs.spine.Move(rails.net(), distance);
  // The bodies move already now, because Step builds the colliders' end shapes from these poses.
  PlaceBodies(vs, result.travelled);
}

// Shortens the planned run to the first solid obstacle, then settles wheel spin, flags, odometer
// and body velocities. Trains finish in list order, so a later one meets the corrected shapes of
// those before it.
void Simulation::FinishVehicle(Vehicle& vs, float planned, rail::AdvanceResult r) {
  RailVehicle& v = *vs.v;
  const Handle mine = vs.v.handle();
  float frac = 1;
  if (planned != 0) {
    for (const auto& [ia, ib] : pairs_) {
      const Slot& A = slots_[ia];
      const Slot& B = slots_[ib];
      const bool inA = A.vehicle.handle() == mine, inB = B.vehicle.handle() == mine;
      // Skips pairs within this train and pairs that have nothing to do with it.
      if (inA == inB) continue;
      const Slot& me = inA ? A : B;
      const Slot& other = inA ? B : A;
      if (!me.alive || !other.alive || !me.hasShape || !other.hasShape || me.trigger || other.trigger) continue;
      const Vec3 delta = ShapeCenter(me.shape) - ShapeCenter(me.start);
      const float len = delta.Length();
      if (len < 1e-6f) continue;
      // The nearest obstacle over all colliders decides: one that moves 2 and meets a wall after
      // 0.5 gives 0.25 for the whole train.
      frac = std::min(frac, phys::SweepDistance(me.start, delta, len, other.shape) / len);
    }
  }
  const bool blocked = frac < 1.0f;
  if (blocked) {
    // Going back to the saved spine and repeating the shorter run follows the track's curves,
    // which scaling the poses would not.
    vs.spine = vs.saved;
    r = vs.spine.Move(rails.net(), r.travelled * frac);
    PlaceBodies(vs, r.travelled);
    // The shapes still show the unshortened run. The contact pass and trains finished later need
    // the real end positions.
    for (uint32_t id : moving_) {
      Slot& s = slots_[id];
      phys::Shape sh;
      if (s.alive && s.vehicle.handle() == mine && UpdateShape(id, sh)) s.shape = sh;
    }
  }
  // Uses the distance really travelled. Wrapping at a full turn keeps the angle small, so it does
  // not lose precision on long runs.
  for (VBody& b : vs.bodies)
    if (b.wheel) b.spin = std::fmod(b.spin + r.travelled / b.radius, 2 * kPi);
  // A train that stands still keeps both flags; only actual movement clears them.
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
  // Counts distance in either direction, so it never runs backwards.
  v.odometer += std::fabs(r.travelled);
  for (VBody& b : vs.bodies) {
    Rigidbody* rb = b.rb.get();
    if (!rb) continue;
    // The bodies were placed on the rails directly; these velocities tell the contact events how
    // fast they go. At speed 5, a wheel of radius 0.5 turns at 10.
    rb->velocity = b.tangent * v.speed;
    rb->angularVelocity = b.wheel ? Vec3{v.speed / b.radius, 0, 0} : Vec3{};
  }
}

}  // namespace ts::physbridge
