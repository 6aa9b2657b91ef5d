/*
 * Plays the engine, brake, horn and game-over sounds through audio sources set on the component,
 * and pays for a well-timed horn. StartHorn reads the state that SetHorn and CheckHorn share with
 * it, adds the coins and shows a notice that cleartext removes two seconds later. The fast, slow
 * and idle engine sounds share one source through EngineSound, so each replaces the one before.
 */
#include "sound/SoundManager.h"

#include "core/GameManager.h"
#include "lineside/HornZones.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(SoundManager) {
  c.Field("TrainBrake", &SoundManager::TrainBrake);
  c.Field("_trainIDLE", &SoundManager::_trainIDLE);
  c.Field("_trainFAST", &SoundManager::_trainFAST);
  c.Field("_trainSLOW", &SoundManager::_trainSLOW);
  c.Field("_gameOVER", &SoundManager::_gameOVER);
  c.Field("TrainSource", &SoundManager::TrainSource);
  c.Field("BrakeSource", &SoundManager::BrakeSource);
  c.Field("HornSource", &SoundManager::HornSource);
  c.Field("GameOverSource", &SoundManager::GameOverSource);
  c.Field("TrainCrashSource", &SoundManager::TrainCrashSource);
  c.Field("TrainIdle", &SoundManager::TrainIdle);
  c.Static("instance", &SoundManager::instance);
  c.Method("StartHorn", &SoundManager::StartHorn);
  c.Method("StopHorn", &SoundManager::StopHorn);
  c.Method("cleartext", &SoundManager::cleartext);
  c.Method("TrainFastSound", &SoundManager::TrainFastSound);
  c.Method("TrainSlowSound", &SoundManager::TrainSlowSound);
  c.Method("playTrainidle", &SoundManager::playTrainidle);
  c.Method("TrainSoundStop", &SoundManager::TrainSoundStop);
  c.Method("PlayBreakSound", &SoundManager::PlayBreakSound);
  c.Method("StopBreakSound", &SoundManager::StopBreakSound);
  c.Method("playTrainCrowd", &SoundManager::playTrainCrowd);
}

// The newest copy takes over, so a reloaded scene's own sources are the ones in use.
void SoundManager::Awake() { instance = this; }

void SoundManager::StartHorn() {
  HornSource->Play();
  // No horn zone in play (none armed, or a level without zones): the horn only sounds.
  SetHorn* zone = SetHorn::instance.get();
  if (!zone || !zone->PressHorn) return;
  CheckHorn* check = CheckHorn::instance.get();
  if (!check) {
    // Returning here leaves PressHorn set, so the zone stays armed and a later press can still pay
    // once a check zone exists.
    LogWarning("sound", "an armed horn zone without a check zone; the horn pays nothing");
    return;
  }
  check->CheckHornPressed = true;
  zone->PressHorn = false;  // one reward per armed zone
  GameManager::instance->AddCoins(100);
  check->NotCollectedCoins->text = "100 Coins Added";
  check->Textbg->SetActive(true);
  // The method is given by name, so renaming cleartext means changing this string too; the
  // compiler will not notice a mismatch.
  Invoke("cleartext", 2);
}

void SoundManager::StopHorn() { HornSource->Stop(); }

void SoundManager::cleartext() {
  CheckHorn* check = CheckHorn::instance.get();
  // Looked up again because the check zone that showed the notice may have gone during the two
  // seconds.
  if (!check) return;
  check->NotCollectedCoins->text = "";
  check->Textbg->SetActive(false);
}

void SoundManager::EngineSound(const std::string& clip, float pitch) {
  // Clip and pitch go on the first source of the engine's object, which is the engine source itself.
  AudioSource* first = TrainSource->GetComponent<AudioSource>();
  // Both are written before Play, so the sound starts with the new clip and pitch. Pitch is set on
  // every call; otherwise the idle sound's 0.2 would carry over into the fast and slow ones.
  first->clip = clip;
  first->pitch = pitch;
  TrainSource->Play();
}

void SoundManager::TrainFastSound() { EngineSound(_trainFAST, 1); }
void SoundManager::TrainSlowSound() { EngineSound(_trainSLOW, 1); }
void SoundManager::playTrainidle() { EngineSound(_trainIDLE, 0.2f); }

void SoundManager::TrainSoundStop() {
  TrainSource->Stop();
  TrainIdle->Stop();
  // Stopping alone would let a later EngineSound call be heard again; muted, the source stays
  // silent while the mute is on. The game-over clip has its own source, so it still sounds.
  TrainSource->mute = true;
  TrainIdle->mute = true;
  GameOverSource->PlayOneShot(_gameOVER);
}

void SoundManager::PlayBreakSound() { BrakeSource->Play(); }
void SoundManager::StopBreakSound() { BrakeSource->Stop(); }
void SoundManager::playTrainCrowd() {}

}  // namespace ts
