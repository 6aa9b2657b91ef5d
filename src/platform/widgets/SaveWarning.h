// The "progress is not being saved" banner. While the store holds writes it
// could not save, a strip across the top of the screen says so (over every
// scene, above every other canvas), and the held writes are retried every
// couple of seconds; once they are saved the strip goes away.
#pragma once

#include <cstdint>

#include "platform/engine/World.h"

namespace ts {

class SaveWarning : public EngineSystem {
 public:
  /// Installs the banner system (once; later calls return it).
  static SaveWarning& Get();
  int order() const override { return 100; }
  void EndFrame() override;
  void ObjectDestroyed(GameObject& o) override;
  void WorldReset() override;
  /// The banner's object, found by the runner and tests as "/SaveWarning".
  static constexpr const char* kObjectName = "SaveWarning";
  /// Frames between retries of held writes (2 s at 60 frames a second).
  static constexpr uint64_t kRetryFrames = 120;

 private:
  void Show(bool on);
  GameObject* banner_ = nullptr;
  bool shown_ = false;
  uint64_t lastRetry_ = 0;
};

}  // namespace ts
