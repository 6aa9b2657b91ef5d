// Inside of the physics bridge: the collider registry, the rail registry, the
// trains' state and the contact bookkeeping. Components talk to it through
// Sim(); nothing outside src/platform/physics includes this.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/Spine.h"
#include "platform/physics/core/BroadPhase.h"
#include "platform/physics/core/Collision.h"
#include "platform/physics/core/RailNetwork.h"

namespace ts::physbridge {

/// A rider or train further than this from every rail is not put on one.
constexpr float kMaxRailGap = 10.0f;
constexpr float kGravity = 9.81f;

/// Which shape a collider has; false for one without (a rail, a bare Collider).
bool ShapeKindOf(const Collider& c, phys::ShapeKind& kind);
/// A hash of what a collider's world shape is worked out from: its sizes and
/// the local transforms of its object and every parent. Never 0.
uint64_t ShapeSignature(const Collider& c, phys::ShapeKind kind);

/// World placement of an object, composed up its parents with quaternions
/// (cheaper than the matrices, and the same for the unsheared transforms
/// scenes use).
struct WorldXf {
  Vec3 pos;
  Quat rot;
  Vec3 scale{1, 1, 1};
};
WorldXf WorldPose(const GameObject& o);
/// Heading in degrees (0 = +z, 90 = +x) of a rotation's forward seen from above.
float HeadingOf(Quat rot);

/// The nearest track to `pos`: an enabled piece when one is (about) as near
/// as the nearest piece of all, since at a switch both legs meet. Throws
/// RailError for an empty network.
rail::LocateResult LocateTrack(const rail::RailNetwork& net, Vec3 pos);

/// The world shape of a shape collider. False (and why) for a collider
/// without a shape or with bad sizes.
bool ColliderShape(const Collider& c, const WorldXf& xf, phys::Shape& out, std::string& err);
bool ColliderShape(const Collider& c, phys::ShapeKind kind, const WorldXf& xf, phys::Shape& out, std::string& err);
Vec3 ShapeCenter(const phys::Shape& s);
/// Distance along the unit ray to the shape's surface, or < 0 when it misses
/// (or starts inside).
float RayShape(Vec3 origin, Vec3 unitDir, const phys::Shape& s);

// --- rails ---------------------------------------------------------------

/// "Object.point" into a path reference. Empty text gives an empty reference.
bool ParseRailRef(const std::string& text, const char* field, rail::PathRef& out, std::string& err);
/// A rail collider's fields as a path description named `name`, starting at
/// `start` heading `headingDeg` unless it leaves from another rail's point.
bool MakePathDesc(const RailCollider& rc, const std::string& name, Vec3 start, float headingDeg, rail::PathDesc& out,
                  std::string& err);
/// Where a rail collider is in messages: "RailCollider on /Level/MainLine".
std::string RailLabel(const RailCollider& rc);

/// The rails of the loaded scene in one network. Rails join when they wake
/// and are built as soon as the rails they start from are; the network is
/// rebuilt from the remaining rails after one goes away.
class Rails {
 public:
  void Add(RailCollider* rc);
  void Remove(const RailCollider* rc);
  void SetEnabled(const RailCollider* rc, bool on);
  /// Builds what can be built. With `report`, rails still waiting for a rail
  /// that never came are refused with an error (the scene is loaded by then).
  void Flush(bool report);
  rail::PathId PathOf(const RailCollider* rc) const;
  const rail::RailNetwork& net() const { return net_; }
  /// Changes whenever the network is rebuilt (piece ids change with it).
  uint32_t generation() const { return generation_; }
  void Reset();

 private:
  enum class State { Pending, Built, Failed };
  struct Entry {
    Ref<RailCollider> rc;
    const RailCollider* raw = nullptr;
    rail::PathId path = rail::kNone;
    State state = State::Pending;
    bool enabled = true;
    std::string waitingFor;
  };
  Entry* Find(const RailCollider* rc);
  Entry* FindNamed(const std::string& name);
  bool TryBuild(Entry& e);
  void Rebuild();

  std::vector<Entry> entries_;
  rail::RailNetwork net_;
  bool dirty_ = false;
  bool pending_ = false;
  uint32_t generation_ = 1;
};

/// The "along" scene key.
bool PlaceAlong(GameObject& obj, const json& value, std::string& err);

// --- simulation ----------------------------------------------------------

class Simulation {
 public:
  Simulation();

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void VehicleEnabled(RailVehicle* v, bool on);
  void RiderEnabled(RailRider* r, bool on);

  void Step(float dt);
  void EndFrame();
  void Reset();
  Collider* Raycast(Vec3 origin, Vec3 dir, float maxDistance, Vec3* hitPoint);
  Rigidbody* LeaderOf(const RailVehicle* v) const;
  size_t ColliderCount() const { return slotOf_.size(); }
  size_t ContactCount() const { return contacts_.size(); }

  Rails rails;

 private:
  struct Slot {
    Ref<Collider> ref;
    Collider* col = nullptr;  // valid while `ref` is
    bool alive = false;
    bool trigger = false;
    bool isStatic = true;
    bool inBroad = false;
    bool hasShape = false;
    bool reported = false;  // bad sizes already logged
    bool recheck = false;   // queued in recheck_ this step
    phys::BroadPhase::ProxyId proxy = 0;
    phys::Shape start, shape;  // at the step's start and end
    phys::Aabb bounds;
    phys::ShapeKind kind = phys::ShapeKind::Box;
    // What `shape` was worked out from, so unmoved scenery costs a hash a step.
    uint64_t signature = 0;
    Ref<Rigidbody> body;
    Ref<GameObject> bodyObj;
    Ref<RailVehicle> vehicle;
    Ref<RailRider> rider;
  };
  struct BodyRec {
    Ref<Rigidbody> rb;
    Ref<RailVehicle> vehicle;
    Ref<RailRider> rider;
  };
  struct VBody {
    Ref<Rigidbody> rb;
    float along = 0;  // from the spine's rear
    Vec3 offset;      // from the track point, in the track frame
    Quat relative;    // rotation in the track frame
    float radius = 0.5f;
    bool wheel = false;
    float spin = 0;  // radians turned so far (wheels)
    Vec3 tangent{0, 0, 1};
  };
  struct Vehicle {
    Ref<RailVehicle> v;
    bool active = false;
    bool needGather = true;
    bool placed = false;
    bool warned = false;
    uint32_t generation = 0;       // of the network last gathered against
    uint32_t spineGeneration = 0;  // of the network the spine was laid on
    Spine spine, saved;
    std::vector<VBody> bodies;
    float totalMass = 1;
  };
  struct ContactRec {
    uint64_t key;
    uint32_t a, b;
    bool trigger;
    Vec3 point, normal;  // normal from a towards b
  };
  enum class Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    Kind kind;
    Ref<Collider> a, b;
    Ref<GameObject> bodyObjA, bodyObjB;
    Ref<Rigidbody> rbA, rbB;
    Vec3 point, normal;  // normal from a towards b
    Vec3 velA, velB;
  };

  void Owners(const GameObject* o, Ref<Rigidbody>& body, Ref<RailVehicle>& vehicle, Ref<RailRider>& rider) const;
  void RefreshOwners();
  void SetStatic(Slot& s, bool isStatic);
  bool UpdateShape(uint32_t id, phys::Shape& out);
  bool Unchanged(const Slot& s) const;
  /// Brings a collider's shape at the step's start up to date.
  void RefreshStart(uint32_t id);
  /// Queues the static colliders of a moved object and of its children.
  void QueueRecheck(const GameObject& o);
  void Insert(uint32_t id);
  void IntegrateFree(Rigidbody& rb, float dt);
  Vehicle* FindVehicle(const RailVehicle* v) const;
  void Gather(Vehicle& vs);
  bool Lay(Vehicle& vs, Vec3 forward, const std::vector<float>& along);
  void PlaceBodies(Vehicle& vs, float spinAhead);
  // The train's move before the sweeps (bodies already placed there)...
  void PlanVehicle(Vehicle& vs, float dt, float& distance, rail::AdvanceResult& result);
  // ...and after them: cut short at a solid collider, speeds and flags.
  void FinishVehicle(Vehicle& vs, float planned, rail::AdvanceResult r);
  bool Touch(const Slot& A, const Slot& B, bool trigger, Vec3& point, Vec3& normal) const;
  Event MakeEvent(Kind kind, const ContactRec& c) const;
  void Dispatch(const Event& e);
  void Deliver(const Event& e, bool sideA);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  // Keyed by the component, so a moved object's components are looked up
  // without a cast to find which are colliders (only colliders are in it).
  std::unordered_map<const Component*, uint32_t> slotOf_;
  std::vector<uint32_t> moving_;
  std::vector<uint32_t> recheck_;  // static colliders whose objects moved
  std::vector<GameObject*> movedObjects_;
  std::vector<BodyRec> bodies_;
  std::vector<std::unique_ptr<Vehicle>> vehicles_;
  std::vector<Ref<RailRider>> riders_;
  phys::BroadPhase broad_;
  std::vector<std::pair<uint32_t, uint32_t>> pairs_;
  std::vector<ContactRec> contacts_, next_;
  std::vector<Event> events_, leftovers_, dispatching_;
  std::vector<float> plans_;
  std::vector<rail::AdvanceResult> planResults_;
  Collision scratch_;
  bool ownersDirty_ = false;
};

Simulation& Sim();

/// "Class on /Path", for messages.
inline std::string Where(const Component& c) { return c.classInfo().name + " on " + c.gameObject().Path(); }

}  // namespace ts::physbridge
