// Build settings the engine reads as constants. Their values live in one generated
// source (from BuildSettings.cpp.in), so changing a setting recompiles that file alone.
#pragma once

namespace ts::build {

/// Where the scene files and prefabs of this checkout are.
const char* ContentDir();
/// The game's name, as the player sees it, and the name of its data folder.
/// The engine itself names no game.
const char* AppName();
const char* AppFolder();

}  // namespace ts::build
