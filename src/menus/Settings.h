// Player settings: sound effects, engine-sound volume and graphics quality.
// Stored under "settings.*" keys so they can never collide with the game's
// own keys. Values are cached after the first read (the audio and render code
// may ask every frame); the setters write through to the store at once.
#pragma once

#include <string>

#include "platform/engine/Reflection.h"

namespace ts {

enum class GraphicsQuality { Low, Medium, High };
template <>
struct EnumNames<GraphicsQuality> {
  static constexpr const char* names[] = {"Low", "Medium", "High"};
};

class Settings {
 public:
  static inline const std::string kSfxKey = "settings.sfx";
  static inline const std::string kSfxVolumeKey = "settings.sfxVolume";
  static inline const std::string kEngineVolumeKey = "settings.engineVolume";
  static inline const std::string kQualityKey = "settings.quality";

  static constexpr bool kDefaultSfxOn = true;
  static constexpr float kDefaultSfxVolume = 0.8f;
  static constexpr float kDefaultEngineVolume = 0.8f;
  static constexpr GraphicsQuality kDefaultQuality = GraphicsQuality::Medium;

  static bool SfxOn();
  /// 0..1.
  static float SfxVolume();
  /// 0..1.
  static float EngineVolume();
  static GraphicsQuality Quality();

  static void SetSfxOn(bool on);
  /// Clamped to 0..1; a value that is not a number keeps the old one.
  static void SetSfxVolume(float v);
  static void SetEngineVolume(float v);
  static void SetQuality(GraphicsQuality q);

  /// Reads the store again (after someone else wrote the keys, or a new store).
  static void Reload();
};

}  // namespace ts
