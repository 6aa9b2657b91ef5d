#include "menus/Settings.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/store/Prefs.h"

namespace ts {
namespace {

struct Cache {
  const PrefsStore* store = nullptr;  // the store the values came from
  bool sfxOn = Settings::kDefaultSfxOn;
  float sfxVolume = Settings::kDefaultSfxVolume;
  float engineVolume = Settings::kDefaultEngineVolume;
  GraphicsQuality quality = Settings::kDefaultQuality;
};

Cache& C() {
  static Cache c;
  return c;
}

// A hand-edited or damaged store must not give the mixer a volume of 7 or NaN.
float ReadVolume(const std::string& key, float def) {
  auto stored = Prefs::Current().Get(key);
  if (!stored) return def;
  // Written as a float by us; an integer 0 or 1 (a hand edit) is read as a number too.
  double v = stored->type == PrefValue::Type::Float ? stored->f
             : stored->type == PrefValue::Type::Int ? static_cast<double>(stored->i)
                                                    : -1.0;
  if (!std::isfinite(v) || v < 0.0 || v > 1.0) {
    LogWarning("settings", "stored " + key + " is not a volume between 0 and 1; using " + std::to_string(def));
    return def;
  }
  return static_cast<float>(v);
}

void Load() {
  Cache& c = C();
  c.store = &Prefs::Current();
  c.sfxOn = Prefs::HasKey(Settings::kSfxKey) ? Prefs::GetInt(Settings::kSfxKey, 1) != 0 : Settings::kDefaultSfxOn;
  c.sfxVolume = ReadVolume(Settings::kSfxVolumeKey, Settings::kDefaultSfxVolume);
  c.engineVolume = ReadVolume(Settings::kEngineVolumeKey, Settings::kDefaultEngineVolume);
  c.quality = Settings::kDefaultQuality;
  if (Prefs::HasKey(Settings::kQualityKey)) {
    int q = Prefs::GetInt(Settings::kQualityKey, -1);
    if (q >= 0 && q <= static_cast<int>(GraphicsQuality::High)) c.quality = static_cast<GraphicsQuality>(q);
    else
      LogWarning("settings", "stored " + Settings::kQualityKey + " " + std::to_string(q) +
                                 " is not 0 (Low), 1 (Medium) or 2 (High); using Medium");
  }
}

// Another store installed since the last read (a new app run in tests): read again.
Cache& Fresh() {
  if (C().store != &Prefs::Current()) Load();
  return C();
}

}  // namespace

bool Settings::SfxOn() { return Fresh().sfxOn; }
float Settings::SfxVolume() { return Fresh().sfxVolume; }
float Settings::EngineVolume() { return Fresh().engineVolume; }
GraphicsQuality Settings::Quality() { return Fresh().quality; }

void Settings::SetSfxOn(bool on) {
  Fresh().sfxOn = on;
  Prefs::SetInt(kSfxKey, on ? 1 : 0);
}

void Settings::SetSfxVolume(float v) {
  if (!std::isfinite(v)) return;
  v = std::fmin(1.0f, std::fmax(0.0f, v));
  Fresh().sfxVolume = v;
  Prefs::SetFloat(kSfxVolumeKey, v);
}

void Settings::SetEngineVolume(float v) {
  if (!std::isfinite(v)) return;
  v = std::fmin(1.0f, std::fmax(0.0f, v));
  Fresh().engineVolume = v;
  Prefs::SetFloat(kEngineVolumeKey, v);
}

void Settings::SetQuality(GraphicsQuality q) {
  int i = static_cast<int>(q);
  if (i < 0 || i > static_cast<int>(GraphicsQuality::High)) return;
  Fresh().quality = q;
  Prefs::SetInt(kQualityKey, i);
}

void Settings::Reload() { Load(); }

}  // namespace ts
