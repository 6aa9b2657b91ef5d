// Audio: clips, the software mixer and the devices it plays through.
// Everything is synthesized in code (Synth.h); the game ships no sound files. The mixer
// is plain C++ so headless runs render (or skip) sound deterministically, and
// only SdlDevice.cpp knows about SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ts::audio {

/// A mono sound, samples in -1..1.
struct Clip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  /// Seconds; 0 for an empty clip or a bad sample rate.
  float Length() const;
};
using ClipPtr = std::shared_ptr<const Clip>;

/// All clips by name. Filled at start-up by RegisterStandardClips(); no files are read.
/// Thread-safe.
class ClipLibrary {
 public:
  static ClipLibrary& Get();
  /// Adds or replaces the clip under its name. A null clip, an empty name, a sample rate <= 0
  /// or a non-finite sample is logged (tag "audio") and the clip is not added.
  void Add(ClipPtr clip);
  ClipPtr Find(const std::string& name) const;  // nullptr when absent
  std::vector<std::string> Names() const;       // sorted

 private:
  mutable std::mutex mutex_;
  std::vector<ClipPtr> clips_;  // sorted by name
};

/// Adds a standard clip: `synth` makes its samples (at synth::kRate) the first time the
/// standard clips are asked for. The game registers its sounds this way before main runs;
/// a later recipe under the same name replaces the earlier one. An empty name or recipe,
/// or a recipe arriving after the clips were made, is logged (tag "audio") and ignored.
void RegisterStandardClip(std::string name, std::function<std::vector<float>()> synth);
/// Adds the standard clips to ClipLibrary::Get(). Idempotent: the clips are synthesized once
/// and the same objects are re-added on later calls.
void RegisterStandardClips();
/// The standard clips, in the order registered, without touching the library (synthesized
/// once, cached).
const std::vector<ClipPtr>& StandardClips();

using VoiceId = uint32_t;  // 0 = none

/// Any number of voices; each has a clip, loop, volume, pitch (resampled), mute, play/stop,
/// plus fire-and-forget one-shots that do not replace the voice's clip (they mix on top, each
/// with its own volume).
///
/// A one-shot is scaled by its own volume, the voice's volume, group and master, follows the
/// voice's pitch, is silenced by its mute and ended by Stop() or DestroyVoice().
/// Calls naming an unknown voice, and non-finite values, are logged (tag "audio") and ignored;
/// DestroyVoice of an unknown id is quietly ignored. Pitch is clamped to [kMinPitch, kMaxPitch],
/// volumes below 0 to 0.
class Mixer {
 public:
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4.0f;
  static constexpr int kGroupCount = 8;
  static constexpr int kEffectsGroup = 0;
  static constexpr int kEngineGroup = 1;

  /// Throws std::invalid_argument when sampleRate is not positive.
  explicit Mixer(int sampleRate = 44100);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int SampleRate() const { return sampleRate_; }

  VoiceId CreateVoice();
  void DestroyVoice(VoiceId id);
  /// Changing the clip stops the voice and rewinds it; setting the same clip again does nothing.
  void SetClip(VoiceId id, ClipPtr clip);
  void SetLoop(VoiceId id, bool loop);
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  /// A muted voice goes on playing silently: position and IsPlaying() carry on as if heard.
  void SetMute(VoiceId id, bool mute);
  void Play(VoiceId id);  // restarts from the beginning
  void Stop(VoiceId id);  // also ends the voice's one-shots
  void PlayOneShot(VoiceId id, ClipPtr clip, float volume = 1);
  bool IsPlaying(VoiceId id) const;  // the voice's own clip
  void SetMasterVolume(float volume);
  /// groups: 0 effects, 1 engine (settings sliders); others free for the game, < kGroupCount.
  void SetGroupVolume(int group, float volume);
  void SetVoiceGroup(VoiceId id, int group);
  /// Mixes `frames` stereo frames (interleaved L,R float) into out, overwriting it. The sum is
  /// soft-limited to -1..1. Thread-safe against the setters (a mutex; no allocation in Render).
  void Render(float* out, int frames);

 private:
  struct Voice;
  Voice* Find(VoiceId id, const char* what);
  const Voice* Find(VoiceId id) const;
  double Step(const Clip& clip, float pitch) const;

  int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<uint32_t> free_;  // slot indices ready for reuse
  float master_ = 1.0f;
  float groups_[kGroupCount];
};

/// Where the mixed sound goes. The mixer must outlive a started device.
class Device {
 public:
  virtual ~Device() = default;
  virtual bool Start(Mixer& mixer, std::string* err) = 0;  // SDL device pulls Render from its callback thread
  virtual void Stop() = 0;
};
std::unique_ptr<Device> CreateNullDevice();  // headless: nothing is opened, nothing mixed
std::unique_ptr<Device> CreateSdlDevice();   // SDL2 audio device (SDL_OpenAudioDevice, float32 stereo 44100)

}  // namespace ts::audio
