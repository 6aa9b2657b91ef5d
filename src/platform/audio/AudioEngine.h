// The process-wide mixer that audio sources play on, and the device it plays
// through. The mixer exists from the first call (with the standard clips
// registered); no device runs until the app starts one, so headless runs and
// tests stay silent and deterministic.
#pragma once

#include <string>

#include "platform/audio/Audio.h"

namespace ts {

/// The one mixer of the process (created on first use, never destroyed).
audio::Mixer& AudioEngine();

/// Keeps made the standard clips the loaded scene names in any string field of any of its
/// components (active or not), and lets go of those only the old scene named. An asynchronous
/// load makes them while the scene waits, staged, one a frame; a direct load as it swaps.
/// Installed before main with the audio sources; calling it again does nothing.
void InstallSceneClips();

enum class AudioBackend { Null, Sdl };

/// Starts the device (stopping a running one first). When the SDL device cannot be opened
/// the null device takes over and `err` says why; the game goes on silently.
bool StartAudioDevice(AudioBackend backend, std::string* err = nullptr);
void StopAudioDevice();
/// The backend now running (Null when none was started).
AudioBackend RunningAudioBackend();

}  // namespace ts
