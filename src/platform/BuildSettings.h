// Build settings the engine reads as constants. Their values live in one generated
// source (from BuildSettings.cpp.in), so changing a setting recompiles that file alone.
#pragma once

namespace ts::build {

/// Where the scene files and prefabs of this checkout are.
const char* ContentDir();

}  // namespace ts::build
