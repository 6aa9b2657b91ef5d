#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"

namespace ts::audio {

namespace {

// Voice ids carry the slot index (+1, so 0 stays "none") and a generation, so an id kept past
// DestroyVoice does not silently steer whichever voice reuses the slot.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxVoices = kIndexMask - 1;
constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

// Below the knee the mix is left untouched, so quiet scenes stay bit-exact; above it the sum
// is bent smoothly towards 1 instead of hard clipping.
constexpr float kKnee = 0.8f;

float SoftLimit(float x) {
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float y = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return x < 0 ? -y : y;
}

// Advances a playhead over `frames` frames and, when `gain` is non-zero, adds the clip into the
// mono buffer out.
// Returns false once a non-looping clip has run off its end.
bool Mix(float* out, int frames, const Clip& clip, double& pos, double step, bool loop, float gain) {
  const int16_t* s = clip.samples.data();
  const size_t n = clip.samples.size();
  const double len = static_cast<double>(n);
  if (n == 0) return false;
  if (gain == 0.0f) {
    // Silent (muted or volume 0): keep time moving without touching samples.
    pos += step * frames;
    if (loop) {
      pos = std::fmod(pos, len);
      return true;
    }
    return pos < len;
  }
  // Samples are interpolated as integers; the step to -1..1 rides on the gain.
  const float scale = gain * Clip::kUnit;
  // Frames whose playhead is a frame or more short of the last sample cannot reach the end
  // or the wrap: those run without the checks (the same sums, frame by frame).
  const double safe = len - 1 - step;
  for (int f = 0; f < frames;) {
    if (pos < safe) {
      const double room = std::floor((safe - pos) / step);
      const int run = static_cast<int>(std::min(room, static_cast<double>(frames - f)));
      for (int end = f + run; f < end; ++f) {
        const size_t i = static_cast<size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i));
        const float a = s[i], b = s[i + 1];
        const float v = (a + (b - a) * frac) * scale;
        out[f] += v;
        pos += step;
      }
      if (run > 0) continue;
    }
    if (pos >= len) {
      if (!loop) return false;
      pos = std::fmod(pos, len);
    }
    size_t i = static_cast<size_t>(pos);
    float frac = static_cast<float>(pos - static_cast<double>(i));
    float a = s[i];
    float b = i + 1 < n ? s[i + 1] : (loop ? s[0] : 0);
    float v = (a + (b - a) * frac) * scale;
    out[f] += v;
    pos += step;
    ++f;
  }
  if (pos >= len) {
    if (!loop) return false;
    pos = std::fmod(pos, len);
  }
  return true;
}

bool CheckFinite(float v, const char* what) {
  if (std::isfinite(v)) return true;
  LogWarning("audio", std::string("Mixer::") + what + ": value is not finite; ignored");
  return false;
}

}  // namespace

// A clip fired over a voice. Part of Mixer::Voice, so outside the anonymous namespace.
struct OneShot {
  ClipPtr clip;
  double pos = 0;
  float volume = 1;
  bool active = false;  // Render only flips this; the clip is released on the game thread
};

struct Mixer::Voice {
  uint32_t generation = 0;
  bool alive = false;
  ClipPtr clip;
  bool loop = false;
  bool mute = false;
  bool playing = false;
  float volume = 1;
  float pitch = 1;
  int group = kEffectsGroup;
  double pos = 0;
  std::vector<OneShot> shots;
};

float Clip::Length() const {
  if (sampleRate <= 0) return 0;
  return static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
}

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
  if (sampleRate <= 0)
    throw std::invalid_argument("audio::Mixer: sample rate must be positive, got " + std::to_string(sampleRate));
  std::fill(std::begin(groups_), std::end(groups_), 1.0f);
}

Mixer::~Mixer() = default;

Mixer::Voice* Mixer::Find(VoiceId id, const char* what) {
  uint32_t index = (id & kIndexMask);
  uint32_t gen = id >> kIndexBits;
  if (index != 0 && index - 1 < voices_.size()) {
    Voice& v = voices_[index - 1];
    if (v.alive && v.generation == gen) return &v;
  }
  if (what)
    LogWarning("audio", std::string("Mixer::") + what + ": no voice " + std::to_string(id) +
                            (id == 0 ? " (0 is \"none\")" : " (destroyed or never created)"));
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id, nullptr); }

double Mixer::Step(const Clip& clip, float pitch) const {
  return static_cast<double>(pitch) * clip.sampleRate / sampleRate_;
}

VoiceId Mixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (voices_.size() >= kMaxVoices) {
      LogError("audio", "Mixer::CreateVoice: more than " + std::to_string(kMaxVoices) + " voices; none created");
      return 0;
    }
    index = static_cast<uint32_t>(voices_.size());
    voices_.emplace_back();
  }
  Voice& v = voices_[index];
  uint32_t gen = v.generation;
  v = Voice{};
  v.generation = gen;
  v.alive = true;
  return (gen << kIndexBits) | (index + 1);
}

void Mixer::DestroyVoice(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id, nullptr);
  if (!v) return;
  uint32_t gen = (v->generation + 1) & kGenerationMask;
  *v = Voice{};
  v->generation = gen;
  free_.push_back((id & kIndexMask) - 1);
}

void Mixer::SetClip(VoiceId id, ClipPtr clip) {
  if (clip && clip->sampleRate <= 0) {
    LogWarning("audio", "Mixer::SetClip: clip \"" + clip->name + "\" has sample rate " +
                            std::to_string(clip->sampleRate) + "; ignored");
    return;
  }
  ClipPtr old;  // released after the lock
  std::lock_guard lock(mutex_);
  Voice* v = Find(id, "SetClip");
  if (!v || v->clip == clip) return;
  old = std::move(v->clip);
  v->clip = std::move(clip);
  v->playing = false;
  v->pos = 0;
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id, "SetLoop")) v->loop = loop;
}

void Mixer::SetVolume(VoiceId id, float volume) {
  if (!CheckFinite(volume, "SetVolume")) return;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id, "SetVolume")) v->volume = std::max(volume, 0.0f);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
  if (!CheckFinite(pitch, "SetPitch")) return;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id, "SetPitch")) v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void Mixer::SetMute(VoiceId id, bool mute) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id, "SetMute")) v->mute = mute;
}

void Mixer::Play(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id, "Play");
  if (!v) return;
  v->pos = 0;
  v->playing = v->clip && !v->clip->samples.empty();
}

void Mixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id, "Stop");
  if (!v) return;
  v->playing = false;
  v->pos = 0;
  for (OneShot& s : v->shots) s.active = false;
}

void Mixer::PlayOneShot(VoiceId id, ClipPtr clip, float volume) {
  if (!CheckFinite(volume, "PlayOneShot")) return;
  if (!clip) {
    LogWarning("audio", "Mixer::PlayOneShot: voice " + std::to_string(id) + ": no clip; ignored");
    return;
  }
  if (clip->sampleRate <= 0 || clip->samples.empty()) {
    LogWarning("audio", "Mixer::PlayOneShot: clip \"" + clip->name + "\" is empty or has a bad sample rate; ignored");
    return;
  }
  std::lock_guard lock(mutex_);
  Voice* v = Find(id, "PlayOneShot");
  if (!v) return;
  // Reuse a finished slot first so a voice firing one-shots steadily stops growing.
  for (OneShot& s : v->shots) {
    if (!s.active) {
      s = OneShot{std::move(clip), 0.0, std::max(volume, 0.0f), true};
      return;
    }
  }
  v->shots.push_back(OneShot{std::move(clip), 0.0, std::max(volume, 0.0f), true});
}

bool Mixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->playing;
}

void Mixer::SetMasterVolume(float volume) {
  if (!CheckFinite(volume, "SetMasterVolume")) return;
  std::lock_guard lock(mutex_);
  master_ = std::max(volume, 0.0f);
}

void Mixer::SetGroupVolume(int group, float volume) {
  if (group < 0 || group >= kGroupCount) {
    LogWarning("audio", "Mixer::SetGroupVolume: group " + std::to_string(group) + " is outside 0.." +
                            std::to_string(kGroupCount - 1) + "; ignored");
    return;
  }
  if (!CheckFinite(volume, "SetGroupVolume")) return;
  std::lock_guard lock(mutex_);
  groups_[group] = std::max(volume, 0.0f);
}

void Mixer::SetVoiceGroup(VoiceId id, int group) {
  if (group < 0 || group >= kGroupCount) {
    LogWarning("audio", "Mixer::SetVoiceGroup: voice " + std::to_string(id) + ": group " + std::to_string(group) +
                            " is outside 0.." + std::to_string(kGroupCount - 1) + "; ignored");
    return;
  }
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id, "SetVoiceGroup")) v->group = group;
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  if (!out) {
    LogError("audio", "Mixer::Render: null output buffer for " + std::to_string(frames) + " frames");
    return;
  }
  std::lock_guard lock(mutex_);
  // Voices are mono: they are summed into a small buffer on the stack, a stretch of frames at a
  // time, and the sum is spread to both channels once (half the adds and stores).
  constexpr int kStretch = 256;
  float mono[kStretch];
  for (int done = 0; done < frames; done += kStretch) {
    const int n = std::min(kStretch, frames - done);
    std::fill(mono, mono + n, 0.0f);
    for (Voice& v : voices_) {
      if (!v.alive) continue;
      float gain = v.mute ? 0.0f : v.volume * groups_[v.group] * master_;
      if (v.playing && v.clip) {
        v.playing = Mix(mono, n, *v.clip, v.pos, Step(*v.clip, v.pitch), v.loop, gain);
        if (!v.playing) v.pos = 0;
      }
      for (OneShot& s : v.shots) {
        if (!s.active) continue;
        s.active = Mix(mono, n, *s.clip, s.pos, Step(*s.clip, v.pitch), false, gain * s.volume);
      }
    }
    float* o = out + 2 * static_cast<size_t>(done);
    for (int f = 0; f < n; ++f) o[2 * f] = o[2 * f + 1] = SoftLimit(mono[f]);
  }
}

}  // namespace ts::audio
