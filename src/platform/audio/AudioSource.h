// AudioSource: a sound emitter component on the process mixer (AudioEngine).
//
// Field changes (clip, loop, volume, pitch, mute, group) reach the mixer at the
// next Play / PlayOneShot / Stop call and once per frame, so game code may set
// them directly. Every call is also recorded in plain counters, whatever
// device runs: tests and the headless runner read those, and headless runs
// (null device, nothing mixed) behave exactly like runs with sound.
// Whether a non-looping clip is still sounding is judged by its length and the
// real time since Play, so it does not depend on a device pulling samples.
#pragma once

#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"

namespace ts {

class AudioSource : public Component {
  TS_COMPONENT(AudioSource, Component)
 public:
  std::string clip;  ///< clip name in the ClipLibrary ("" = none)
  bool loop = false;
  float volume = 1;          ///< 0..1 (more amplifies)
  float pitch = 1;           ///< playback rate; 2 is an octave up and twice as fast
  bool mute = false;         ///< a muted source goes on playing silently
  bool playOnAwake = false;  ///< plays whenever the component becomes enabled
  int group = 0;             ///< mixer group: 0 effects, 1 engine

  // The recording side: what the game asked for.
  int playCount = 0;
  int stopCount = 0;
  int oneShotCount = 0;
  std::string lastOneShot;  ///< clip name of the last one-shot
  std::string lastPlayed;   ///< `clip` at the last Play
  bool playing = false;     ///< isPlaying() as of the last call or frame

  /// Plays `clip` from the start (restarts a playing source).
  void Play();
  void Stop();
  /// Plays a clip once on top of this source; `clip` is left as it is.
  void PlayOneShot(std::string clipName);
  bool isPlaying() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// The mixer voice (0 before Awake).
  audio::VoiceId voice() const { return voice_; }

 private:
  void Sync();
  void Halt();

  audio::VoiceId voice_ = 0;
  std::string appliedClip_;
  audio::ClipPtr clipData_;
  bool appliedLoop_ = false, appliedMute_ = false;
  float appliedVolume_ = 1, appliedPitch_ = 1;
  int appliedGroup_ = 0;
  bool started_ = false;  // Play called and not stopped since
  double startedAt_ = 0;  // real time of that Play
};

}  // namespace ts
