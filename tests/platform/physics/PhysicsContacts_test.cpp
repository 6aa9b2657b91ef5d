// Contacts: trigger and collision enter/stay/exit to both sides, thin volumes
// at speed, trains stopped by solid colliders, colliders that leave, callbacks
// that destroy things, and the same run giving the same result.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestStep.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

struct Hit {
  std::string who, what, other;
  uint64_t step;
  Vec3 point, normal;
  bool operator==(const Hit&) const = default;
};

// Records every contact callback; optionally makes trouble in them.
class ContactLog : public Component {
  TS_COMPONENT(ContactLog, Component)
 public:
  static inline std::vector<Hit> hits;
  std::string label = "?";
  bool destroyOtherOnEnter = false;
  bool destroySelfOnEnter = false;
  bool disableOtherOnEnter = false;
  void OnTriggerEnter(Collider& o) override { Rec("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Rec("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Rec("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { Rec("CollisionEnter", *c.collider, &c); }
  void OnCollisionStay(const Collision& c) override { Rec("CollisionStay", *c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Rec("CollisionExit", *c.collider, &c); }

 private:
  void Rec(const char* what, Collider& other, const Collision* c = nullptr) {
    Hit h{label, what, other.gameObject().name, Time::fixedStepCount, {}, {}};
    if (c && !c->contacts.empty()) {
      h.point = c->contacts[0].point;
      h.normal = c->contacts[0].normal;
    }
    hits.push_back(h);
    const bool enter = std::string(what).find("Enter") != std::string::npos;
    if (!enter) return;
    if (destroyOtherOnEnter) World::Get().Destroy(other.owner());
    if (destroySelfOnEnter) World::Get().Destroy(owner());
    if (disableOtherOnEnter) other.SetEnabled(false);
  }
};
TS_REFLECT(ContactLog) {
  c.Field("label", &ContactLog::label);
  c.Field("destroyOtherOnEnter", &ContactLog::destroyOtherOnEnter);
  c.Field("destroySelfOnEnter", &ContactLog::destroySelfOnEnter);
  c.Field("disableOtherOnEnter", &ContactLog::disableOtherOnEnter);
}

const char* kLine = R"({"name": "MainLine", "components": [{"type": "RailCollider", "pieces": [{"straight": 500}]}]})";

// A one-body train whose collider hangs on a child of the body; the log sits
// on the body and hears of its child's contacts.
std::string Train(float z, const std::string& collider, const std::string& logExtra = "") {
  return R"({"name": "Train", "position": [0, 0, )" + std::to_string(z) + R"(],
     "components": [{"type": "RailVehicle"}],
     "children": [{"name": "Loco", "tag": "Engine", "position": [0, 1.5, 0],
       "components": [{"type": "Rigidbody", "mass": 1000}, {"type": "ContactLog", "label": "train")" +
         logExtra +
         R"(}],
       "children": [{"name": "Nose", "components": [)" +
         collider + R"(]}]}]})";
}

std::string Box(const std::string& name, float z, float depth, bool trigger, const std::string& extra = "") {
  std::ostringstream o;
  o << R"({"name": ")" << name << R"(", "position": [0, 1.5, )" << z << R"(], "components": [
      {"type": "BoxCollider", "isTrigger": )"
    << (trigger ? "true" : "false") << R"(, "size": [4, 4, )" << depth << R"(]}, {"type": "ContactLog", "label": ")"
    << name << "\"" << extra << "}]}";
  return o.str();
}

class ContactsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ContactLog::hits.clear();
  }
  void Load(const std::vector<std::string>& objects) {
    std::string text = R"({"objects": [)";
    for (size_t i = 0; i < objects.size(); ++i) text += (i ? "," : "") + objects[i];
    LoadText(text + "]}");
    vehicle =
        World::Get().FindByPath("/Train") ? World::Get().FindByPath("/Train")->GetComponent<RailVehicle>() : nullptr;
  }
  // Whole frames of exactly one physics step, so end-of-frame destroys happen too.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(kStep);
  }
  static std::vector<Hit> Of(const std::string& who) {
    std::vector<Hit> out;
    for (const Hit& h : ContactLog::hits)
      if (h.who == who) out.push_back(h);
    return out;
  }
  static std::string Kinds(const std::vector<Hit>& hs) {
    std::string s;
    for (const Hit& h : hs) {
      if (!s.empty() && s.substr(s.rfind(' ') + 1) == h.what + "(" + h.other + ")") continue;  // runs of stays
      s += (s.empty() ? "" : " ") + h.what + "(" + h.other + ")";
    }
    return s;
  }
  RailVehicle* vehicle = nullptr;
};

TEST_F(ContactsTest, TriggerEnterStayExitReachBothSidesInOrder) {
  Load({kLine, Train(20, R"({"type": "BoxCollider", "size": [2, 2, 4]})"), Box("Zone", 40, 5, true)});
  vehicle->speed = 5;
  Steps(300);
  const std::vector<Hit> train = Of("train"), zone = Of("Zone");
  EXPECT_EQ(Kinds(train), "TriggerEnter(Zone) TriggerStay(Zone) TriggerExit(Zone)");
  EXPECT_EQ(Kinds(zone), "TriggerEnter(Nose) TriggerStay(Nose) TriggerExit(Nose)");
  ASSERT_GE(train.size(), 3u);
  // 9 m of overlap (4 + 5) at 5 m/s: about 90 steps inside.
  EXPECT_NEAR(static_cast<double>(train.back().step - train.front().step), 90, 2);
  for (size_t i = 1; i + 1 < train.size(); ++i) EXPECT_EQ(train[i].step, train[i - 1].step + 1) << "a stay every step";
}

TEST_F(ContactsTest, AttachedBodyIsTheNearestBodyAboveOrTheTrainsLeader) {
  Load(
      {kLine, Train(20, R"({"type": "BoxCollider", "size": [2, 2, 4]})"), Box("Zone", 40, 5, true),
       R"({"name": "Carriage", "position": [0, 0, 60], "components": [{"type": "RailVehicle"}, {"type": "BoxCollider"}],
            "children": [{"name": "Bogie", "position": [0, 1, 0], "components": [{"type": "Rigidbody"}]}]})"});
  Steps(1);
  Rigidbody* loco = World::Get().FindByPath("/Train/Loco")->GetComponent<Rigidbody>();
  EXPECT_EQ(World::Get().FindByPath("/Train/Loco/Nose")->GetComponent<Collider>()->attachedRigidbody(), loco);
  EXPECT_EQ(World::Get().FindByPath("/Zone")->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(World::Get().FindByPath("/Carriage")->GetComponent<Collider>()->attachedRigidbody(),
            World::Get().FindByPath("/Carriage/Bogie")->GetComponent<Rigidbody>())
      << "a collider on a train's root belongs to its first body";
}

TEST_F(ContactsTest, FastTrainDoesNotSkipAThinTrigger) {
  // 40 m/s is 0.8 m a step against a 0.2 m sphere and a 5 cm volume.
  Load({kLine, Train(20, R"({"type": "SphereCollider", "radius": 0.1})"), Box("Gate", 60.37f, 0.05f, true)});
  vehicle->speed = 40;
  Steps(100);
  const std::vector<Hit> train = Of("train");
  ASSERT_EQ(train.size(), 2u) << Kinds(train);
  EXPECT_EQ(train[0].what, "TriggerEnter");
  EXPECT_EQ(train[1].what, "TriggerExit");
  EXPECT_EQ(train[1].step, train[0].step + 1);
  EXPECT_EQ(Kinds(Of("Gate")), "TriggerEnter(Nose) TriggerExit(Nose)");
}

TEST_F(ContactsTest, OnlyEnabledCollidersOnActiveObjectsWithABodyOnOneSideTakePart) {
  Load({kLine, Train(20, R"({"type": "BoxCollider", "size": [2, 2, 4]})"),
        R"({"name": "Off", "position": [0, 1.5, 40], "components": [
            {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [4, 4, 2]},
            {"type": "ContactLog", "label": "Off"}]})",
        R"({"name": "Hidden", "active": false, "position": [0, 1.5, 50], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 2]}, {"type": "ContactLog", "label": "Hidden"}]})",
        Box("On", 60, 2, true),
        // Two static volumes overlapping each other: nobody moves them, nothing to report.
        Box("StaticA", 200, 4, true), Box("StaticB", 201, 4, false)});
  vehicle->speed = 10;
  Steps(600);  // the train's nose runs from 22 to 142
  EXPECT_TRUE(Of("Off").empty());
  EXPECT_TRUE(Of("Hidden").empty());
  EXPECT_EQ(Kinds(Of("On")), "TriggerEnter(Nose) TriggerStay(Nose) TriggerExit(Nose)");
  EXPECT_EQ(Kinds(Of("train")), "TriggerEnter(On) TriggerStay(On) TriggerExit(On)");
  EXPECT_TRUE(Of("StaticA").empty());
  EXPECT_TRUE(Of("StaticB").empty());

  // Switching a volume on around a standing train reports the entry then.
  vehicle->speed = 0;
  GameObject* off = World::Get().FindByPath("/Off");
  off->localPosition = World::Get().FindByPath("/Train/Loco")->position();
  off->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(Kinds(Of("Off")), "TriggerEnter(Nose) TriggerStay(Nose)");
}

// Scenery is only looked at again when it moves: every way game code moves a
// static volume (or its parent) onto a standing train must still be seen, and
// moving it off again must end the contact.
TEST_F(ContactsTest, SceneryMovedByGameCodeIsSeenAtItsNewPlace) {
  struct Case {
    const char* how;
    std::function<void(GameObject& zone, GameObject& holder, Vec3 at)> move;  // onto the train's spot `at`
  };
  // The zone hangs 300 m ahead of its holder, which stands at z = 100.
  const Vec3 kHolder{0, 0, 100};
  const Case cases[] = {
      {"local position assigned", [&](GameObject& z, GameObject&, Vec3 at) { z.localPosition = at - kHolder; }},
      {"local position added to",
       [&](GameObject& z, GameObject&, Vec3 at) { z.localPosition += at - kHolder - z.localPosition; }},
      {"world position set", [](GameObject& z, GameObject&, Vec3 at) { z.SetPosition(at); }},
      {"translated", [](GameObject& z, GameObject&, Vec3 at) { z.Translate(at - z.position(), true); }},
      {"stretched over it",
       [&](GameObject& z, GameObject&, Vec3 at) {
         z.localPosition = Vec3{at.x, at.y, 250} - kHolder;  // 230 m short of the train...
         z.localScale = {1, 1, 240};                         // ...until it is stretched
       }},
      {"parent moved",
       [](GameObject&, GameObject& h, Vec3 at) {
         h.localPosition = {at.x, 0, at.z - 300};
       }},
      {"parent turned",
       [](GameObject&, GameObject& h, Vec3 at) {
         h.localPosition = {at.x, 0, at.z + 300};
         h.localRotation = Quat::Euler(0, 180, 0);  // the zone swings round to 300 m behind it
       }},
      {"re-parented",
       [](GameObject& z, GameObject&, Vec3 at) {
         GameObject* spot = World::Get().FindByPath("/Spot");
         spot->localPosition = at;
         z.SetParent(spot, false);
         z.localPosition = {};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ContactLog::hits.clear();
    Load({kLine, Train(20, R"({"type": "BoxCollider", "size": [2, 2, 4]})"),
          R"({"name": "Spot", "position": [0, 0, 400]})",
          R"({"name": "Holder", "position": [0, 0, 100], "children": [)" + Box("Zone", 300, 2, true) + "]}"});
    vehicle->speed = 0;
    GameObject& zone = *World::Get().FindByPath("/Holder/Zone");
    GameObject& holder = *World::Get().FindByPath("/Holder");
    const Vec3 at = World::Get().FindByPath("/Train/Loco")->position();
    Steps(5);
    ASSERT_TRUE(Of("train").empty()) << "the zone starts far off";
    c.move(zone, holder, at);
    Steps(2);
    EXPECT_EQ(Kinds(Of("train")), "TriggerEnter(Zone) TriggerStay(Zone)");
    // And away again.
    holder.SetPosition({0, 0, 5000});
    zone.SetParent(&holder, false);
    zone.localPosition = {};
    zone.localScale = {1, 1, 1};
    Steps(2);
    EXPECT_EQ(Of("train").back().what, "TriggerExit");
  }
}

TEST_F(ContactsTest, ColliderLeavingEndsItsContactsAtTheNextStep) {
  Load({kLine, Train(40, R"({"type": "BoxCollider", "size": [2, 2, 4]})"), Box("ZoneA", 40, 20, true),
        Box("ZoneB", 40, 20, true), Box("ZoneC", 40, 20, true)});
  Steps(3);
  // Destroyed (freed by a frame without a physics step): nobody is left to
  // name, so no exit for it, and no callback on freed memory.
  World::Get().Destroy(World::Get().FindByPath("/ZoneC"));
  World::Get().Step(0);
  ContactLog::hits.clear();
  // Deactivated: the train hears the exit; the zone's own components are off.
  World::Get().FindByPath("/ZoneA")->SetActive(false);
  // Collider switched off: both sides hear it.
  World::Get().FindByPath("/ZoneB")->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(3);
  EXPECT_EQ(Kinds(Of("train")), "TriggerExit(ZoneA) TriggerExit(ZoneB)");
  EXPECT_EQ(Kinds(Of("ZoneB")), "TriggerExit(Nose)");
  EXPECT_TRUE(Of("ZoneA").empty());
  EXPECT_TRUE(Of("ZoneC").empty());
  // Back on: a fresh entry.
  World::Get().FindByPath("/ZoneA")->SetActive(true);
  Steps(1);
  EXPECT_EQ(Of("train").back().what, "TriggerEnter");
  EXPECT_EQ(Of("train").back().other, "ZoneA");
}

TEST_F(ContactsTest, CallbacksMayDestroyAndSwitchOffWhatTheyTouch) {
  LogCapture log;
  Load({kLine, Train(20, R"({"type": "BoxCollider", "size": [2, 2, 4]})", R"(, "destroyOtherOnEnter": true)"),
        Box("Doomed", 40, 2, true, R"(, "destroySelfOnEnter": true)"),
        Box("Switch", 60, 2, true, R"(, "disableOtherOnEnter": true)"), Box("Later", 63, 2, true),
        Box("Last", 120, 2, true)});
  vehicle->speed = 10;  // 0.2 m a step; the nose spans 18..22 at the start
  Steps(100);
  // "Doomed" and the train both destroyed it in the same step: once is enough.
  EXPECT_EQ(World::Get().FindByPath("/Doomed"), nullptr);
  EXPECT_EQ(Kinds(Of("Doomed")), "TriggerEnter(Nose)");
  Steps(150);  // past "Switch" and "Later"
  // "Switch" turned the train's collider off: no more contacts for it...
  EXPECT_FALSE(World::Get().FindByPath("/Train/Loco/Nose")->GetComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(Of("Later").empty());
  // ...and the train destroyed "Switch" meanwhile.
  EXPECT_EQ(World::Get().FindByPath("/Switch"), nullptr);
  World::Get().FindByPath("/Train/Loco/Nose")->GetComponent<BoxCollider>()->SetEnabled(true);
  World::Get().FindByPath("/Train/Loco")->GetComponent<ContactLog>()->destroyOtherOnEnter = false;
  World::Get().FindByPath("/Train/Loco")->GetComponent<ContactLog>()->destroySelfOnEnter = true;
  Steps(260);
  EXPECT_EQ(World::Get().FindByPath("/Train/Loco"), nullptr) << "the locomotive destroyed itself entering \"Last\"";
  EXPECT_TRUE(log.Contains("RailVehicle on /Train: no active Rigidbody below it"));
  Steps(5);
  EXPECT_EQ(World::Get().nullReferenceCount(), 0u);
  EXPECT_EQ(Of("Last").size(), 1u);
}

TEST_F(ContactsTest, SolidColliderStopsTheTrainAtContactAndBothSidesHearTheCollision) {
  struct Case {
    const char* name;
    float speed, depth;
  };
  for (Case c : {Case{"buffer", 15, 1}, Case{"thin wall at speed", 40, 0.02f}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The nose's front face starts at 22; the wall's face is at 99.5.
    Load({kLine, Train(20, R"({"type": "BoxCollider", "size": [2, 2, 4]})"),
          Box("Wall", 99.5f + c.depth / 2, c.depth, false)});
    vehicle->speed = c.speed;
    Steps(400);
    EXPECT_TRUE(vehicle->blocked);
    EXPECT_EQ(vehicle->speed, 0);
    const float front = World::Get().FindByPath("/Train/Loco")->position().z + 2;
    EXPECT_LE(front, 99.5f);
    EXPECT_GT(front, 99.5f - 0.01f);
    const std::vector<Hit> train = Of("train"), wall = Of("Wall");
    ASSERT_FALSE(train.empty());
    EXPECT_EQ(train[0].what, "CollisionEnter");
    EXPECT_EQ(train[0].other, "Wall");
    EXPECT_NEAR(train[0].point.z, 99.5f, 0.01f);
    EXPECT_NEAR(train[0].normal.z, -1, 1e-3f) << "from the wall towards the train";
    ASSERT_FALSE(wall.empty());
    EXPECT_EQ(wall[0].what, "CollisionEnter");
    EXPECT_NEAR(wall[0].normal.z, 1, 1e-3f);
    EXPECT_EQ(Kinds(train), "CollisionEnter(Wall) CollisionStay(Wall)") << "resting against it";
    // Backing away ends the contact.
    Rigidbody* loco = World::Get().FindByPath("/Train/Loco")->GetComponent<Rigidbody>();
    loco->AddRelativeTorque({-1e6f, 0, 0});
    Steps(5);
    EXPECT_FALSE(vehicle->blocked);
    EXPECT_EQ(Of("train").back().what, "CollisionExit");
  }
}

TEST_F(ContactsTest, RidersAndFreeBodiesTakePartWithoutATrain) {
  Load({kLine,
        R"({"name": "Car", "position": [0, 0.5, 10], "components": [{"type": "RailRider", "speed": 5},
           {"type": "SphereCollider", "radius": 0.5}, {"type": "ContactLog", "label": "car"}]})",
        // Crosses the line at z 30 just as the car gets there (step 200).
        R"({"name": "Puck", "position": [20, 0.5, 30], "components": [{"type": "Rigidbody", "velocity": [-5, 0, 0]},
           {"type": "SphereCollider", "radius": 0.5}, {"type": "ContactLog", "label": "puck"}]})",
        Box("Sign", 14, 1, true)});
  Steps(260);
  EXPECT_NEAR(World::Get().FindByPath("/Car")->position().z, 10 + 260 * kStep * 5, 1e-3f);
  EXPECT_EQ(Kinds(Of("car")),
            "TriggerEnter(Sign) TriggerStay(Sign) TriggerExit(Sign) CollisionEnter(Puck) CollisionStay(Puck) "
            "CollisionExit(Puck)");
  EXPECT_EQ(Kinds(Of("puck")), "CollisionEnter(Car) CollisionStay(Car) CollisionExit(Car)")
      << "free bodies pass through, reporting the contact";
}

// Positions, speeds and the contact log of a busy little scene.
uint64_t RunAndHash(const std::function<void()>& load, const std::function<void(int)>& each) {
  load();
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  for (int i = 0; i < 400; ++i) {
    each(i);
    World::Get().Step(1.0f / 60);
  }
  World::Get().ForEachObject([&](GameObject& o) {
    Vec3 p = o.position();
    Quat q = o.rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
  });
  for (const Hit& x : ContactLog::hits) {
    mix(x.what.data(), x.what.size());
    mix(x.other.data(), x.other.size());
    mix(&x.step, sizeof x.step);
  }
  return h;
}

TEST_F(ContactsTest, TheSameSceneSteppedTheSameWayHashesTheSame) {
  std::string objects = std::string(kLine) + "," + Train(20, R"({"type": "BoxCollider", "size": [2, 2, 4]})") + ",";
  for (int i = 0; i < 20; ++i) objects += Box("Z" + std::to_string(i), 30 + 7.0f * i, 2, i % 3 != 0) + ",";
  objects += R"({"name": "Puck", "position": [3, 1.5, 25], "components": [{"type": "Rigidbody", "velocity": [-1, 0, 2],
      "drag": 0.1, "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}]})";
  auto load = [&] {
    SetUp();
    LoadText(R"({"objects": [)" + objects + "]}");
  };
  auto drive = [](float torque) {
    return [torque](int frame) {
      if (frame < 120)
        World::Get().FindByPath("/Train/Loco")->GetComponent<Rigidbody>()->AddRelativeTorque({torque, 0, 0});
    };
  };
  const uint64_t a = RunAndHash(load, drive(20000));
  const size_t hitsA = ContactLog::hits.size();
  const uint64_t b = RunAndHash(load, drive(20000));
  EXPECT_EQ(a, b);
  EXPECT_EQ(ContactLog::hits.size(), hitsA);
  EXPECT_GT(hitsA, 10u) << "the run touches things";
  EXPECT_NE(RunAndHash(load, drive(5000)), a) << "the hash sees a different drive";
}

}  // namespace
}  // namespace ts::test
