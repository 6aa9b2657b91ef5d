/*
 * Decides the board and runs its signals and sounds. On an arrival AddForce raises
 * Train_reached_count and calls CheckForLC; on a crash it calls CheckForLF. A win shows its panel
 * at once, a failure through Delay three seconds later, and both mark the board over so that a
 * later crash adds no failure. A signal just holds a state, which the engines read while inside
 * its trigger. Each SoundManagerPaperTrain plays through the one AudioSource on its own object, so
 * a new clip there replaces the last.
 */
#include "minigame/PaperTrainRules.h"

#include "core/GameEnums.h"
#include "minigame/InGameManager.h"
#include "minigame/PaperTrains.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/services/Platform.h"
#include "platform/store/Prefs.h"

namespace ts {

TS_REFLECT(LevelManagerPaperTrain) {
  c.Field("total_train", &LevelManagerPaperTrain::total_train);
  c.Field("train_count", &LevelManagerPaperTrain::train_count);
  c.Field("Train_reached_count", &LevelManagerPaperTrain::Train_reached_count);
  c.Static("instance", &LevelManagerPaperTrain::instance);
  c.Field("current_level", &LevelManagerPaperTrain::current_level);
  c.Field("RateME", &LevelManagerPaperTrain::RateME);
  c.Field("_isminigameover", &LevelManagerPaperTrain::_isminigameover);
  c.Field("showRateMe", &LevelManagerPaperTrain::showRateMe);
  c.Static("crashCount", &LevelManagerPaperTrain::crashCount);
  c.Method("CheckForLC", &LevelManagerPaperTrain::CheckForLC);
  c.Method("CheckForLF", &LevelManagerPaperTrain::CheckForLF);
  c.Method("Delay", &LevelManagerPaperTrain::Delay);
  c.Method("CheckForMiniGameCount", &LevelManagerPaperTrain::CheckForMiniGameCount);
  c.Method("ChangeSpeed", &LevelManagerPaperTrain::ChangeSpeed);
}

void LevelManagerPaperTrain::Start() {
  // InGameManager::Update and AI_Spawn::Generate use this without a null check, so the referee
  // must have started before either runs.
  instance = this;
  // A crash on the last board must not freeze this one's clock before its first train starts.
  AddForce::Traincrash = false;
  AddForce::isGameOver = false;
}

SoundManagerPaperTrain& LevelManagerPaperTrain::OwnSound() {
  Ref<SoundManagerPaperTrain> s = GetComponent<SoundManagerPaperTrain>();
  return *s;  // a referee without its sound player is a broken scene: reported as a null reference
}

void LevelManagerPaperTrain::HideTutorialPictures() {
  InGameManager& hud = *InGameManager::instance;
  if (current_level == 1) {
    for (Ref<GameObject>* g : {&hud.Help1, &hud.Help2, &hud.HelpArrow, &hud.Help4, &hud.HelpArrow1})
      (*g)->SetActive(false);
  } else if (current_level == 3) {
    hud.Help3->SetActive(false);
    hud.HelpArrow->SetActive(false);
  }
}

void LevelManagerPaperTrain::CheckForLC() {
  // Runs on every arrival, decided or not: trains set moving again after a
  // crash may still bring the count up.
  if (Train_reached_count < total_train) return;
  CheckForMiniGameCount();
  Analytics::Event("2dlevel" + std::to_string(current_level));
  InGameManager& hud = *InGameManager::instance;
  hud.isLevelComplete = true;
  hud.LevelComplete->SetActive(true);
  OwnSound().LevelCompleteSound();
  HideTutorialPictures();
  _isminigameover = true;
}

void LevelManagerPaperTrain::CheckForLF() {
  // A newly spawned car clears AddForce::isGameOver, so a second crash can be reported here; this
  // flag keeps it from counting another play and queuing a second Delay.
  if (_isminigameover) return;
  CheckForMiniGameCount();
  HideTutorialPictures();
  Invoke("Delay", 3);
  _isminigameover = true;
}

void LevelManagerPaperTrain::Delay() {
  // Static, so it adds up over boards and retries until the app closes. The equality test lets
  // only the fifth failure of a run pay the 125, and ACHV_2 keeps a later run from paying it
  // again.
  ++crashCount;
  if (Prefs::GetInt("ACHV_2") != 1 && crashCount == 5) {
    Prefs::SetInt("ACHV_2", 1);
    Prefs::SetInt("TotalScore", Prefs::GetInt("TotalScore") + 125);
  }
  if (current_level == 20) {
    if (!Prefs::HasKey("CRASH_LEVEL20")) Prefs::SetInt("CRASH_LEVEL20", 0);
    Prefs::SetInt("CRASH_LEVEL20", Prefs::GetInt("CRASH_LEVEL20") + 1);
  }
  if (Prefs::GetInt("ACHV_8") != 1 && current_level == 20 && Prefs::GetInt("CRASH_LEVEL20") == 10) {
    Prefs::SetInt("ACHV_8", 1);
    Prefs::SetInt("TotalScore", Prefs::GetInt("TotalScore") + 200);
  }
  OwnSound().LevelFailSound();
  InGameManager::instance->LevelFail->SetActive(true);
}

// Called on wins and on failures, so it counts results and not boards begun. A missing key starts
// at 1.
void LevelManagerPaperTrain::CheckForMiniGameCount() {
  const std::string& key = GameEnums::minigameCount;
  Prefs::SetInt(key, Prefs::HasKey(key) ? Prefs::GetInt(key) + 1 : 1);
}

// Each call doubles the current scale, 1 to 2 to 4, and a paused board stays at 0.
void LevelManagerPaperTrain::ChangeSpeed() { Time::timeScale *= 2; }

// --- signals ---------------------------------------------------------------------

TS_REFLECT(SignalManagerPaperTrain) {
  c.Field("SignalOff", &SignalManagerPaperTrain::SignalOff);
  c.Field("_red", &SignalManagerPaperTrain::_red);
  c.Field("_green", &SignalManagerPaperTrain::_green);
}

void SignalManagerPaperTrain::Start() { Show(); }

void SignalManagerPaperTrain::Show() {
  if (auto* mr = GetComponent<MeshRenderer>()) mr->mesh = SignalOff ? _red : _green;
}

void SignalManagerPaperTrain::OnTap() {
  // Going green returns early, so it leaves the tutorial's slow motion and pointer as they are.
  if (SignalOff) {
    SignalOff = false;
    Show();
    return;
  }
  SignalOff = true;
  Show();
  // The signal tutorial holds the board in slow motion until a signal is set to stop.
  if (SignalHelpManager::instance) {
    // Undoes the 0.05 time scale set by SignalHelpManager::OnTriggerEnter, which also showed the
    // pointer hidden here.
    Time::timeScale = 1;
    SignalHelpManager::instance->greenButton->SetActive(false);
  }
}

// --- sounds ------------------------------------------------------------------------

TS_REFLECT(SoundManagerPaperTrain) {
  c.Field("_audio", &SoundManagerPaperTrain::_audio);
  c.Field("_BrakeAudio", &SoundManagerPaperTrain::_BrakeAudio);
  c.Field("brake", &SoundManagerPaperTrain::brake);
  c.Field("trainEngine", &SoundManagerPaperTrain::trainEngine);
  c.Method("BrakeHorn", &SoundManagerPaperTrain::BrakeHorn);
  c.Method("TrainHorn", &SoundManagerPaperTrain::TrainHorn);
  c.Method("LevelCompleteSound", &SoundManagerPaperTrain::LevelCompleteSound);
  c.Method("LevelFailSound", &SoundManagerPaperTrain::LevelFailSound);
}

void SoundManagerPaperTrain::Start() {
  _audio = GetComponent<AudioSource>();
  // Plays the clip the source already holds, so Audios need not have started yet.
  _audio->Play();
}

void SoundManagerPaperTrain::PlayClip(const std::string& clip) {
  _audio->clip = clip;
  // Only the engine loops; a brake-horn or result sound plays once.
  _audio->loop = clip == Audios::instance->_trainEngine;
  _audio->Play();
}

// The horn takes the source over from the engine sound; TrainHorn brings the engine loop back six
// seconds later, whether or not the train is moving again by then.
void SoundManagerPaperTrain::BrakeHorn() {
  PlayClip(Audios::instance->trainBake);
  Invoke("TrainHorn", 6);
}

void SoundManagerPaperTrain::TrainHorn() { PlayClip(Audios::instance->_trainEngine); }
void SoundManagerPaperTrain::LevelCompleteSound() { PlayClip(Audios::instance->LC_Sound); }
void SoundManagerPaperTrain::LevelFailSound() { PlayClip(Audios::instance->LF_Sound); }

}  // namespace ts
