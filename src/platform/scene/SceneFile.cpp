/*
 * Builds a tree of game objects from scene and prefab JSON, and gives back either the whole tree
 * under a staging root or an error naming the file and place. The text is read under a size cap,
 * parsed, then walked by one Builder, which creates objects and components at once but only queues
 * field values and registered object keys. Finish works through those queues once the scene's
 * objects exist, so a reference can point forward in the file. The content folder, key handlers
 * and parsed prefabs are process-wide; a handler must be registered before a file using its key is
 * built.
 */
#include "platform/scene/SceneFile.h"
#include "platform/BuildSettings.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sys/stat.h>

#include "platform/engine/Log.h"
#include "platform/scene/PathCodec.h"
#include "platform/scene/SafeJson.h"

namespace ts {

namespace fs = std::filesystem;

namespace {

std::string& ContentDirRef() {
  static std::string dir = build::ContentDir();
  return dir;
}

// A std::map keeps its entries in place when others are added, so handler pointers queued in
// PendingKey stay good. Its order also means that the handlers of one object run sorted by key.
std::map<std::string, ObjectKeyHandler>& ObjectKeys() {
  static std::map<std::string, ObjectKeyHandler> m;
  return m;
}

// Keyed by the bare prefab name, without the folder, which is why a change of content folder has
// to empty it.
std::map<std::string, json>& PrefabCache() {
  static std::map<std::string, json> m;
  return m;
}

// Caps on what one scene may ask for: a scene file is outside input, and a
// mistake (or a prank) must end in an error, not in a game out of memory.
constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
constexpr size_t kMaxObjects = 20000;      // objects in one scene, prefab copies included
// Small files can ask for a lot when prefabs nest: three levels of 20 copies each come to 20 + 400
// + 8000 copies, so the expansion has a cap of its own.
constexpr size_t kMaxPrefabCopies = 4000;  // prefab instances expanded for one scene

// Reads a regular file of at most kMaxFileBytes ("/dev/zero" would never end).
bool ReadFile(const std::string& path, std::string& out, std::string* why = nullptr) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (why) *why = "cannot be read";
    return false;
  }
  // Checked before opening: the size below means something only for a regular file, and opening a
  // pipe could block.
  if (!S_ISREG(st.st_mode)) {
    if (why) *why = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    if (why) *why = "is " + std::to_string(st.st_size) + " bytes, over the cap of " + std::to_string(kMaxFileBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot be read";
    return false;
  }
  // One byte more than the cap is asked for: a file that grew after stat fills all 8388609 bytes
  // and is refused, while a shorter one is cut to the count really read.
  out.assign(kMaxFileBytes + 1, '\0');
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<size_t>(in.gcount()));
  if (out.size() > kMaxFileBytes) {  // grew while being read
    if (why) *why = "is over the cap of " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  return true;
}

bool Parse(const std::string& text, const std::string& file, json& out, std::string& err) {
  // Text handed straight to BuildFromText never went through ReadFile, so the cap is checked here
  // too.
  if (text.size() > kMaxFileBytes) {
    err = file + ": " + std::to_string(text.size()) + " bytes, over the cap of " + std::to_string(kMaxFileBytes);
    return false;
  }
  JsonError je;
  if (ParseOutsideJson(text, out, je)) return true;
  err = file + ": " + LineColumn(text, je.offset) + ": " + je.what;
  return false;
}

// A field value waiting for Finish. The value is a copy because the JSON of an expanded prefab is
// a local that is gone by then. where already carries the file name, since file_ will have
// changed, and base is null for a component of an object outside any prefab.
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

// Builds one document into the staging root, which owns every object made here, so the raw
// pointers below are good only while that root lives. Counters and queues are not reset, so one
// Builder serves one document.
class Builder {
 public:
  Builder(GameObject* staging, std::string file) : staging_(staging), file_(std::move(file)) {}

  // Builds one object and, by recursion, its children, and leaves it in lastBuilt_. With a
  // "prefab" key the prefab's JSON is built first by a nested call and the keys of j are laid over
  // the result; keys that are absent leave the prefab's values alone. Components and children must
  // come before "set", whose paths are looked up at once. Children get this object's base, which
  // changes only where a prefab starts.
  bool BuildObject(const json& j, GameObject* parent, GameObject* prefabBase, const std::string& where, int depth,
                   bool prefabRoot = false) {
    if (!j.is_object()) return Fail(where, "expected an object { \"name\": ... }, found " + JsonTypeName(j));
    // Each child level and each prefab expansion adds one, so a prefab that holds itself stops at
    // depth 65. The parser's nesting cap cannot see this, because each expansion starts from a
    // separate JSON value.
    if (depth > 64) return Fail(where, "objects nested too deep (a prefab including itself?)");
    static const char* kKeys[] = {"name",       "tag",      "active", "position", "rotation", "scale",
                                  "components", "children", "prefab", "set",      "comment"};
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (auto* kk : kKeys) known = known || k == kk;
      if (!known && !ObjectKeys().count(k))
        return Fail(
            where,
            "unknown key \"" + Excerpt(k) +
                "\" (expected name, tag, active, position, rotation, scale, components, children, prefab or set)");
    }
    GameObject* obj = nullptr;
    GameObject* base = prefabBase;
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) return Fail(where + ".prefab", "expected a prefab name");
      std::string pname = j["prefab"].get<std::string>();
      // Prefabs inside prefabs add to the same counter, so the 4001st copy is refused wherever it
      // sits.
      if (++prefabCopies_ > kMaxPrefabCopies)
        return Fail(where + ".prefab", "more than " + std::to_string(kMaxPrefabCopies) +
                                           " prefab copies in one scene (the cap on prefab expansion)");
      json pj;
      std::string perr;
      if (!LoadPrefabJson(pname, pj, perr)) return Fail(where + ".prefab", perr);
      std::string pfile = "prefabs/" + pname + ".json";
      // Messages and queued places from inside the prefab have to name the prefab's file; the
      // outer name comes back right after the call.
      std::string saved = file_;
      file_ = pfile;
      bool ok = BuildObject(pj, parent, nullptr, "object", depth + 1, true);
      file_ = saved;
      if (!ok) return false;
      // The nested call sets this last, after its own children, so it is the prefab's root and not
      // an inner object. That call also counted the object towards kMaxObjects.
      obj = lastBuilt_;
      base = obj;  // relative paths in this instance's overrides start at it
    } else {
      if (++objects_ > kMaxObjects)
        return Fail(where, "more than " + std::to_string(kMaxObjects) + " objects in one scene (the cap on objects)");
      obj = NewObject(parent);
      obj->name = "GameObject";
      if (prefabRoot) base = obj;
    }
    std::string err;
    if (j.contains("name")) {
      if (!j["name"].is_string()) return Fail(where + ".name", "expected a string");
      obj->name = j["name"].get<std::string>();
      // Both characters separate the parts of an override key, as in "Lamp/Red:MeshRenderer.tint",
      // so an object with such a name could not be addressed.
      if (obj->name.find('/') != std::string::npos || obj->name.find(':') != std::string::npos)
        return Fail(where + ".name", "an object name may not contain '/' or ':'");
    }
    std::string here = where + " (\"" + Excerpt(obj->name) + "\")";
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return Fail(here + ".tag", "expected a string");
      obj->tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return Fail(here + ".active", "expected true or false");
      obj->SetActive(j["active"].get<bool>());
    }
    // The Vec3 setter takes a codec as field setters do, but a vector holds no reference, so one
    // that refuses them is enough.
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
    // On a prefab instance these join the children the prefab already has.
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) return Fail(here + ".children", "expected a list of objects");
      for (size_t i = 0; i < ch.size(); ++i)
        if (!BuildObject(ch[i], obj, base, here + ".children[" + std::to_string(i) + "]", depth + 1)) return false;
    }
    // The prefab's own values were queued by the nested call above, so an override of the same
    // field sits later in fields_ and is the one that stays: a delay of 1 in the prefab and 2 here
    // ends as 2.
    if (j.contains("set")) {
      const json& s = j["set"];
      if (!s.is_object()) return Fail(here + ".set", "expected { \"Child/Path:Component.field\": value }");
      for (auto& [k, v] : s.items())
        if (!QueueOverride(obj, k, v, here + ".set[\"" + Excerpt(k) + "\"]")) return false;
    }
    // For a key given both in the prefab's root and in the instance, the prefab's entry is already
    // queued, so the handler runs for the instance second.
    for (auto& [k, handler] : ObjectKeys())
      if (j.contains(k)) keys_.push_back({obj, &handler, j[k], file_ + ": " + here + "." + k});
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
    // Parent and base are passed as null below: the included roots go straight under staging and
    // are not treated as prefab roots.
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
    // Staging is the parent of the scene's roots, so without its slash the key is a plain path
    // from there: "/Train/Lamp:Light.on" becomes "Train/Lamp:Light.on".
    return QueueOverride(staging_, key.substr(1), v, where);
  }

  // Applies the fields in queue order, then the object keys, and stops at the first failure. A
  // template built during the first loop makes it longer: with 10 fields queued, one of them
  // naming a template that has 4, it runs 14 times. Object keys found in templates are queued by
  // then too, so the second loop covers them.
  bool Finish() {
    PathCodec codec;
    codec.root = [this](const std::string& p) { return staging_->FindChild(p.substr(1)); };
    codec.prefabs = [this](const std::string& name, std::string& err) { return Template(name, err); };
    // By index: a "prefab:" template met here appends its own fields.
    // Copied out by index: a template built during the loop grows fields_.
    for (size_t i = 0; i < fields_.size(); ++i) {
      Component* comp = fields_[i].comp;
      const FieldInfo* field = fields_[i].field;
      json value = fields_[i].value;
      std::string where = fields_[i].where;
      codec.base = fields_[i].base;
      std::string err;
      if (!Guarded([&] { return field->set(comp, value, codec, err); }, err)) return FailAt(where, err);
    }
    for (auto& k : keys_) {
      std::string err;
      if (!Guarded([&] { return (*k.handler)(*k.obj, k.value, err); }, err)) return FailAt(k.where, err);
    }
    return true;
  }

  std::string error;

 private:
  // A setter or key handler that throws (a rail refusing a place, say) is an
  // error in the file, not the end of the game.
  template <class F>
  static bool Guarded(F&& f, std::string& err) {
    // A plain false from the call keeps the message it wrote to err; only an exception replaces
    // it.
    try {
      return f();
    } catch (const std::exception& e) {
      err = Excerpt(e.what(), 300);
      return false;
    }
  }

  struct NullCodec : RefCodec {
    json EncodeObject(const GameObject*) override { return nullptr; }
    json EncodeComponent(const Component*) override { return nullptr; }
    GameObject* DecodeObject(const json&, std::string& e) override {
      e = "not a reference";
      return nullptr;
    }
    Component* DecodeComponent(const json&, const ClassInfo&, std::string& e) override {
      e = "not a reference";
      return nullptr;
    }
  };

  // A null parent means staging. Ownership moves to the parent, and the raw pointer is for use
  // while the tree lives.
  GameObject* NewObject(GameObject* parent) {
    auto o = std::make_unique<GameObject>();
    GameObject* raw = o.get();
    (parent ? parent : staging_)->AdoptChild(std::move(o));
    return raw;
  }

  // Attaches the new component before reading its keys, so the tree owns it even if a key is
  // refused. Only "enabled" takes effect here; other keys are checked by name and queued, and a
  // value of the wrong type is found by the setter in Finish.
  bool BuildComponent(const json& j, GameObject* obj, GameObject* base, const std::string& where) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      return Fail(where, "expected a component { \"type\": \"ClassName\", ... }");
    std::string type = j["type"].get<std::string>();
    const ClassInfo* cls = ClassRegistry::Find(type);
    // A registered class that has no create function cannot be made from a file and is reported
    // like an unknown one.
    if (!cls || !cls->create) return Fail(where + ".type", "unknown component \"" + Excerpt(type) + "\"");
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
      if (!f) return Fail(where + "." + Excerpt(k), type + " has no field \"" + Excerpt(k) + "\"");
      fields_.push_back({raw, f, v, base, file_ + ": " + where + "." + k});
    }
    return true;
  }

  bool QueueOverride(GameObject* inst, const std::string& key, const json& v, const std::string& where) {
    // "Child/Path:Component.field"
    size_t colon = key.rfind(':');
    // The last ':' and the last '.' are the cuts. In "Lamp/Red:MeshRenderer.tint" they are at 8
    // and 21, giving "Lamp/Red", "MeshRenderer" and "tint". A dot in an object name does no harm,
    // but one must follow the colon.
    size_t dot = key.rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon)
      return Fail(where, "expected \"Child/Path:Component.field\"");
    std::string path = key.substr(0, colon), cls = key.substr(colon + 1, dot - colon - 1), field = key.substr(dot + 1);
    // An empty path or "." means the instance itself, as in ".:Signal.delay".
    GameObject* target = path.empty() || path == "." ? inst : inst->FindChild(path);
    if (!target) return Fail(where, "no object \"" + Excerpt(path) + "\" inside \"" + Excerpt(inst->name) + "\"");
    const ClassInfo* ci = ClassRegistry::Find(cls);
    if (!ci) return Fail(where, "unknown component \"" + Excerpt(cls) + "\"");
    if (field == "active" && cls == "GameObject") return Fail(where, "use the object's own \"active\" key");
    Component* c = target->GetComponent(*ci);
    if (!c) return Fail(where, "\"" + target->name + "\" has no " + cls);
    const FieldInfo* f = ci->FindField(field);
    if (!f) return Fail(where, cls + " has no field \"" + Excerpt(field) + "\"");
    // The instance is the base, so a relative reference in the value starts there and not at the
    // target object.
    fields_.push_back({c, f, v, inst, file_ + ": " + where});
    return true;
  }

  // Gives the caller its own copy of the prefab's JSON, from the cache when it is there. A failed
  // read or parse is not cached, so the next request tries the file again.
  bool LoadPrefabJson(const std::string& name, json& out, std::string& err) {
    auto it = PrefabCache().find(name);
    if (it != PrefabCache().end()) {
      out = it->second;
      return true;
    }
    // The name is pasted into a file path, where a slash or ".." could lead out of the prefabs
    // folder.
    if (name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
      err = "bad prefab name \"" + Excerpt(name) + "\"";
      return false;
    }
    std::string path = ContentDirRef() + "/prefabs/" + name + ".json", text, why;
    if (!ReadFile(path, text, &why)) {
      err = "no prefab \"" + Excerpt(name) + "\" (" + path + " " + why + ")";
      return false;
    }
    if (!Parse(text, "prefabs/" + name + ".json", out, err)) return false;
    // A file may wrap its object as { "object": ... }; the inner value is what gets cached and
    // built.
    if (out.contains("object")) out = out["object"];
    PrefabCache()[name] = out;
    return true;
  }

  // Templates named by "prefab:NAME" live under an inactive holder.
  GameObject* Template(const std::string& name, std::string& err) {
    // Each template is built once per Builder and shared by the fields that name it. BuildObject
    // only queues fields, so the template is in this map before any of its own are decoded, and
    // one that refers to itself finds the entry instead of being built again.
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
    error = file_ + ": " + Shorter(where) + ": " + what;
    return false;
  }
  // A place deep in a tree is a long path: its start and its end say where.
  static std::string Shorter(const std::string& where) {
    // A 400-byte place becomes 100 + 5 + 200 = 305 bytes.
    if (where.size() <= 320) return where;
    return where.substr(0, 100) + " ... " + where.substr(where.size() - 200);
  }
  // For places taken from the queues, which already start with their file name; Fail would put the
  // current file_ in front.
  bool FailAt(const std::string& fileWhere, const std::string& what) {
    error = fileWhere + ": " + what;
    return false;
  }

  // Not owned: BuildJson holds it and keeps it alive longer than the Builder.
  GameObject* staging_;
  std::string file_;
  size_t objects_ = 0;
  size_t prefabCopies_ = 0;
  GameObject* lastBuilt_ = nullptr;
  GameObject* holder_ = nullptr;
  std::map<std::string, GameObject*> templates_;
  std::vector<PendingField> fields_;
  std::vector<PendingKey> keys_;
};

// The order decides which value wins: included objects, then the scene's own, then the top-level
// "set" go into one field queue, so a scene-wide override is applied after both. On an early
// return the staging root is destroyed with whatever was built so far.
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

// Registering a key again replaces its handler.
void SceneFile::RegisterObjectKey(const std::string& key, ObjectKeyHandler handler) {
  ObjectKeys()[key] = std::move(handler);
}

std::unique_ptr<GameObject> SceneFile::BuildFromText(const std::string& text, const std::string& file,
                                                     std::string& err) {
  json doc;
  if (!Parse(text, file, doc, err)) return nullptr;
  try {
    return BuildJson(doc, file, err);
  } catch (const std::exception& e) {
    // Nothing of a refused file runs, whatever went wrong inside.
    err = file + ": cannot be built (" + Excerpt(e.what(), 300) + ")";
    return nullptr;
  }
}

std::unique_ptr<GameObject> SceneFile::Build(const std::string& nameOrPath, std::string& sceneName, std::string& err) {
  std::string path, shown;
  // A slash or a ".json" ending makes it a path, used as given: "maps/one.json" gives the scene
  // name "one", while plain "one" is looked up as scenes/one.json in the content folder.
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
  std::string text, why;
  if (!ReadFile(path, text, &why)) {
    err = "no scene \"" + Excerpt(nameOrPath) + "\" (" + path + " " + why + ")";
    return nullptr;
  }
  return BuildFromText(text, shown, err);
}

void SceneFile::Install() {
  World::Get().SetSceneBuilder(
      [](const std::string& n, std::string& sceneName, std::string& err) { return Build(n, sceneName, err); });
}

std::vector<std::string> SceneFile::SceneNames() {
  std::vector<std::string> out;
  // With an error code, a missing folder gives an empty list instead of an exception. The sort is
  // needed because directory order is unspecified.
  std::error_code ec;
  for (auto& e : fs::directory_iterator(ContentDirRef() + "/scenes", ec))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace ts
