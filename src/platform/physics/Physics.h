// Physics components: bodies, colliders, rail colliders and the train that
// rides them. One fixed step is Time::fixedDeltaTime (0.02 s game time).
//
// Trains: a RailVehicle on a train's root object carries every Rigidbody in
// its subtree (locomotive body, wheels, coaches, couplings) as one along the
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
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace ts {

class Rigidbody : public Component {
  TS_COMPONENT(Rigidbody, Component)
 public:
  float mass = 1;                 ///< kg-ish engine units
  Vec3 velocity;                  ///< world units per second
  float drag = 0;                 ///< linear drag, 1/s
  Vec3 angularVelocity;           ///< radians per second (about the local x axle for wheels)
  float maxAngularVelocity = 7;   ///< radians per second
  bool isKinematic = false;
  bool useGravity = false;
  /// Adds a torque in local axes (x is a wheel's axle); applied by the next step.
  void AddRelativeTorque(Vec3 torque);
  void AddForce(Vec3 force);
  /// Torque added since the last physics step (tests read it).
  Vec3 pendingTorque() const { return torque_; }
  /// Torque the last step applied.
  Vec3 lastAppliedTorque() const { return appliedTorque_; }
  void ClearPending() { appliedTorque_ = torque_; torque_ = {}; force_ = {}; }
  Vec3 pendingForce() const { return force_; }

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
  Collider* collider = nullptr;       ///< the other collider
  GameObject* gameObject = nullptr;   ///< the other object
  Rigidbody* rigidbody = nullptr;     ///< the other body (may be null)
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
  json pieces = json::array();
  /// Start pose when not leaving from another path's point: position from the object, heading from its y rotation.
  std::string startAt;  ///< "PathObjectName.pointName" to leave from a named point of another rail
  std::string endAt;    ///< optional "PathObjectName.pointName" to join
  json points = json::object();  ///< named points {"branch": 250} (distance along this rail)
  bool drawTrack = true;         ///< the render bridge builds sleepers and rails along it
  float Length() const;
  /// Position and rotation of a spot `distance` along this rail, `side` units to the right.
  bool PoseAt(float distance, float side, Vec3& pos, Quat& rot) const;
};

/// Put on a train's root: rides the rails with every body below it.
class RailVehicle : public Component {
  TS_COMPONENT(RailVehicle, Component)
 public:
  float wheelRadius = 0.5f;     ///< used for bodies without a WheelInfo
  float rollingResistance = 0;  ///< constant deceleration, units/s^2, so a coasting train comes to a stand
  float speed = 0;              ///< along the track, + forward (read-only for game code)
  float odometer = 0;           ///< distance travelled along the rails
  bool atLineEnd = false;       ///< stopped at buffers this step
  bool blocked = false;         ///< stopped by a solid collider this step
};

/// Object placement along a rail in scene files:
///   "along": { "rail": "MainLine", "at": 120, "side": 3, "height": 0 }
/// (handled by the scene loader; rails are found by object name).
void RegisterPhysicsSceneKeys();

/// The physics engine service (an EngineSystem).
class PhysicsWorld : public EngineSystem {
 public:
  static PhysicsWorld& Get();
  int order() const override { return 0; }
  void PhysicsStep(float dt) override;
  void ObjectDestroyed(GameObject& o) override;
  void WorldReset() override;
  /// First collider hit by a ray (for taps on objects), nullptr if none.
  Collider* Raycast(Vec3 origin, Vec3 dir, float maxDistance, Vec3* hitPoint = nullptr);
};

}  // namespace ts
