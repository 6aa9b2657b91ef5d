#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"

namespace ts::audio {

ClipLibrary& ClipLibrary::Get() {
  static ClipLibrary library;
  return library;
}

void ClipLibrary::Add(ClipPtr clip) {
  if (!clip) {
    LogError("audio", "ClipLibrary::Add: null clip");
    return;
  }
  if (clip->name.empty()) {
    LogError("audio", "ClipLibrary::Add: clip has no name");
    return;
  }
  if (clip->sampleRate <= 0) {
    LogError("audio", "ClipLibrary::Add: clip \"" + clip->name + "\": sample rate " +
                          std::to_string(clip->sampleRate) + " is not positive");
    return;
  }
  auto bad = std::find_if(clip->samples.begin(), clip->samples.end(), [](float s) { return !std::isfinite(s); });
  if (bad != clip->samples.end()) {
    LogError("audio", "ClipLibrary::Add: clip \"" + clip->name + "\": sample " +
                          std::to_string(bad - clip->samples.begin()) + " is not finite");
    return;
  }
  ClipPtr replaced;  // released after the lock
  std::lock_guard lock(mutex_);
  auto it = std::lower_bound(clips_.begin(), clips_.end(), clip->name,
                             [](const ClipPtr& c, const std::string& n) { return c->name < n; });
  if (it != clips_.end() && (*it)->name == clip->name) {
    replaced = std::move(*it);
    *it = std::move(clip);
  } else {
    clips_.insert(it, std::move(clip));
  }
}

ClipPtr ClipLibrary::Find(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = std::lower_bound(clips_.begin(), clips_.end(), name,
                             [](const ClipPtr& c, const std::string& n) { return c->name < n; });
  if (it != clips_.end() && (*it)->name == name) return *it;
  return nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const ClipPtr& c : clips_) names.push_back(c->name);
  return names;
}

void RegisterStandardClips() {
  for (const ClipPtr& clip : StandardClips()) ClipLibrary::Get().Add(clip);
}

}  // namespace ts::audio
