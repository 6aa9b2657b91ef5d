/*
 * Spawns trains, moves their cars and reports crashes and arrivals. AI_Spawn places a train from a
 * template; from then on each car's Update moves that car alone, as long as its own TrainStart is
 * set and the shared Traincrash is not. The physics callbacks change those flags: an engine at a
 * signal switches its whole train through DetectChild, and a crash halts the cars and goes to the
 * referee. Audios and SignalHelpManager publish themselves through static pointers for the sound
 * and signal code.
 */
#include "minigame/PaperTrains.h"

#include "minigame/PaperTrainRules.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/scene/Resources.h"
#include "platform/store/Prefs.h"

namespace ts {

namespace {
std::string Where(Vec3 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")"; }

// The match is exact: an object named "Signal (1)" would not count as a signal.
bool IsSignal(const Collider& other) { return other.gameObject().name == "Signal"; }
}  // namespace

TS_REFLECT(AddForce) {
  c.Field("fr", &AddForce::fr);
  c.Field("bk", &AddForce::bk);
  c.Field("TrainStart", &AddForce::TrainStart);
  c.Field("Speed", &AddForce::Speed);
  c.Static("Traincrash", &AddForce::Traincrash);
  c.Field("blast", &AddForce::blast);
  c.Static("TrainMove", &AddForce::TrainMove);
  c.Field("dir", &AddForce::dir);
  c.Static("isGameOver", &AddForce::isGameOver);
  c.Field("isEngine", &AddForce::isEngine);
  c.Field("isLastBogi", &AddForce::isLastBogi);
  c.Method("CheckTraincrash", &AddForce::CheckTraincrash);
}

void AddForce::Start() {
  // Every new car clears the board's crash: a train spawned after a crash sets everything moving.
  isGameOver = false;
  TrainStart = true;
  Traincrash = false;
  blast = Resources::Load("Explosion");
  fr = gameObject().FindChild("Frontdir");
  bk = gameObject().FindChild("Backdir");
  rider_ = GetComponent<RailRider>();
  Screen::sleepTimeout = Screen::kNeverSleep;
}

void AddForce::Update() {
  if (!TrainStart || Traincrash) return;
  // Worked out before the rider is checked, so a car needs both marker children even when it runs
  // on a track.
  dir = (fr->position() - bk->position()).Normalized();
  // At the default Speed, a frame of 0.02 seconds gives 0.043 x 0.02 x 50 = 0.043 units, or 2.15
  // units a second.
  const float step = Speed * Time::smoothDeltaTime * 50;
  // On a board the car rolls on the enabled track; without one it slides along its own axis.
  if (rider_) rider_->Move(step);
  else gameObject().SetPosition(gameObject().position() + dir * step);
}

void AddForce::SetWholeTrain(bool run) {
  // A car without DetectChild switches just itself. Each car in the list must have an AddForce,
  // since the result is used unchecked.
  auto* children = GetComponent<DetectChild>();
  if (!run) {
    if (children)
      for (auto& car : children->child) car->GetComponent<AddForce>()->TrainStart = false;
    TrainStart = false;
    return;
  }
  TrainStart = true;
  if (children)
    for (auto& car : children->child) car->GetComponent<AddForce>()->TrainStart = true;
}

// Reads the signal afresh on each call, so a held engine starts its train again once SignalOff
// turns false. A signal object without its component counts as green.
void AddForce::OnTriggerStay(Collider& other) {
  if (!IsSignal(other)) return;
  auto* signal = other.GetComponent<SignalManagerPaperTrain>();
  // A car behind the engine keeps running through a stopping signal, so a
  // train is never cut in two under it.
  SetWholeTrain(!(signal && signal->SignalOff && isEngine));
}

void AddForce::OnTriggerEnter(Collider& other) {
  if (IsSignal(other)) {
    auto* signal = other.GetComponent<SignalManagerPaperTrain>();
    // Sounded on entry because OnTriggerStay would restart the horn on each of its calls.
    if (signal && signal->SignalOff && isEngine) GetComponent<SoundManagerPaperTrain>()->BrakeHorn();
    // The first step inside counts as a step of the stay: the train stands at once.
    OnTriggerStay(other);
  }
  if (other.gameObject().tag == "TrainBody" && isEngine) {
    LogInfo("minigame", gameObject().Path() + " at " + Where(gameObject().position()) + " ran into " +
                            other.gameObject().Path() + " at " + Where(other.gameObject().position()));
    CheckTraincrash(other.gameObject().position());
  }
  if (other.gameObject().name == "Finish" && isLastBogi) {
    if (!Prefs::HasKey("Total_Train_Passed")) Prefs::SetInt("Total_Train_Passed", 1);
    const int passed = Prefs::GetInt("Total_Train_Passed") + 1;
    Prefs::SetInt("Total_Train_Passed", passed);
    if (Prefs::GetInt("ACHV_10") != 1 && passed > 200) {
      Prefs::SetInt("ACHV_10", 1);
      Prefs::SetInt("TotalScore", Prefs::GetInt("TotalScore") + 250);
    }
    LevelManagerPaperTrain& referee = *LevelManagerPaperTrain::instance;
    // The count must rise before CheckForLC compares it with total_train: with 3 trains due, the
    // third arrival makes 3 < 3 false and wins the board.
    referee.Train_reached_count += 1;
    if (GameObject* train = gameObject().parent()) World::Get().Destroy(train);
    referee.CheckForLC();
  }
}

void AddForce::OnCollisionEnter(const Collision& c) {
  // Hitting an obstacle is a crash for any car, while running into a train body counts for engines
  // only.
  if (c.gameObject && c.gameObject->tag == "Obstacle") {
    LogInfo("minigame",
            gameObject().Path() + " at " + Where(gameObject().position()) + " ran into " + c.gameObject->Path());
    CheckTraincrash(c.gameObject->position());
  }
}

void AddForce::CheckTraincrash(Vec3 blastPos) {
  // Speed and Traincrash are set ahead of the early return, so a repeated crash still stops the
  // cars. Speed is not restored here, so this car stands still even after a new car clears
  // Traincrash and sets the others moving.
  Speed = 0;
  Traincrash = true;
  if (isGameOver) return;
  if (LevelManagerPaperTrain::instance) LevelManagerPaperTrain::instance->CheckForLF();
  if (blast) {
    GameObject* fx = World::Get().Instantiate(*blast, blastPos, Quat::Identity());
    fx->SetActive(true);
    World::Get().Destroy(fx, 0.8f);
  }
  isGameOver = true;
}

TS_REFLECT(DetectChild) {
  c.Field("child", &DetectChild::child);
  c.Static("instance", &DetectChild::instance);
}

// --- spawning ------------------------------------------------------------------------

TS_REFLECT(AI_Spawn) {
  c.Field("is_smallTrain", &AI_Spawn::is_smallTrain);
  c.Field("is_largeTrain", &AI_Spawn::is_largeTrain);
  c.Field("is_very_longTrain", &AI_Spawn::is_very_longTrain);
  c.Field("small_train_time", &AI_Spawn::small_train_time);
  c.Field("large_train_time", &AI_Spawn::large_train_time);
  c.Field("very_long_train_time", &AI_Spawn::very_long_train_time);
  c.Field("small_Train", &AI_Spawn::small_Train);
  c.Field("large_Train", &AI_Spawn::large_Train);
  c.Field("Very_long_Train", &AI_Spawn::Very_long_Train);
  c.Method("GenerateSmallTrain", &AI_Spawn::GenerateSmallTrain);
  c.Method("GenerateLargeTrain", &AI_Spawn::GenerateLargeTrain);
  c.Method("GenerateVeryLongTrain", &AI_Spawn::GenerateVeryLongTrain);
}

void AI_Spawn::Start() {
  // The first call comes after 1 second, then one per period: a small_train_time of 8 gives calls
  // at 1, 9 and 17 seconds. Generate must be passed the same method name to cancel the right
  // timer.
  if (is_smallTrain) InvokeRepeating("GenerateSmallTrain", 1, static_cast<float>(small_train_time));
  if (is_largeTrain) InvokeRepeating("GenerateLargeTrain", 1, static_cast<float>(large_train_time));
  if (is_very_longTrain) InvokeRepeating("GenerateVeryLongTrain", 1, static_cast<float>(very_long_train_time));
}

void AI_Spawn::Generate(const char* method, const Ref<GameObject>& tmpl) {
  LevelManagerPaperTrain& referee = *LevelManagerPaperTrain::instance;
  // The count belongs to the referee, so total_train limits all the board's spawners together.
  // With a total of 3, calls 1 to 3 spawn a train; the fourth raises the count to 4 and cancels
  // its own timer. Another timer still running ends at its own next call, so the count can finish
  // higher still.
  referee.train_count += 1;
  if (referee.total_train < referee.train_count) {
    CancelInvoke(method);
    return;
  }
  GameObject* train = World::Get().Instantiate(*tmpl, gameObject().position(), gameObject().rotation());
  train->SetActive(true);
}

void AI_Spawn::GenerateSmallTrain() { Generate("GenerateSmallTrain", small_Train); }
void AI_Spawn::GenerateLargeTrain() { Generate("GenerateLargeTrain", large_Train); }
void AI_Spawn::GenerateVeryLongTrain() { Generate("GenerateVeryLongTrain", Very_long_Train); }

// --- the signal tutorial -------------------------------------------------------------------

TS_REFLECT(SignalHelpManager) {
  c.Field("greenButton", &SignalHelpManager::greenButton);
  c.Field("help1", &SignalHelpManager::help1);
  c.Static("instance", &SignalHelpManager::instance);
}

void SignalHelpManager::Start() { instance = this; }

void SignalHelpManager::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name.find("Capsule") == std::string::npos) return;
  greenButton->SetActive(true);
  help1->SetActive(false);
  // Slows the board to a twentieth of its speed; SignalManagerPaperTrain::OnTap puts it back to 1
  // when a signal is set to stop.
  Time::timeScale = 0.05f;
  // Once only.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

TS_REFLECT(Audios) {
  c.Static("instance", &Audios::instance);
  c.Field("_trainEngine", &Audios::_trainEngine);
  c.Field("trainBake", &Audios::trainBake);
  c.Field("LC_Sound", &Audios::LC_Sound);
  c.Field("LF_Sound", &Audios::LF_Sound);
}

// PlayClip reads this pointer unchecked, so it must be set before the first horn or result sound.
void Audios::Start() { instance = this; }

}  // namespace ts
