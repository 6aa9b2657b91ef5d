// The paper-train puzzle's referee, its tappable signals and the per-object
// sound player. Trains (PaperTrains.h) report arrivals and crashes here; the
// referee decides the board once and shows the HUD's result panels.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/scene/MeshRenderer.h"

namespace ts {

class SoundManagerPaperTrain;

class LevelManagerPaperTrain : public Component {
  TS_COMPONENT(LevelManagerPaperTrain, Component)
 public:
  int total_train = 0;          ///< trains the board sends, and that must arrive
  int train_count = 0;          ///< trains spawned so far (the spawners count)
  int Train_reached_count = 0;  ///< trains whose last car reached the finish
  static inline Ref<LevelManagerPaperTrain> instance;
  int current_level = 1;   ///< 1..10
  Ref<GameObject> RateME;  ///< kept for the scene; unused
  bool _isminigameover = false;
  bool showRateMe = false;
  /// Failures during this run of the app (never stored).
  static inline int crashCount = 0;

  void Start() override;
  void CheckForLC();
  void CheckForLF();
  void Delay();
  void CheckForMiniGameCount();
  void ChangeSpeed();

 private:
  void HideTutorialPictures();
  SoundManagerPaperTrain& OwnSound();
};

/// A tappable signal. Its object is named "Signal" (the cars look for that
/// name); its MeshRenderer shows `_red` or `_green`.
class SignalManagerPaperTrain : public Component {
  TS_COMPONENT(SignalManagerPaperTrain, Component)
 public:
  bool SignalOff = true;  ///< true: stops trains (red)
  std::string _red;       ///< mesh shown while it stops trains
  std::string _green;     ///< mesh shown while trains may pass

  void Start() override;
  void OnTap() override;

 private:
  void Show();
};

class SoundManagerPaperTrain : public Component {
  TS_COMPONENT(SoundManagerPaperTrain, Component)
 public:
  Ref<AudioSource> _audio;       ///< the source on this object, taken at start
  Ref<AudioSource> _BrakeAudio;  ///< unused
  std::string brake;             ///< unused
  std::string trainEngine;       ///< unused

  void Start() override;
  void BrakeHorn();
  void TrainHorn();
  void LevelCompleteSound();
  void LevelFailSound();

 private:
  void PlayClip(const std::string& clip);
};

}  // namespace ts
