#include "platform/scene/Resources.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/scene/SceneFile.h"

namespace ts::Resources {

namespace {
struct Entry {
  std::unique_ptr<GameObject> staging;  // holds the template (and any templates it names)
  GameObject* tmpl = nullptr;
};
// Kept for the whole process and never torn down: templates hold handles,
// and the handle table may be gone by the time statics are destroyed.
std::map<std::string, Entry>& Cache() {
  static auto* c = new std::map<std::string, Entry>();
  return *c;
}
}  // namespace

GameObject* Load(const std::string& name) {
  auto it = Cache().find(name);
  if (it != Cache().end()) return it->second.tmpl;
  Entry e;
  std::string err;
  // Names are prefab names, never paths: the scene loader refuses anything else.
  const json text = {{"objects", json::array({{{"prefab", name}}})}};
  e.staging = SceneFile::BuildFromText(text.dump(), "resource \"" + name + "\"", err);
  if (!e.staging || e.staging->childCount() == 0) {
    LogError("resources", "no resource \"" + name + "\": " + err);
    e.staging.reset();
  } else {
    e.tmpl = e.staging->GetChild(0);
  }
  GameObject* out = e.tmpl;
  Cache().emplace(name, std::move(e));
  return out;
}

void Clear() { Cache().clear(); }

}  // namespace ts::Resources
