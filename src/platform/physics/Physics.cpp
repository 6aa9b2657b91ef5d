// The physics components and the PhysicsWorld service.
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneFile.h"

namespace ts {

using physbridge::Sim;

// --- reflection ---------------------------------------------------------------

TS_REFLECT(Rigidbody) {
  // The two Add methods are registered beside the fields, but the torque_ and force_ sums they
  // feed are not.
  c.Field("mass", &Rigidbody::mass);
  c.Field("velocity", &Rigidbody::velocity);
  c.Field("drag", &Rigidbody::drag);
  c.Field("angularVelocity", &Rigidbody::angularVelocity);
  c.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  c.Field("isKinematic", &Rigidbody::isKinematic);
  c.Field("useGravity", &Rigidbody::useGravity);
  c.Method("AddRelativeTorque", &Rigidbody::AddRelativeTorque);
  c.Method("AddForce", &Rigidbody::AddForce);
}

TS_REFLECT_ABSTRACT(Collider) {
  // The fields common to colliders are listed once here; the box, sphere and capsule blocks add
  // just their own dimensions.
  c.Field("isTrigger", &Collider::isTrigger);
  c.Field("center", &Collider::center);
}

TS_REFLECT(BoxCollider) { c.Field("size", &BoxCollider::size); }

TS_REFLECT(SphereCollider) { c.Field("radius", &SphereCollider::radius); }

TS_REFLECT(CapsuleCollider) {
  c.Field("radius", &CapsuleCollider::radius);
  c.Field("height", &CapsuleCollider::height);
  c.Field("direction", &CapsuleCollider::direction);
}

TS_REFLECT(RailCollider) {
  c.Field("pieces", &RailCollider::pieces);
  c.Field("startAt", &RailCollider::startAt);
  c.Field("endAt", &RailCollider::endAt);
  c.Field("points", &RailCollider::points);
  c.Field("drawTrack", &RailCollider::drawTrack);
}

TS_REFLECT(RailVehicle) {
  c.Field("wheelRadius", &RailVehicle::wheelRadius);
  c.Field("rollingResistance", &RailVehicle::rollingResistance);
  c.Field("speed", &RailVehicle::speed);
  c.Field("odometer", &RailVehicle::odometer);
  c.Field("atLineEnd", &RailVehicle::atLineEnd);
  c.Field("blocked", &RailVehicle::blocked);
}

TS_REFLECT(WheelInfo) { c.Field("radius", &WheelInfo::radius); }

TS_REFLECT(RailRider) {
  // The cursor, offset and relative rotation are left out, as Place works them out from the
  // object's pose.
  c.Field("speed", &RailRider::speed);
  c.Field("atLineEnd", &RailRider::atLineEnd);
  c.Field("travelled", &RailRider::travelled);
  c.Method("Move", &RailRider::Move);
  c.Method("Relocate", &RailRider::Relocate);
}

// --- bodies and colliders --------------------------------------------------------

void Rigidbody::AddRelativeTorque(Vec3 torque) { torque_ += torque; }
// Adds to a running sum, so several calls build up; velocity is not touched here.
void Rigidbody::AddForce(Vec3 force) { force_ += force; }
void Rigidbody::OnEnable() { Sim().AddBody(this); }
void Rigidbody::OnDisable() { Sim().RemoveBody(this); }

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and the nearest match wins. On an object
  // holding both, the Rigidbody is taken before the RailVehicle. A vehicle answers with the body
  // of its leader, not with one of its own.
  for (const GameObject* p = owner(); p; p = p->parent()) {
    if (auto* rb = p->GetComponent<Rigidbody>()) return rb;
    if (auto* v = p->GetComponent<RailVehicle>()) return Sim().LeaderOf(v);
  }
  return nullptr;
}

void Collider::OnEnable() { Sim().AddCollider(this); }
void Collider::OnDisable() { Sim().RemoveCollider(this); }
// Repeats the removal in OnDisable, so that destruction by itself also takes the collider out of
// the simulation.
void Collider::OnDestroy() { Sim().RemoveCollider(this); }

// --- rails ----------------------------------------------------------------------

void RailCollider::Awake() { Sim().rails.Add(this); }
// Enabling and disabling only switch a rail that Awake has added; it stays registered until
// OnDestroy.
void RailCollider::OnEnable() { Sim().rails.SetEnabled(this, true); }
void RailCollider::OnDisable() { Sim().rails.SetEnabled(this, false); }
void RailCollider::OnDestroy() { Sim().rails.Remove(this); }

rail::PathId RailCollider::pathId() const {
  // Flushing comes before the lookup, so that the id reflects pending rail changes. Length and
  // PoseAt rely on this by going through pathId first.
  Sim().rails.Flush(false);
  return Sim().rails.PathOf(this);
}

float RailCollider::Length() const {
  rail::PathId p = pathId();
  // A rail without a path has length 0.
  return p == rail::kNone ? 0.0f : Sim().rails.net().PathLength(p);
}

bool RailCollider::PoseAt(float distance, float side, Vec3& pos, Quat& rot) const {
  rail::PathId p = pathId();
  if (p == rail::kNone || !std::isfinite(side)) return false;
  const rail::RailNetwork& net = Sim().rails.net();
  // Written as a negated range test so that a NaN distance fails as well. Both ends of the path
  // are allowed, and pos and rot are left alone on failure.
  if (!(distance >= 0 && distance <= net.PathLength(p))) return false;
  rail::PlacedPose pp = net.PointPose(p, distance, side);
  pos = pp.position;
  rot = pp.rotation;
  return true;
}

void RailVehicle::OnEnable() { Sim().VehicleEnabled(this, true); }
void RailVehicle::OnDisable() { Sim().VehicleEnabled(this, false); }

// --- riders -----------------------------------------------------------------------

void RailRider::OnEnable() { Sim().RiderEnabled(this, true); }
void RailRider::OnDisable() { Sim().RiderEnabled(this, false); }

// Ties the rider to the nearest rail and records its pose relative to the track there. It does not
// flush the rails itself; Move does that before calling it.
bool RailRider::Place() {
  physbridge::Rails& rails = Sim().rails;
  const rail::RailNetwork& net = rails.net();
  const std::string where = "RailRider on " + gameObject().Path();
  if (net.PieceCount() == 0) {
    // warned_ limits the log to one message for a run of failures, since Move tries again on each
    // call. A successful placement clears it.
    if (!warned_) LogError("physics", where + ": there are no rails in the scene to ride");
    warned_ = true;
    return false;
  }
  const physbridge::WorldXf xf = physbridge::WorldPose(gameObject());
  const rail::LocateResult loc = physbridge::LocateTrack(net, xf.pos);
  if (loc.distance > physbridge::kMaxRailGap) {
    if (!warned_)
      LogError("physics", where + ": " + std::to_string(loc.distance) + " units from the nearest rail (at most " +
                              std::to_string(physbridge::kMaxRailGap) + "); it does not move");
    warned_ = true;
    return false;
  }
  const Vec3 forward = xf.rot * Vec3::Forward();
  // The cursor's direction follows the way the object faces: if its forward points against the
  // rail's tangent, the dot product is negative and the direction is -1. A tie counts as forward.
  cursor_ = {loc.piece, loc.s, Dot(net.Sample(loc.piece, loc.s).tangent, forward) >= 0 ? 1 : -1};
  const rail::RailSample smp = net.SampleCursor(cursor_);
  const Quat frame = Quat::LookRotation(smp.tangent);
  // Position and rotation are stored in the track's frame, the exact inverse of what Apply does.
  // Applying at the same cursor therefore gives back the starting pose, and a rider set 1 unit
  // above the rail stays 1 unit above it along the way.
  offset_ = frame.Inverse() * (xf.pos - smp.position);
  relative_ = (frame.Inverse() * xf.rot).Normalized();
  // Remembered so that Move can tell when the cursor belongs to an older state of the network.
  generation_ = rails.generation();
  placed_ = true;
  warned_ = false;
  return true;
}

// Rebuilds the object's pose from the cursor, so cursor_, offset_ and relative_ must have been set
// by Place.
void RailRider::Apply() {
  const rail::RailSample smp = Sim().rails.net().SampleCursor(cursor_);
  const Quat frame = Quat::LookRotation(smp.tangent);
  gameObject().SetPosition(smp.position + frame * offset_);
  gameObject().SetRotation(frame * relative_);
}

// Returns the signed distance actually covered, which is 0 when the rider cannot be placed;
// atLineEnd and travelled then keep their old values.
float RailRider::Move(float distance) {
  if (!std::isfinite(distance)) {
    LogError("physics", "RailRider on " + gameObject().Path() + ": Move distance is not finite");
    return 0;
  }
  physbridge::Rails& rails = Sim().rails;
  // Must precede the generation check, since a flush may change the network that cursor_ refers
  // to.
  rails.Flush(false);
  if ((!placed_ || generation_ != rails.generation()) && !Place()) return 0;
  rail::AdvanceResult r = rails.net().Advance(cursor_, distance);
  atLineEnd = r.hitEnd;
  // Adds up the distance whatever its sign: moving 5 and then -3 adds 8.
  travelled += std::fabs(r.travelled);
  Apply();
  return r.travelled;
}

// --- the service --------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
  // Built and added to the World on the first call; later calls return the same object.
  static PhysicsWorld* w = [] {
    auto* p = new PhysicsWorld();
    World::Get().AddSystem(p);
    return p;
  }();
  return *w;
}

void PhysicsWorld::PhysicsStep(float dt) { Sim().Step(dt); }
void PhysicsWorld::EndFrame() { Sim().EndFrame(); }
// Nothing to do, because colliders and rails remove themselves in their own OnDestroy and bodies
// in OnDisable.
void PhysicsWorld::ObjectDestroyed(GameObject&) {}
void PhysicsWorld::WorldReset() { Sim().Reset(); }

Collider* PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, float maxDistance, Vec3* hitPoint) {
  return Sim().Raycast(origin, dir, maxDistance, hitPoint);
}

const rail::RailNetwork& PhysicsWorld::Rails() {
  // Flushed first, so callers see the network with pending rail changes taken in.
  Sim().rails.Flush(false);
  return Sim().rails.net();
}

size_t PhysicsWorld::ColliderCount() const { return Sim().ColliderCount(); }
size_t PhysicsWorld::ContactCount() const { return Sim().ContactCount(); }

// --- queries -----------------------------------------------------------------------------

bool PhysicsWorld::ColliderCenter(const GameObject& obj, Vec3& centre) {
  phys::Shape shape;
  // Takes the first active collider on this object that yields a shape, in component order;
  // children are not searched. Colliders whose shape fails are passed over and their error text
  // dropped. centre is written only on success.
  for (auto& c : obj.components()) {
    auto* cc = dynamic_cast<const Collider*>(c.get());
    std::string ignored;
    if (cc && cc->isActiveAndEnabled() && physbridge::ColliderShape(*cc, physbridge::WorldPose(obj), shape, ignored)) {
      centre = physbridge::ShapeCenter(shape);
      return true;
    }
  }
  return false;
}

void RegisterPhysicsSceneKeys() {
  // Called for its side effect: it registers the physics service with the World even if nothing
  // else has asked for it yet.
  PhysicsWorld::Get();
  SceneFile::RegisterObjectKey("along", &physbridge::PlaceAlong);
}

}  // namespace ts
