// Engine start-up, written once for the app, the tests and the benchmarks.
#pragma once

namespace ts {

/// Readies the engine for scenes: the scene-file loader, physics' scene keys,
/// picking, and the systems that take part in every frame (widgets, tweens).
/// The save store, the content folder and devices stay the caller's choice.
/// Safe to call again (tests call it before each case, after World::Reset).
void BootEngine();

}  // namespace ts
