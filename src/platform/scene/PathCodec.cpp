/*
 * Turns references to objects and components into path text for JSON and back again. Both decoders
 * go through ResolveObject, which picks between templates, absolute paths and paths relative to
 * base. A null result has two meanings: a JSON null decodes to null with err untouched, while a
 * failed lookup also gives null, so callers need err to tell them apart.
 */
#include "platform/scene/PathCodec.h"

#include <nlohmann/json.hpp>

namespace ts {

json PathCodec::EncodeObject(const GameObject* o) {
  if (!o) return nullptr;
  return o->Path();
}

json PathCodec::EncodeComponent(const Component* c) {
  // A component without an owner has no path to write, so it becomes null too.
  if (!c || !c->owner()) return nullptr;
  return c->owner()->Path() + ":" + c->classInfo().name;
}

GameObject* PathCodec::ResolveObject(const std::string& path, std::string& err) {
  GameObject* o = nullptr;
  if (path.rfind("prefab:", 0) == 0) {
    if (!prefabs) {
      err = "templates (\"prefab:...\") cannot be used here";
      return nullptr;
    }
    // Drops the 7 characters of "prefab:"; a failure here keeps whatever err the callback gave.
    return prefabs(path.substr(7), err);
  }
  if (!path.empty() && path[0] == '/') {
    o = root ? root(path) : World::Get().FindByPath(path);
  } else if (base) {
    o = path == "." ? base : base->FindChild(path);
  } else {
    // Without a base the path counts from the top: "Menu" is looked up as "/Menu".
    o = root ? root("/" + path) : World::Get().FindByPath("/" + path);
  }
  if (!o) err = "no object at path \"" + path + "\"";
  return o;
}

GameObject* PathCodec::DecodeObject(const json& v, std::string& err) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) {
    err = "expected an object path or null, found " + JsonTypeName(v);
    return nullptr;
  }
  return ResolveObject(v.get<std::string>(), err);
}

Component* PathCodec::DecodeComponent(const json& v, const ClassInfo& wanted, std::string& err) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) {
    err =
        "expected a path to a " + wanted.name + " (\"/Object:" + wanted.name + "\") or null, found " + JsonTypeName(v);
    return nullptr;
  }
  std::string s = v.get<std::string>();
  std::string cls;
  size_t colon = s.rfind(':');
  // "/Root/Child:Slider" splits into "/Root/Child" and "Slider". The colon in "prefab:NAME"
  // belongs to the prefix, so a template is searched for the wanted class.
  if (colon != std::string::npos && s.rfind("prefab:", 0) != 0) {
    cls = s.substr(colon + 1);
    s = s.substr(0, colon);
  }
  GameObject* o = ResolveObject(s, err);
  if (!o) return nullptr;
  const ClassInfo* want = &wanted;
  if (!cls.empty()) {
    const ClassInfo* named = ClassRegistry::Find(cls);
    if (!named) {
      err = "unknown component class \"" + cls + "\"";
      return nullptr;
    }
    // The named class must be the wanted one or derive from it; it then narrows the lookup below.
    if (!named->IsA(wanted)) {
      err = "\"" + cls + "\" is not a " + wanted.name;
      return nullptr;
    }
    want = named;
  }
  Component* c = o->GetComponent(*want);
  if (!c) err = "object \"" + o->Path() + "\" has no " + want->name;
  return c;
}

}  // namespace ts
