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

/// A mono sound in 16-bit samples, +-32767 standing for +-1: half the memory of floats, and
/// the mixer converts as it mixes.
struct Clip {
  static constexpr float kUnit = 1.0f / 32767.0f;  // one step of a sample
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  /// Seconds; 0 for an empty clip or a bad sample rate.
  float Length() const;
  /// Sample i in -1..1.
  float Sample(size_t i) const { return static_cast<float>(samples[i]) * kUnit; }
};
using ClipPtr = std::shared_ptr<const Clip>;

/// A clip of float samples in -1..1, rounded to the nearest 16-bit step (values beyond +-1
/// are held at +-1). Null, and logged (tag "audio") with the clip's name and the sample's
/// index, when a sample is not finite.
ClipPtr ClipFromFloats(std::string name, int sampleRate, const std::vector<float>& samples);

/// All clips by name: those added, and the standard clips, each made from its recipe when
/// first asked for and let go when nothing holds it any more (SceneClips keeps the ones the
/// scene names). No files are read. Thread-safe.
class ClipLibrary {
 public:
  static ClipLibrary& Get();
  /// Adds or replaces the clip under its name (it hides a standard clip of that name). A null
  /// clip, an empty name or a sample rate <= 0 is logged (tag "audio") and the clip is not added.
  void Add(ClipPtr clip);
  /// The added clip, else the standard clip: the same object while anything holds it, made
  /// now (synthesized, on the calling thread) when nothing does. nullptr when neither exists.
  ClipPtr Find(const std::string& name) const;
  std::vector<std::string> Names() const;  // added and standard, sorted

 private:
  mutable std::mutex mutex_;
  std::vector<ClipPtr> clips_;  // sorted by name
};

/// Adds a standard clip: `synth` makes its samples (floats at synth::kRate) whenever the clip
/// is asked for and not alive. The game registers its sounds this way before main runs; a later
/// recipe under the same name replaces the earlier one while that clip has never been made. An
/// empty name or recipe, or a recipe for a clip already made, is logged (tag "audio") and ignored.
void RegisterStandardClip(std::string name, std::function<std::vector<float>()> synth);
/// The standard clips' names, in the order registered.
std::vector<std::string> StandardClipNames();
bool IsStandardClip(const std::string& name);
/// Whether the standard clip is made and held somewhere right now.
bool StandardClipAlive(const std::string& name);
/// How many times a standard clip has been synthesized in this process (one let go and asked
/// for again is made again).
uint64_t StandardClipsMade();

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
