/*
 * Finds sounds by name in two stores: clips added directly, kept sorted for binary search, and
 * recipes that synthesize a standard clip on demand. Find tries the added clips first and falls
 * back to MakeStandard, which reuses a clip that is still held somewhere or makes it anew. Each
 * store has its own mutex, and no function here holds both at once, so there is no lock order to
 * keep.
 */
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

ClipPtr ClipFromFloats(std::string name, int sampleRate, const std::vector<float>& samples) {
  auto c = std::make_shared<Clip>();
  c->samples.resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = samples[i];
    // Checked before the conversion, because a NaN passes through clamp and has no meaningful
    // integer value.
    if (!std::isfinite(v)) {
      LogError("audio", "clip \"" + name + "\": sample " + std::to_string(i) + " is not finite");
      return nullptr;
    }
    // 0.5 becomes 16383.5 and rounds to 16384; 1.7 is held at 32767, and -1 gives -32767, so
    // -32768 does not occur.
    c->samples[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  }
  // Moved only after the loop, since the error message above still needs the name.
  c->name = std::move(name);
  c->sampleRate = sampleRate;
  return c;
}

namespace {

struct Recipe {
  std::string name;
  std::function<std::vector<float>()> synth;
  // Weak, so the recipe does not keep its clip in memory; the clip goes when its last user lets
  // go.
  std::weak_ptr<const Clip> live;
  // Stays true after the clip is let go, which closes the recipe to replacement for good.
  bool made = false;
};

// Function-local, so recipes registered from static initialisers find them constructed.
struct Recipes {
  std::mutex mutex;  // held while a clip is made, so two threads asking make it once
  std::vector<Recipe> list;
  uint64_t made = 0;
};
Recipes& TheRecipes() {
  static Recipes recipes;
  return recipes;
}

// Call with the recipes' mutex held, and drop the pointer before unlocking: a later registration
// can grow the list and move its entries.
Recipe* FindRecipe(Recipes& r, const std::string& name) {
  for (Recipe& x : r.list)
    if (x.name == name) return &x;
  return nullptr;
}

ClipPtr MakeStandard(const std::string& name) {
  Recipes& r = TheRecipes();
  std::lock_guard lock(r.mutex);
  Recipe* recipe = FindRecipe(r, name);
  if (!recipe) return nullptr;
  if (ClipPtr alive = recipe->live.lock()) return alive;
  // The recipe runs under the lock, so it must not ask for a standard clip or register one itself;
  // the mutex is not recursive and the thread would block on itself.
  ClipPtr clip = ClipFromFloats(name, synth::kRate, recipe->synth());
  recipe->live = clip;
  recipe->made = true;
  ++r.made;
  return clip;
}

}  // namespace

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
  // Declared before the lock and so destroyed after it: if this was the last reference, the
  // samples are freed without holding up other threads.
  ClipPtr replaced;  // released after the lock
  std::lock_guard lock(mutex_);
  // Gives the first entry not less than the name, which is either the clip to replace or the place
  // where inserting keeps the order.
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
  {
    // The block ends this lock before MakeStandard runs, so a slow synthesis does not block
    // lookups of added clips.
    std::lock_guard lock(mutex_);
    auto it = std::lower_bound(clips_.begin(), clips_.end(), name,
                               [](const ClipPtr& c, const std::string& n) { return c->name < n; });
    if (it != clips_.end() && (*it)->name == name) return *it;
  }
  return MakeStandard(name);
}

std::vector<std::string> ClipLibrary::Names() const {
  // Fetched before mutex_ is taken, as the call locks the recipes' mutex.
  std::vector<std::string> names = StandardClipNames();
  {
    std::lock_guard lock(mutex_);
    for (const ClipPtr& c : clips_) names.push_back(c->name);
  }
  std::sort(names.begin(), names.end());
  // A name that is both added and standard appears twice; unique drops only neighbours, so the
  // sort has to come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void RegisterStandardClip(std::string name, std::function<std::vector<float>()> synth) {
  if (name.empty() || !synth) {
    LogError("audio", "RegisterStandardClip: clip \"" + name + "\" needs a name and a recipe");
    return;
  }
  Recipes& r = TheRecipes();
  std::lock_guard lock(r.mutex);
  if (Recipe* old = FindRecipe(r, name)) {
    if (old->made) {
      // A clip already made may still be playing; a second recipe would make the same name
      // sound two ways.
      LogError("audio", "RegisterStandardClip: clip \"" + name + "\" registered after that clip was made");
      return;
    }
    // Only the recipe changes; the entry keeps its place in the registration order.
    old->synth = std::move(synth);
    return;
  }
  r.list.push_back({std::move(name), std::move(synth), {}, false});
}

std::vector<std::string> StandardClipNames() {
  Recipes& r = TheRecipes();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  names.reserve(r.list.size());
  for (const Recipe& x : r.list) names.push_back(x.name);
  return names;
}

bool IsStandardClip(const std::string& name) {
  Recipes& r = TheRecipes();
  std::lock_guard lock(r.mutex);
  return FindRecipe(r, name) != nullptr;
}

bool StandardClipAlive(const std::string& name) {
  Recipes& r = TheRecipes();
  std::lock_guard lock(r.mutex);
  const Recipe* x = FindRecipe(r, name);
  // Only a snapshot: another thread may make or release the clip as soon as the lock is gone.
  return x && !x->live.expired();
}

uint64_t StandardClipsMade() {
  Recipes& r = TheRecipes();
  std::lock_guard lock(r.mutex);
  return r.made;
}

}  // namespace ts::audio
