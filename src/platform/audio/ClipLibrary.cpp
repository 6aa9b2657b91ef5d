#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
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
    LogError("audio", "ClipLibrary::Add: clip \"" + clip->name + "\": sample rate " + std::to_string(clip->sampleRate) +
                          " is not positive");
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

namespace {

struct Recipe {
  std::string name;
  std::function<std::vector<float>()> synth;
};

// Function-local, so recipes registered from static initialisers find it constructed.
std::vector<Recipe>& Recipes() {
  static std::vector<Recipe> recipes;
  return recipes;
}

bool& ClipsMade() {
  static bool made = false;
  return made;
}

}  // namespace

void RegisterStandardClip(std::string name, std::function<std::vector<float>()> synth) {
  if (name.empty() || !synth) {
    LogError("audio", "RegisterStandardClip: clip \"" + name + "\" needs a name and a recipe");
    return;
  }
  if (ClipsMade()) {
    // The clips are cached once made; a late recipe would silently never sound.
    LogError("audio", "RegisterStandardClip: clip \"" + name + "\" registered after the standard clips were made");
    return;
  }
  for (Recipe& r : Recipes())
    if (r.name == name) {
      r.synth = std::move(synth);
      return;
    }
  Recipes().push_back({std::move(name), std::move(synth)});
}

const std::vector<ClipPtr>& StandardClips() {
  static const std::vector<ClipPtr> clips = [] {
    ClipsMade() = true;
    std::vector<ClipPtr> c;
    c.reserve(Recipes().size());
    for (const Recipe& r : Recipes()) c.push_back(synth::MakeClip(r.name, r.synth()));
    return c;
  }();
  return clips;
}

void RegisterStandardClips() {
  for (const ClipPtr& clip : StandardClips()) ClipLibrary::Get().Add(clip);
}

}  // namespace ts::audio
