// A small driving level for unit tests: the real driver controls, referee
// and camera rig prefabs, two tiny trains (two wheels and one coach each) and
// named volumes parked far from the line. Bodies are kinematic: tests set
// velocities themselves and call the contact callbacks directly.
#pragma once

#include <string>

#include "core/AppStart.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "driving/Cameras.h"
#include "driving/Junctions.h"
#include "driving/LevelManager.h"
#include "driving/Orbit.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "driving/WheelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/widgets/Widgets.h"
#include "sound/SoundManager.h"
#include "support/Fixtures.h"

namespace ts::test {

// The text is a template. The first "@" is the value of the root's name key and becomes the bare
// name, and each later "@" becomes the absolute path. For "T0" the first wheel reference reads
// "/Trains/T0/Wheel0:Rigidbody". The name key therefore has to stay the first place that uses "@",
// and the train has to be placed under an object called Trains. The root is inactive in the text,
// so a train sleeps until something wakes it.
inline std::string TinyTrain(const std::string& name) {
  std::string t = R"({"name": "@", "active": false, "children": [
    {"name": "Loco", "tag": "Engine", "components": [
      {"type": "Rigidbody", "mass": 20000, "drag": 1, "isKinematic": true},
      {"type": "BoxCollider", "center": [0, 2, 0], "size": [3, 4, 16]},
      {"type": "TrainManager", "wheelBody": ["@/Wheel0:Rigidbody", "@/Wheel1:Rigidbody"],
       "Light": "@/Loco/Light", "RevCam": "@/Loco/RevCam",
       "_constraints": ["@/Loco:Rigidbody", "@/Coach:Rigidbody"], "_blastEffect": "prefab:BlastEffect"}],
     "children": [
      {"name": "Light", "active": false}, {"name": "RevCam", "active": false},
      {"name": "CamPos", "position": [0, 3, 4]}, {"name": "DriverPos", "position": [0, -0.3, 15]},
      {"name": "SidePos", "position": [2.5, 0.5, 8]}, {"name": "TopPos", "position": [0, 10, 10]}]},
    {"name": "Wheel0", "position": [0, 0.5, 4],
     "components": [{"type": "Rigidbody", "mass": 5000, "isKinematic": true}, {"type": "WheelManager"}]},
    {"name": "Wheel1", "position": [0, 0.5, -4],
     "components": [{"type": "Rigidbody", "mass": 5000, "isKinematic": true}, {"type": "WheelManager"}]},
    {"name": "Coach", "position": [0, 0, -17],
     "components": [{"type": "Rigidbody", "mass": 30000, "isKinematic": true}]}]})";
  // "@" is the train's name in the object key and its absolute path in references.
  std::string out;
  bool first = true;
  for (char ch : t) {
    if (ch != '@') {
      out += ch;
      continue;
    }
    // With the name "T1" the first hit writes T1 and the following ones write /Trains/T1.
    out += first ? name : "/Trains/" + name;
    first = false;
  }
  return out;
}

/// A trigger volume far from everything (so real physics never fires it by itself).
inline std::string Volume(const std::string& name, const std::string& tag, float x) {
  // The name and tag are pasted in unescaped, so they must not contain quotes or backslashes. The
  // position goes through std::to_string, so 1000 is written as 1000.000000, which is still a
  // valid JSON number.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, -5000], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]})";
}

// The extra objects are one or more JSON objects separated by commas, without a comma at either
// end, and they join the root list after the volumes. Some tests search the returned text for a
// key of a prefab's "set" map and insert another setting before it, so the spelling of those keys
// matters to them.
inline std::string DrivingScene(const std::string& extraObjects = "") {
  std::string s = R"({"objects": [
    {"prefab": "GameManager"},
    {"prefab": "LevelReferee", "set": {".:LevelManager.CameraEffect": "/FxCam"}},
    {"prefab": "DriverControls", "set": {".:TrainController.trains": ["/Trains/T0", "/Trains/T1"]}},
    {"prefab": "CameraRig"},
    {"name": "FxCam", "active": false, "position": [20, 6, 0],
     "components": [{"type": "Camera"}, {"type": "SpecialEffectCamera"}]},
    {"name": "Trains", "children": [)" +
                  TinyTrain("T0") + ", " + TinyTrain("T1") + R"(]},
    {"name": "Volumes", "children": [)";
  // Each pair is a name, which tests pass to Vol, and a tag.
  const char* names[][2] = {{"OverspeedTrigger", ""},  {"CamEffectTrigger", ""}, {"CamEffectTriggerOFF", ""},
                            {"Station", "EndStation"}, {"Rock", "Obstacle"},     {"Fence", "Untagged"},
                            {"BrakeTrigger", ""},      {"CamTrigger", ""},       {"StationTrigger", ""},
                            {"TurnTrigger", ""}};
  float x = 1000;
  // The comma goes before every entry but the first. The ten volumes stand at x = 1000, 1100 and
  // so on up to 1900, which keeps the boxes, 4 units wide, well apart.
  for (size_t i = 0; i < std::size(names); ++i, x += 100) s += (i ? ", " : "") + Volume(names[i][0], names[i][1], x);
  // This closes the Volumes object. The root list stays open so that extra objects can still be
  // added.
  s += "]}";
  if (!extraObjects.empty()) s += ", " + extraObjects;
  s += "]}";
  return s;
}

class DrivingTest : public WorldTest {
 protected:
  /// Loads the level and runs the first frame (everything started).
  void Boot(const std::string& extraObjects = "", int train = 0) {
    // The choice has to be made before the first frame, because that is when the controls wake the
    // selected train.
    GameEnums::i_CurrentTrainSelected = train;
    LoadText(DrivingScene(extraObjects));
    Frames(1);
    // These are plain pointers into the scene just loaded. A test that boots again inside a loop
    // gets fresh ones here, while a test that calls LoadText itself has to read the instances on
    // its own.
    tc = TrainController::instance.get();
    tm = TrainManager::instance.get();
    lm = LevelManager::instance.get();
    sm = SoundManager::instance.get();
    gm = GameManager::instance.get();
    // A failed ASSERT leaves Boot but not the calling test, which would carry on with null
    // pointers.
    ASSERT_TRUE(tc && tm && lm && sm && gm);
  }
  // A missing path is recorded as a failure and null is returned, so the test goes on running.
  GameObject* Obj(const std::string& path) const {
    GameObject* o = World::Get().FindByPath(path);
    EXPECT_TRUE(o) << path;
    return o;
  }
  template <class T>
  T* At(const std::string& path) const {
    GameObject* o = Obj(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_TRUE(c) << path << " has no " << T::StaticTypeName();
    return c;
  }
  // The path follows the selected index and not the train that was woken. After booting with index
  // 7 it names a train that does not exist, although T0 is the one driven.
  std::string TrainPath() const { return "/Trains/T" + std::to_string(GameEnums::i_CurrentTrainSelected); }
  // The index is not checked here. A tiny train has wheels 0 and 1.
  Rigidbody* Wheel(int i) const { return tm->wheelBody[static_cast<size_t>(i)].get(); }
  Rigidbody* Body() const { return tm->GetComponent<Rigidbody>(); }
  /// Every wheel at `v` (world units per second along +z).
  void SetWheelSpeed(float v) {
    for (auto& w : tm->wheelBody) w->velocity = {0, 0, v};
  }
  // The name must be one from the list in DrivingScene, since the result is dereferenced straight
  // away.
  Collider& Vol(const std::string& name) const { return *At<Collider>("/Volumes/" + name); }

  TrainController* tc = nullptr;
  TrainManager* tm = nullptr;
  LevelManager* lm = nullptr;
  SoundManager* sm = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace ts::test
