// The paper trains: each car runs along its track on its own (a RailRider
// keeps it on whichever track is enabled), engines obey signals for their
// whole train and crash into other trains' bodies, last cars count arrivals.
// Spawn points send trains of three lengths at fixed periods; the signal
// tutorial slows the board until the player sets a signal to stop.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class AddForce : public Component {
  TS_COMPONENT(AddForce, Component)
 public:
  bool TrainStart = true;                 ///< this car may move
  float Speed = 0.043f;                   ///< the car covers Speed x 50 units a second
  static inline bool Traincrash = false;  ///< a crash happened: no car moves
  static inline bool TrainMove = false;   ///< unused
  static inline bool isGameOver = false;  ///< a car has reported the failure
  bool isEngine = false;                  ///< obeys signals, crashes into train bodies, brakes with a horn
  bool isLastBogi = false;                ///< counts the train's arrival at the finish

  void Start() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& c) override;
  void CheckTraincrash(Vec3 blastPos);

 private:
  Ref<GameObject> fr;     ///< child "Frontdir"
  Ref<GameObject> bk;     ///< child "Backdir"
  Ref<GameObject> blast;  ///< the "Explosion" resource, if there is one
  Vec3 dir;
  Ref<RailRider> rider_;
  void SetWholeTrain(bool run);
};

/// On an engine: the cars that follow it.
class DetectChild : public Component {
  TS_COMPONENT(DetectChild, Component)
 public:
  std::vector<Ref<GameObject>> child;
  static inline Ref<DetectChild> instance;  ///< unused
};

class AI_Spawn : public Component {
  TS_COMPONENT(AI_Spawn, Component)
 public:
  bool is_smallTrain = false;
  bool is_largeTrain = false;
  bool is_very_longTrain = false;
  int small_train_time = 0;  ///< seconds between two small trains
  int large_train_time = 0;
  int very_long_train_time = 0;
  Ref<GameObject> small_Train;  ///< templates
  Ref<GameObject> large_Train;
  Ref<GameObject> Very_long_Train;

  void Start() override;
  void GenerateSmallTrain();
  void GenerateLargeTrain();
  void GenerateVeryLongTrain();

 private:
  void Generate(const char* method, const Ref<GameObject>& tmpl);
};

class SignalHelpManager : public Component {
  TS_COMPONENT(SignalHelpManager, Component)
 public:
  Ref<GameObject> greenButton;  ///< the pointer on the signal to tap
  Ref<GameObject> help1;        ///< the earlier prompt, hidden when this one starts
  static inline Ref<SignalHelpManager> instance;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

/// The board's clips (names in the clip library).
class Audios : public Component {
  TS_COMPONENT(Audios, Component)
 public:
  static inline Ref<Audios> instance;
  std::string _trainEngine;
  std::string trainBake;
  std::string LC_Sound;
  std::string LF_Sound;

  void Start() override;
};

}  // namespace ts
