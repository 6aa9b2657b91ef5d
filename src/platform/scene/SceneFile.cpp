#include "platform/BuildSettings.h"
#include "platform/scene/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/scene/PathCodec.h"

namespace ts {

namespace fs = std::filesystem;

namespace {

std::string& ContentDirRef() {
  static std::string dir = build::ContentDir();
  return dir;
}

std::map<std::string, ObjectKeyHandler>& ObjectKeys() {
  static std::map<std::string, ObjectKeyHandler> m;
  return m;
}

std::map<std::string, json>& PrefabCache() {
  static std::map<std::string, json> m;
  return m;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// "line L, column C" of a byte offset, for parse errors.
std::string LineCol(const std::string& text, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

bool Parse(const std::string& text, const std::string& file, json& out, std::string& err) {
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    std::string msg = e.what();
    size_t p = msg.find("parse error");
    err = file + ": " + LineCol(text, e.byte > 0 ? e.byte - 1 : 0) + ": malformed JSON (" +
          (p == std::string::npos ? msg : msg.substr(p)) + ")";
    return false;
  }
}

struct PendingField {
  Component* comp;
  const FieldInfo* field;
  json value;
  GameObject* base;
  std::string where;
};

struct PendingKey {
  GameObject* obj;
  const ObjectKeyHandler* handler;
  json value;
  std::string where;
};

class Builder {
 public:
  Builder(GameObject* staging, std::string file) : staging_(staging), file_(std::move(file)) {}

  bool BuildObject(const json& j, GameObject* parent, GameObject* prefabBase, const std::string& where, int depth,
                   bool prefabRoot = false) {
    if (!j.is_object()) return Fail(where, "expected an object { \"name\": ... }, found " + JsonTypeName(j));
    if (depth > 64) return Fail(where, "objects nested too deep (a prefab including itself?)");
    static const char* kKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components",
                                  "children", "prefab", "set", "comment"};
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (auto* kk : kKeys) known = known || k == kk;
      if (!known && !ObjectKeys().count(k))
        return Fail(where, "unknown key \"" + k + "\" (expected name, tag, active, position, rotation, scale, components, children, prefab or set)");
    }
    GameObject* obj = nullptr;
    GameObject* base = prefabBase;
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) return Fail(where + ".prefab", "expected a prefab name");
      std::string pname = j["prefab"].get<std::string>();
      json pj;
      std::string perr;
      if (!LoadPrefabJson(pname, pj, perr)) return Fail(where + ".prefab", perr);
      std::string pfile = "prefabs/" + pname + ".json";
      std::string saved = file_;
      file_ = pfile;
      bool ok = BuildObject(pj, parent, nullptr, "object", depth + 1, true);
      file_ = saved;
      if (!ok) return false;
      obj = lastBuilt_;
      base = obj;  // relative paths in this instance's overrides start at it
    } else {
      obj = NewObject(parent);
      obj->name = "GameObject";
      if (prefabRoot) base = obj;
    }
    std::string err;
    if (j.contains("name")) {
      if (!j["name"].is_string()) return Fail(where + ".name", "expected a string");
      obj->name = j["name"].get<std::string>();
      if (obj->name.find('/') != std::string::npos || obj->name.find(':') != std::string::npos)
        return Fail(where + ".name", "an object name may not contain '/' or ':'");
    }
    std::string here = where + " (\"" + obj->name + "\")";
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return Fail(here + ".tag", "expected a string");
      obj->tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return Fail(here + ".active", "expected true or false");
      obj->SetActive(j["active"].get<bool>());
    }
    NullCodec nc;
    if (j.contains("position") && !FieldTraits<Vec3>::Set(obj->localPosition, j["position"], nc, err))
      return Fail(here + ".position", err);
    if (j.contains("rotation")) {
      Vec3 e;
      if (!FieldTraits<Vec3>::Set(e, j["rotation"], nc, err)) return Fail(here + ".rotation", err + " (Euler degrees)");
      obj->localRotation = Quat::Euler(e);
    }
    if (j.contains("scale") && !FieldTraits<Vec3>::Set(obj->localScale, j["scale"], nc, err))
      return Fail(here + ".scale", err);
    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) return Fail(here + ".components", "expected a list of components");
      for (size_t i = 0; i < cs.size(); ++i)
        if (!BuildComponent(cs[i], obj, base, here + ".components[" + std::to_string(i) + "]")) return false;
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) return Fail(here + ".children", "expected a list of objects");
      for (size_t i = 0; i < ch.size(); ++i)
        if (!BuildObject(ch[i], obj, base, here + ".children[" + std::to_string(i) + "]", depth + 1)) return false;
    }
    if (j.contains("set")) {
      const json& s = j["set"];
      if (!s.is_object()) return Fail(here + ".set", "expected { \"Child/Path:Component.field\": value }");
      for (auto& [k, v] : s.items())
        if (!QueueOverride(obj, k, v, here + ".set[\"" + k + "\"]")) return false;
    }
    for (auto& [k, handler] : ObjectKeys())
      if (j.contains(k)) keys_.push_back({obj, &handler, j[k], here + "." + k});
    lastBuilt_ = obj;
    return true;
  }

  // A shared include: a prefab file holding { "objects": [ ... ] } whose
  // roots join the scene's own, built before them.
  bool BuildInclude(const json& name, const std::string& where) {
    if (!name.is_string()) return Fail(where, "expected a prefab name");
    const std::string pname = name.get<std::string>();
    json pj;
    std::string perr;
    if (!LoadPrefabJson(pname, pj, perr)) return Fail(where, perr);
    if (!pj.is_object() || !pj.contains("objects") || !pj["objects"].is_array())
      return Fail(where, "prefab \"" + pname + "\" holds no { \"objects\": [ ... ] } to include");
    std::string saved = file_;
    file_ = "prefabs/" + pname + ".json";
    const json& objs = pj["objects"];
    for (size_t i = 0; i < objs.size(); ++i)
      if (!BuildObject(objs[i], nullptr, nullptr, "objects[" + std::to_string(i) + "]", 1)) return false;
    file_ = saved;
    return true;
  }

  // Scene-wide overrides: "/Root/Child:Component.field", applied after the
  // included objects' own values.
  bool QueueSceneOverride(const std::string& key, const json& v, const std::string& where) {
    if (key.empty() || key[0] != '/') return Fail(where, "expected an absolute \"/Root/Child:Component.field\"");
    return QueueOverride(staging_, key.substr(1), v, where);
  }

  bool Finish() {
    PathCodec codec;
    codec.root = [this](const std::string& p) { return staging_->FindChild(p.substr(1)); };
    codec.prefabs = [this](const std::string& name, std::string& err) { return Template(name, err); };
    // By index: a "prefab:" template met here appends its own fields.
    for (size_t i = 0; i < fields_.size(); ++i) {
      PendingField f = fields_[i];
      codec.base = f.base;
      std::string err;
      if (!f.field->set(f.comp, f.value, codec, err)) return FailAt(f.where, err);
    }
    for (auto& k : keys_) {
      std::string err;
      if (!(*k.handler)(*k.obj, k.value, err)) return FailAt(k.where, err);
    }
    return true;
  }

  std::string error;

 private:
  struct NullCodec : RefCodec {
    json EncodeObject(const GameObject*) override { return nullptr; }
    json EncodeComponent(const Component*) override { return nullptr; }
    GameObject* DecodeObject(const json&, std::string& e) override { e = "not a reference"; return nullptr; }
    Component* DecodeComponent(const json&, const ClassInfo&, std::string& e) override { e = "not a reference"; return nullptr; }
  };

  GameObject* NewObject(GameObject* parent) {
    auto o = std::make_unique<GameObject>();
    GameObject* raw = o.get();
    (parent ? parent : staging_)->AdoptChild(std::move(o));
    return raw;
  }

  bool BuildComponent(const json& j, GameObject* obj, GameObject* base, const std::string& where) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      return Fail(where, "expected a component { \"type\": \"ClassName\", ... }");
    std::string type = j["type"].get<std::string>();
    const ClassInfo* cls = ClassRegistry::Find(type);
    if (!cls || !cls->create) return Fail(where + ".type", "unknown component \"" + type + "\"");
    auto comp = cls->create();
    Component* raw = comp.get();
    obj->AddComponentRaw(std::move(comp));
    for (auto& [k, v] : j.items()) {
      if (k == "type" || k == "comment") continue;
      if (k == "enabled") {
        if (!v.is_boolean()) return Fail(where + ".enabled", "expected true or false");
        raw->SetEnabled(v.get<bool>());
        continue;
      }
      const FieldInfo* f = cls->FindField(k);
      if (!f) return Fail(where + "." + k, type + " has no field \"" + k + "\"");
      fields_.push_back({raw, f, v, base, file_ + ": " + where + "." + k});
    }
    return true;
  }

  bool QueueOverride(GameObject* inst, const std::string& key, const json& v, const std::string& where) {
    // "Child/Path:Component.field"
    size_t colon = key.rfind(':');
    size_t dot = key.rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon)
      return Fail(where, "expected \"Child/Path:Component.field\"");
    std::string path = key.substr(0, colon), cls = key.substr(colon + 1, dot - colon - 1), field = key.substr(dot + 1);
    GameObject* target = path.empty() || path == "." ? inst : inst->FindChild(path);
    if (!target) return Fail(where, "no object \"" + path + "\" inside \"" + inst->name + "\"");
    const ClassInfo* ci = ClassRegistry::Find(cls);
    if (!ci) return Fail(where, "unknown component \"" + cls + "\"");
    if (field == "active" && cls == "GameObject") return Fail(where, "use the object's own \"active\" key");
    Component* c = target->GetComponent(*ci);
    if (!c) return Fail(where, "\"" + target->name + "\" has no " + cls);
    const FieldInfo* f = ci->FindField(field);
    if (!f) return Fail(where, cls + " has no field \"" + field + "\"");
    fields_.push_back({c, f, v, inst, file_ + ": " + where});
    return true;
  }

  bool LoadPrefabJson(const std::string& name, json& out, std::string& err) {
    auto it = PrefabCache().find(name);
    if (it != PrefabCache().end()) {
      out = it->second;
      return true;
    }
    if (name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
      err = "bad prefab name \"" + name + "\"";
      return false;
    }
    std::string path = ContentDirRef() + "/prefabs/" + name + ".json", text;
    if (!ReadFile(path, text)) {
      err = "no prefab \"" + name + "\" (" + path + ")";
      return false;
    }
    if (!Parse(text, "prefabs/" + name + ".json", out, err)) return false;
    if (out.contains("object")) out = out["object"];
    PrefabCache()[name] = out;
    return true;
  }

  // Templates named by "prefab:NAME" live under an inactive holder.
  GameObject* Template(const std::string& name, std::string& err) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    if (!holder_) {
      holder_ = NewObject(nullptr);
      holder_->name = "__templates";
      holder_->SetActive(false);
    }
    json pj;
    if (!LoadPrefabJson(name, pj, err)) return nullptr;
    std::string saved = file_;
    file_ = "prefabs/" + name + ".json";
    bool ok = BuildObject(pj, holder_, nullptr, "object", 1, true);
    file_ = saved;
    if (!ok) {
      err = error;
      return nullptr;
    }
    // Fields of the template itself are set later in Finish's loop: it
    // appended them to fields_, which is walked by index.
    templates_[name] = lastBuilt_;
    return lastBuilt_;
  }

  bool Fail(const std::string& where, const std::string& what) {
    error = file_ + ": " + where + ": " + what;
    return false;
  }
  bool FailAt(const std::string& fileWhere, const std::string& what) {
    error = fileWhere + ": " + what;
    return false;
  }

  GameObject* staging_;
  std::string file_;
  GameObject* lastBuilt_ = nullptr;
  GameObject* holder_ = nullptr;
  std::map<std::string, GameObject*> templates_;
  std::vector<PendingField> fields_;
  std::vector<PendingKey> keys_;
};

std::unique_ptr<GameObject> BuildJson(const json& doc, const std::string& file, std::string& err) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    err = file + ": expected { \"objects\": [ ... ] } at the top";
    return nullptr;
  }
  for (auto& [k, v] : doc.items())
    if (k != "objects" && k != "comment" && k != "include" && k != "set") {
      err = file + ": unknown top-level key \"" + k + "\" (expected \"objects\", \"include\" or \"set\")";
      return nullptr;
    }
  auto staging = std::make_unique<GameObject>("__staging");
  Builder b(staging.get(), file);
  if (doc.contains("include")) {
    const json& inc = doc["include"];
    if (!inc.is_array()) {
      err = file + ": include: expected a list of prefab names";
      return nullptr;
    }
    for (size_t i = 0; i < inc.size(); ++i)
      if (!b.BuildInclude(inc[i], "include[" + std::to_string(i) + "]")) {
        err = b.error;
        return nullptr;
      }
  }
  const json& objs = doc["objects"];
  for (size_t i = 0; i < objs.size(); ++i) {
    if (!b.BuildObject(objs[i], nullptr, nullptr, "objects[" + std::to_string(i) + "]", 0)) {
      err = b.error;
      return nullptr;
    }
  }
  if (doc.contains("set")) {
    const json& set = doc["set"];
    if (!set.is_object()) {
      err = file + ": set: expected { \"/Root/Child:Component.field\": value }";
      return nullptr;
    }
    for (auto& [k, v] : set.items())
      if (!b.QueueSceneOverride(k, v, "set[\"" + k + "\"]")) {
        err = b.error;
        return nullptr;
      }
  }
  if (!b.Finish()) {
    err = b.error;
    return nullptr;
  }
  return staging;
}

}  // namespace

void SceneFile::SetContentDir(const std::string& dir) {
  ContentDirRef() = dir;
  PrefabCache().clear();
}

const std::string& SceneFile::ContentDir() { return ContentDirRef(); }

void SceneFile::ClearCache() { PrefabCache().clear(); }

void SceneFile::RegisterObjectKey(const std::string& key, ObjectKeyHandler handler) { ObjectKeys()[key] = std::move(handler); }

std::unique_ptr<GameObject> SceneFile::BuildFromText(const std::string& text, const std::string& file, std::string& err) {
  json doc;
  if (!Parse(text, file, doc, err)) return nullptr;
  return BuildJson(doc, file, err);
}

std::unique_ptr<GameObject> SceneFile::Build(const std::string& nameOrPath, std::string& sceneName, std::string& err) {
  std::string path, shown;
  bool isPath = nameOrPath.find('/') != std::string::npos || nameOrPath.ends_with(".json");
  if (isPath) {
    path = nameOrPath;
    shown = nameOrPath;
    sceneName = fs::path(nameOrPath).stem().string();
  } else {
    path = ContentDirRef() + "/scenes/" + nameOrPath + ".json";
    shown = "scenes/" + nameOrPath + ".json";
    sceneName = nameOrPath;
  }
  std::string text;
  if (!ReadFile(path, text)) {
    err = "no scene \"" + nameOrPath + "\" (" + path + " cannot be read)";
    return nullptr;
  }
  return BuildFromText(text, shown, err);
}

void SceneFile::Install() {
  World::Get().SetSceneBuilder([](const std::string& n, std::string& sceneName, std::string& err) {
    return Build(n, sceneName, err);
  });
}

std::vector<std::string> SceneFile::SceneNames() {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(ContentDirRef() + "/scenes", ec))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace ts
