// Resources: object templates loaded by name at run time (the prefab of that
// name in the content folder), built once and kept outside the world for the
// rest of the process, so copies can be made with World::Instantiate.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

namespace ts::Resources {

/// The template called `name`, or nullptr (logged once) when there is no such
/// prefab or it does not build. The template never runs: copies do.
GameObject* Load(const std::string& name);
/// Forgets every loaded template (tests that change the content folder).
void Clear();

}  // namespace ts::Resources
