// A short "it's yours" moment when the train on show becomes the player's: a
// banner pops in, coins burst out from behind it and fade, and a chime plays.
// Nothing of it takes touches, so the player can go on at once; it clears
// itself after `duration` seconds.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class PurchaseCelebration : public Component {
  TS_COMPONENT(PurchaseCelebration, Component)
 public:
  Ref<GameObject> burst;           ///< holder of the banner and sparks, shown while playing
  Ref<GameObject> banner;          ///< scaled in from small
  std::vector<Ref<Image>> sparks;  ///< flung out in a ring and faded
  Ref<AudioSource> sound;
  std::string clip = "unlock";
  float duration = 1.4f;  ///< seconds on screen
  float reach = 300;      ///< canvas units the sparks fly

  void Awake() override;
  /// Starts (or restarts) the celebration.
  void Play();
  bool playing() const { return burst && burst->activeSelf(); }

 private:
  Sequence Run();
  uint64_t run_ = 0;
};

}  // namespace ts
