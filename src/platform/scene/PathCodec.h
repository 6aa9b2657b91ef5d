// References as paths: "/Root/Child" names an object, "/Root/Child:Slider" a
// component on it. Paths without a leading '/' are relative to a base object
// (a prefab's root inside a prefab); "." is the base itself.
#pragma once

#include <functional>

#include "platform/engine/World.h"

namespace ts {

class PathCodec : public RefCodec {
 public:
  /// Looks up absolute paths; defaults to the world's objects.
  std::function<GameObject*(const std::string& absPath)> root;
  /// Makes a template object for "prefab:NAME"; may be empty.
  std::function<GameObject*(const std::string& prefab, std::string& err)> prefabs;
  GameObject* base = nullptr;

  json EncodeObject(const GameObject* o) override;
  json EncodeComponent(const Component* c) override;
  GameObject* DecodeObject(const json& v, std::string& err) override;
  Component* DecodeComponent(const json& v, const ClassInfo& wanted, std::string& err) override;

  GameObject* ResolveObject(const std::string& path, std::string& err);
};

}  // namespace ts
