// Scene files: one JSON file per scene in content/scenes/NAME.json, prefabs
// in content/prefabs/NAME.json.
//
//   { "objects": [ OBJECT, ... ] }
//   OBJECT = { "name": "Train", "tag": "Engine", "active": true,
//              "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//              "components": [ { "type": "TrainManager", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ],
//              "prefab": "Signal",                       // copy of a prefab, then:
//              "set": { "Lamp/Red:MeshRenderer.tint": "#ff0000", ".:Signal.delay": 2 } }
//
// A file is checked whole before anything of it runs: a malformed file, an
// unknown component or field, a wrong type or a path that leads nowhere is
// refused with the file, the place in it and what was expected, and the
// scene that was running stays.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/World.h"

namespace ts {

class PathCodec;

struct SceneLoadContext;

/// Extra object keys (for example placing an object along a rail path).
/// Handlers run after every field of the file is set.
using ObjectKeyHandler = std::function<bool(GameObject& obj, const json& value, std::string& err)>;

class SceneFile {
 public:
  /// Where scenes and prefabs are found (default: the build's content folder).
  static void SetContentDir(const std::string& dir);
  static const std::string& ContentDir();
  /// Builds a scene by name (content/scenes/NAME.json) or by file path into an
  /// unattached staging root whose children are the scene's roots.
  static std::unique_ptr<GameObject> Build(const std::string& nameOrPath, std::string& sceneName, std::string& err);
  /// Builds from JSON text (tests); `file` names it in messages.
  static std::unique_ptr<GameObject> BuildFromText(const std::string& text, const std::string& file, std::string& err);
  /// Makes World::LoadScene use scene files.
  static void Install();
  static void RegisterObjectKey(const std::string& key, ObjectKeyHandler handler);
  /// Names of all scenes in the content folder.
  static std::vector<std::string> SceneNames();
  /// Reads the prefab file once and keeps its parsed text (prefabs are reused a lot).
  static void ClearCache();
};

}  // namespace ts
