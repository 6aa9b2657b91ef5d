/*
 * Drives one mixer voice from plain component fields. Sync creates the voice when there is none
 * and compares each field with the value last applied, so only changes reach the mixer. Play and
 * PlayOneShot sync first and then act, and Update syncs once a frame to catch fields set directly.
 * Whether the source is still playing is worked out from the mixer's state together with the time
 * since Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioEngine.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(AudioSource) {
  c.Field("clip", &AudioSource::clip);
  c.Field("loop", &AudioSource::loop);
  c.Field("volume", &AudioSource::volume);
  c.Field("pitch", &AudioSource::pitch);
  c.Field("mute", &AudioSource::mute);
  c.Field("playOnAwake", &AudioSource::playOnAwake);
  c.Field("group", &AudioSource::group);
  c.Field("playCount", &AudioSource::playCount);
  c.Field("stopCount", &AudioSource::stopCount);
  c.Field("oneShotCount", &AudioSource::oneShotCount);
  c.Field("lastOneShot", &AudioSource::lastOneShot);
  c.Field("lastPlayed", &AudioSource::lastPlayed);
  c.Field("playing", &AudioSource::playing);
  c.Method("Play", &AudioSource::Play);
  c.Method("Stop", &AudioSource::Stop);
  c.Method("PlayOneShot", &AudioSource::PlayOneShot);
}

namespace {
// Before any scene loads, so the first one's clips are made as it loads too.
[[maybe_unused]] const bool kSceneClips = (InstallSceneClips(), true);
}  // namespace

// A new voice knows none of the fields, so `fresh` pushes them all, even those equal to the
// applied defaults.
void AudioSource::Sync() {
  audio::Mixer& m = AudioEngine();
  bool fresh = false;
  if (!voice_) {
    voice_ = m.CreateVoice();
    if (!voice_) return;  // the mixer said why
    fresh = true;
  }
  if (fresh || clip != appliedClip_) {
    // Recorded before the lookup, so an unknown name is warned about once per change and not every
    // frame.
    appliedClip_ = clip;
    // Holding the pointer keeps a standard clip alive between plays; otherwise it could be let go
    // and synthesized again.
    clipData_ = clip.empty() ? nullptr : audio::ClipLibrary::Get().Find(clip);
    if (!clip.empty() && !clipData_)
      LogWarning("audio", gameObject().Path() + ": AudioSource.clip \"" + clip +
                              "\" is not a known clip; the source stays silent");
    m.SetClip(voice_, clipData_);
    started_ = false;  // the mixer stops a voice whose clip changes
  }
  if (fresh || loop != appliedLoop_) m.SetLoop(voice_, appliedLoop_ = loop);
  if (fresh || mute != appliedMute_) m.SetMute(voice_, appliedMute_ = mute);
  if (fresh || volume != appliedVolume_) m.SetVolume(voice_, appliedVolume_ = volume);
  if (fresh || pitch != appliedPitch_) m.SetPitch(voice_, appliedPitch_ = pitch);
  if (fresh || group != appliedGroup_) {
    // Recorded even when out of range, again so that the warning does not repeat each frame.
    appliedGroup_ = group;
    if (group < 0 || group >= audio::Mixer::kGroupCount)
      LogWarning("audio", gameObject().Path() + ": AudioSource.group " + std::to_string(group) + " is outside 0.." +
                              std::to_string(audio::Mixer::kGroupCount - 1) + "; left as it was");
    else m.SetVoiceGroup(voice_, group);
  }
}

void AudioSource::Play() {
  // Counted before anything can fail, so the record shows the request even if no voice or clip is
  // found.
  ++playCount;
  lastPlayed = clip;
  // Must come before the mixer's Play: a changed clip stops the voice, which would cut off a play
  // already started.
  Sync();
  if (!voice_) return;
  AudioEngine().Play(voice_);
  // A missing or empty clip never counts as started, so isPlaying can use clipData_ without a null
  // check.
  started_ = clipData_ != nullptr && !clipData_->samples.empty();
  startedAt_ = Time::realtimeSinceStartup;
  playing = isPlaying();
}

void AudioSource::Stop() {
  ++stopCount;
  Halt();
}

// Stops without touching stopCount, so OnDisable can silence the source and the count still holds
// only calls to Stop.
void AudioSource::Halt() {
  started_ = false;
  playing = false;
  if (voice_) AudioEngine().Stop(voice_);
}

void AudioSource::PlayOneShot(std::string clipName) {
  ++oneShotCount;
  lastOneShot = clipName;
  Sync();
  if (!voice_) return;
  // Looked up for this shot alone; clipData_ and the voice's own clip are not changed.
  audio::ClipPtr shot = audio::ClipLibrary::Get().Find(clipName);
  if (!shot) {
    LogWarning("audio", gameObject().Path() + ": PlayOneShot: \"" + clipName + "\" is not a known clip");
    return;
  }
  AudioEngine().PlayOneShot(voice_, std::move(shot));
}

bool AudioSource::isPlaying() const {
  if (!started_ || !voice_) return false;
  if (!AudioEngine().IsPlaying(voice_)) return false;  // a running device played it out
  if (loop) return true;
  // Clamped to the mixer's own limits, which also keeps the division below away from zero. A 3
  // second clip at pitch 2 lasts 1.5 seconds.
  float rate = std::clamp(pitch, audio::Mixer::kMinPitch, audio::Mixer::kMaxPitch);
  return Time::realtimeSinceStartup - startedAt_ < static_cast<double>(clipData_->Length() / rate);
}

void AudioSource::Awake() { Sync(); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Halt(); }

void AudioSource::OnDestroy() {
  if (voice_) AudioEngine().DestroyVoice(voice_);
  // With the id at 0, isPlaying and Halt no longer reach for the destroyed voice.
  voice_ = 0;
  clipData_.reset();
}

void AudioSource::Update() {
  Sync();
  playing = isPlaying();
}

}  // namespace ts
