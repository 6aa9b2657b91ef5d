// The player's train body: turns throttle and gear into wheel torque and body
// drag, shows the speed, measures the distance from the start, and reacts to
// the line-side volumes that belong to the train (prompts, overspeed zone,
// camera-effect pair, AI start), the end station and obstacles.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace ts {

class TrainManager : public Component {
  TS_COMPONENT(TrainManager, Component)
 public:
  static inline Ref<TrainManager> instance;
  std::vector<Ref<Rigidbody>> wheelBody;  ///< driven wheels; entry 0 is the speed reference
  float speedSlider = 0;                  ///< throttle 0..1 as last taken from the slider
  float dist = 0;                         ///< straight-line distance from the start (parent space), units
  Vec3 startPos;                          ///< position (parent space) at start
  Ref<GameObject> Light;                  ///< head-light
  bool isReverse = false;
  Ref<GameObject> RevCam;  ///< rear-view camera, shown in reverse
  bool isDummyAI = false;  ///< runs by itself, without driver controls
  int speed = 0;           ///< displayed speed: whole units/s of wheel 0, times 5
  Ref<GameObject> temp;
  std::vector<Ref<Rigidbody>> _constraints;  ///< slowed down hard after a crash
  Ref<GameObject> _blastEffect;              ///< template spawned at a crash
  /// Torque each driven wheel gets per frame at full throttle in drive (reverse pulls twice as hard).
  static constexpr float kDriveTorque = 20000;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  void UpdateWheelAcceleration();
  void RunDummyTrain();
  /// Spawns the blast effect at a world position, riding on the train body.
  void BlastEffect(Vec3 pos);

  bool hit() const { return isHit; }

 private:
  bool isHit = false;
  Ref<Rigidbody> body_;
  std::string speedText_;  // reused every frame
};

}  // namespace ts
