// Keeps made the standard clips the current scene names, and only those. A clip is
// named by any string field of any component, active or not (an AudioSource's clip,
// a sound player's list of clip names, a panel shown later), so a scene plays
// nothing that has to be synthesized in the middle of its frames.
#include <algorithm>

#include "platform/audio/AudioEngine.h"
#include "platform/engine/Engine.h"

namespace ts {

namespace {

void AddNamed(const GameObject& o, const std::vector<std::string>& standard, std::vector<std::string>& out) {
  NullRefCodec codec;
  json value;
  for (const auto& comp : o.components()) {
    for (const ClassInfo* cls = &comp->classInfo(); cls; cls = cls->base) {
      for (const FieldInfo& f : cls->fields) {
        if (f.typeName != "string" || !f.get) continue;
        f.get(comp.get(), codec, value);
        if (!value.is_string()) continue;
        const std::string& name = value.get_ref<const std::string&>();
        if (std::binary_search(standard.begin(), standard.end(), name) &&
            std::find(out.begin(), out.end(), name) == out.end())
          out.push_back(name);
      }
    }
  }
}

void AddNamedInTree(const GameObject& o, const std::vector<std::string>& standard, std::vector<std::string>& out) {
  AddNamed(o, standard, out);
  for (size_t i = 0; i < o.childCount(); ++i) AddNamedInTree(*o.GetChild(i), standard, out);
}

std::vector<std::string> SortedStandardNames() {
  std::vector<std::string> names = audio::StandardClipNames();
  std::sort(names.begin(), names.end());
  return names;
}

class SceneClips final : public EngineSystem {
 public:
  bool ReadyForStagedScene(const GameObject& staged) override {
    if (stagedSerial_ != World::Get().stagedSerial()) {
      stagedSerial_ = World::Get().stagedSerial();
      staging_.clear();
      todo_.clear();
      const std::vector<std::string> standard = SortedStandardNames();
      AddNamedInTree(staged, standard, todo_);
      // Objects kept across the load stay in the world; theirs are made now too.
      World::Get().ForEachObject([&](GameObject& o) { AddNamed(o, standard, todo_); });
      // Made from the end of the list; keep the scene's order.
      std::reverse(todo_.begin(), todo_.end());
    }
    // One clip a frame (a few milliseconds), so the loading screen keeps moving; counted in
    // clips, not time, so a headless run takes the same frames on any machine. Clips still
    // alive are only taken hold of.
    bool worked = false;
    while (!todo_.empty() && !worked) {
      worked = !audio::StandardClipAlive(todo_.back());
      if (audio::ClipPtr clip = audio::ClipLibrary::Get().Find(todo_.back())) staging_.push_back(std::move(clip));
      todo_.pop_back();
    }
    // The swap comes in a frame of its own, after the last of the work.
    return todo_.empty() && !worked;
  }

  void SceneSwapped() override {
    // The live world holds what was kept across the load too; what the staged scene had
    // made is alive in staging_ until the new list takes it over.
    const std::vector<std::string> standard = SortedStandardNames();
    std::vector<std::string> named;
    World::Get().ForEachObject([&](GameObject& o) { AddNamed(o, standard, named); });
    std::vector<audio::ClipPtr> held;
    held.reserve(named.size());
    for (const std::string& n : named)
      if (audio::ClipPtr clip = audio::ClipLibrary::Get().Find(n)) held.push_back(std::move(clip));
    held_.swap(held);  // the old scene's clips go with `held`, unless something still plays them
    staging_.clear();
    todo_.clear();
  }

  void WorldReset() override {
    held_.clear();
    staging_.clear();
    todo_.clear();
    stagedSerial_ = World::Get().stagedSerial();
  }

 private:
  std::vector<audio::ClipPtr> held_;     // the current scene's
  std::vector<audio::ClipPtr> staging_;  // made for the staged scene
  std::vector<std::string> todo_;        // still to make for it
  uint64_t stagedSerial_ = 0;
};

}  // namespace

void InstallSceneClips() {
  static SceneClips* keeper = [] {
    auto* k = new SceneClips();  // lives as long as the world's list of systems
    World::Get().AddSystem(k);
    return k;
  }();
  (void)keeper;
}

}  // namespace ts
