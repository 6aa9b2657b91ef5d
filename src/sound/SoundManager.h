// The driving level's sound player: engine loops by speed band, brake, horn
// (with the horn-zone reward), and the end-of-level sound. It only talks to
// AudioSource components, so it sounds the same on any audio device.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace ts {

class SoundManager : public Component {
  TS_COMPONENT(SoundManager, Component)
 public:
  std::string TrainBrake;  ///< clip names
  std::string _trainIDLE;
  std::string _trainFAST;
  std::string _trainSLOW;
  std::string _gameOVER;
  Ref<AudioSource> TrainSource;  ///< the engine; must be the first source on its object
  Ref<AudioSource> BrakeSource;
  Ref<AudioSource> HornSource;
  Ref<AudioSource> GameOverSource;
  Ref<AudioSource> TrainCrashSource;
  Ref<AudioSource> TrainIdle;  ///< a second engine loop that plays by its own setting
  /// Set when the component is created, before anything in the scene starts.
  static inline Ref<SoundManager> instance;

  void Awake() override;

  void StartHorn();
  void StopHorn();
  void cleartext();
  void TrainFastSound();
  void TrainSlowSound();
  void playTrainidle();
  /// Silences the train and plays the end sound once.
  void TrainSoundStop();
  void PlayBreakSound();
  void StopBreakSound();
  void playTrainCrowd();

 private:
  void EngineSound(const std::string& clip, float pitch);
};

}  // namespace ts
