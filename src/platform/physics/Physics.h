// Physics components: bodies, colliders, rail colliders and the train that
// rides them. One fixed step is Time::fixedDeltaTime (0.02 s game time).
//
// Trains: a RailVehicle on a train's root object carries every Rigidbody in
// its subtree (lead body, wheels, the vehicles behind, couplings) as one along the
// enabled rails. Each step:
//   force  = sum over wheels of (accumulated torque about the axle) / wheel radius
//   speed += force / total mass * step
//   speed *= max(0, 1 - sum(mass_i * drag_i) / total mass * step)   (each body's drag takes its share)
//   |speed| <= min over wheels of (maxAngularVelocity * wheel radius)
//   every body's velocity = speed * the local track direction; wheels spin at speed / radius.
// Torque added during a frame accumulates and is applied by the next physics
// step, then cleared. Where no enabled rail continues the train stops at the
// end; a train that runs into a solid collider stops there.
//
// Free bodies (not on rails) integrate their velocity and drag the same way.
// Contacts: every step reports trigger enter/stay/exit and collision
// enter/stay/exit (with contact points) for pairs where at least one side has
// a Rigidbody or rides the rails, to the components of both objects.
//
// Details the game can rely on:
// - Wheels are the bodies the train is driven through: bodies that have been
//   given torque, bodies with a WheelInfo, and bodies whose own object carries
//   a SphereCollider or CapsuleCollider (its radius is the wheel radius;
//   otherwise RailVehicle::wheelRadius). Only wheels cap the speed.
// - AddForce on a train's body pushes the train by its part along the track;
//   useGravity on a train's body pulls it down grades.
// - Torque added in a frame in which game time stood still (time scale 0) is
//   dropped: no game time passed for it to act.
// - The train's root object stays put; the bodies move in world space (as the
//   engine's bodies do), so anything that must ride along hangs under a body.
// - A train stops at a solid (non-trigger) collider ahead of any of its solid
//   colliders (sweeps, so it never passes through) and reports the collision
//   to both sides; solid pairs closer than kContactSlop count as touching. The
//   sweeps and the trigger tests follow each step's straight-line motion, so a
//   fast train cannot skip a thin trigger volume (it gets enter, then exit).
// - Free bodies move without collision response (contacts are still reported).
// - A collider that leaves (disabled, object deactivated or destroyed) ends its
//   contacts: the objects still there get the exit at the next physics step.
//   When the leaving collider was destroyed nobody gets an exit for it (there
//   is no collider left to name), so no callback ever sees a dangling collider.
// - Callbacks go to the components of the collider's object and, when the
//   collider hangs below its body, of the body's object. In OnCollision*, the
//   contact normal points from the other collider towards this one and
//   relativeVelocity is this side's velocity minus the other's, as they are
//   after the step (a train stopped by what it hit reads 0).
// - Colliders are placed from their object's world transform at every step;
//   static ones (no body, not on a train or rider) may be moved by game code.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/core/RailNetwork.h"

namespace ts {

class Rigidbody : public Component {
  TS_COMPONENT(Rigidbody, Component)
 public:
  float mass = 1;                ///< kg-ish engine units
  Vec3 velocity;                 ///< world units per second
  float drag = 0;                ///< linear drag, 1/s
  Vec3 angularVelocity;          ///< radians per second (about the local x axle for wheels)
  float maxAngularVelocity = 7;  ///< radians per second
  bool isKinematic = false;
  bool useGravity = false;
  /// Adds a torque in local axes (x is a wheel's axle); applied by the next step.
  void AddRelativeTorque(Vec3 torque);
  void AddForce(Vec3 force);
  /// Torque added since the last physics step (tests read it).
  Vec3 pendingTorque() const { return torque_; }
  /// Torque the last step applied.
  Vec3 lastAppliedTorque() const { return appliedTorque_; }
  void ClearPending() {
    appliedTorque_ = torque_;
    torque_ = {};
    force_ = {};
  }
  /// Forgets the pending torque and force without applying them.
  void DiscardPending() {
    torque_ = {};
    force_ = {};
  }
  Vec3 pendingForce() const { return force_; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 torque_, appliedTorque_, force_;
};

class Collider : public Component {
  TS_COMPONENT(Collider, Component)
 public:
  bool isTrigger = false;
  Vec3 center;  ///< local offset
  /// The object's Rigidbody, or the RailVehicle's body it belongs to (nullptr for static colliders).
  Rigidbody* attachedRigidbody() const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// Solid pairs closer than this count as touching (a train stopped by a
/// sweep rests a hair short of the obstacle).
constexpr float kContactSlop = 2e-3f;

class BoxCollider : public Collider {
  TS_COMPONENT(BoxCollider, Collider)
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
  TS_COMPONENT(SphereCollider, Collider)
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  TS_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  ///< axis 0 x, 1 y, 2 z
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;
};

struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  GameObject* gameObject = nullptr;  ///< the other object
  Rigidbody* rigidbody = nullptr;    ///< the other body (may be null)
  Vec3 relativeVelocity;
  std::vector<ContactPoint> contacts;
};

/// A rail collider: a stretch of track (pieces of a RailPath) that wheels roll
/// on while this collider is enabled. Junction branches are separate rail
/// colliders laid over the same node; enabling one and disabling the other
/// switches the junction.
class RailCollider : public Collider {
  TS_COMPONENT(RailCollider, Collider)
 public:
  /// The route as a list of pieces: [{"straight": 120}, {"arc": 300, "angle": 25}, {"straight": 80, "grade": 0.01}]
  JsonBox pieces = JsonBox::Array();
  /// Start pose when not leaving from another path's point: position from the object, heading from its y rotation.
  std::string startAt;                 ///< "PathObjectName.pointName" to leave from a named point of another rail
  std::string endAt;                   ///< optional "PathObjectName.pointName" to join
  JsonBox points = JsonBox::Object();  ///< named points {"branch": 250} (distance along this rail)
  bool drawTrack = true;               ///< the render bridge builds sleepers and rails along it
  float Length() const;
  /// Position and rotation of a spot `distance` along this rail, `side` units to the right.
  /// The rotation is upright (yaw only). False when the rail is not built or
  /// the distance is off it.
  bool PoseAt(float distance, float side, Vec3& pos, Quat& rot) const;
  /// This rail's route in PhysicsWorld::Rails() (rail::kNone until it is built).
  rail::PathId pathId() const;
  /// Rails are built when they wake (once the rails they start from are
  /// built); the start pose is read from the object then, so moving a rail
  /// object later does not move its track.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// Put on a train's root: rides the rails with every body below it.
/// The bodies are gathered at the first physics step after the component is
/// enabled (a train activated by the driver controls starts then). The train
/// is put on the rail nearest its first body (the enabled leg where two meet),
/// facing the root's forward; each body keeps its distance along the track and its offset from
/// the track centre line as placed. Trailing bodies follow the route the
/// leading end took, even if a switch is thrown under the train.
class RailVehicle : public Component {
  TS_COMPONENT(RailVehicle, Component)
 public:
  float wheelRadius = 0.5f;     ///< used for bodies without a WheelInfo
  float rollingResistance = 0;  ///< constant deceleration, units/s^2, so a coasting train comes to a stand
  float speed = 0;              ///< along the track, + forward (read-only for game code)
  float odometer = 0;           ///< distance travelled along the rails
  bool atLineEnd = false;       ///< stopped at buffers (until it moves off again)
  bool blocked = false;         ///< stopped by a solid collider (until it moves off again)
  void OnEnable() override;
  void OnDisable() override;
};

/// Marks a train's body as a wheel; radius > 0 overrides the wheel radius.
class WheelInfo : public Component {
  TS_COMPONENT(WheelInfo, Component)
 public:
  float radius = 0;
};

/// An object that moves itself along the rails (the mini-game's cars): it is
/// put on the nearest enabled rail when it first moves, keeping its offset
/// from the track and its rotation relative to it, then every move carries it
/// along the track, turning with it and taking the enabled piece at nodes.
/// Where the line ends it stops exactly there (atLineEnd). Its colliders take
/// part in contacts as a body's do, with or without a Rigidbody.
class RailRider : public Component {
  TS_COMPONENT(RailRider, Component)
 public:
  float speed = 0;         ///< units per second moved forward at every physics step (0: only Move moves it)
  bool atLineEnd = false;  ///< the last move stopped at the end of the line
  float travelled = 0;     ///< total distance moved
  /// Moves `distance` along the track (negative: backwards); returns the distance actually moved.
  float Move(float distance);
  /// Forgets the place on the rails (after game code moved the object): the
  /// next move finds the track again from where the object is.
  void Relocate() { placed_ = false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Place();
  void Apply();
  rail::RailCursor cursor_;
  Vec3 offset_;    // from the track point, in the track's frame
  Quat relative_;  // rotation relative to the track's frame
  uint32_t generation_ = 0;
  bool placed_ = false;
  bool warned_ = false;
};

/// Object placement along a rail in scene files:
///   "along": { "rail": "MainLine", "at": 120, "side": 3, "height": 0, "yaw": 0 }
/// puts the object `at` units along the rail object named `rail` (searched in
/// the scene being loaded), `side` units to its right and `height` up, facing
/// along the track turned by `yaw` degrees. The rail need not be awake yet:
/// its route is worked out from its fields and its object's placement in the
/// file (and those of the rails it starts from).
/// Safe to call more than once.
void RegisterPhysicsSceneKeys();

/// The physics engine service (an EngineSystem).
class PhysicsWorld : public EngineSystem {
 public:
  static PhysicsWorld& Get();
  int order() const override { return 0; }
  void PhysicsStep(float dt) override;
  void EndFrame() override;
  void ObjectDestroyed(GameObject& o) override;
  void WorldReset() override;
  /// First collider hit by a ray (for taps on objects), nullptr if none.
  /// Triggers count; a collider the ray starts inside does not.
  Collider* Raycast(Vec3 origin, Vec3 dir, float maxDistance, Vec3* hitPoint = nullptr);
  /// World centre of the first enabled collider on `obj` (not its children); false if none.
  static bool ColliderCenter(const GameObject& obj, Vec3& centre);
  /// Every built rail of the loaded scene (rebuilt when rails go away).
  static const rail::RailNetwork& Rails();
  /// Shape colliders taking part in contacts now (tests, diagnostics).
  size_t ColliderCount() const;
  /// Contacts (trigger and collision pairs) found by the last step.
  size_t ContactCount() const;
};

}  // namespace ts
