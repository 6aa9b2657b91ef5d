// The main menu: the way into the garage (driving or paper-train mode), the
// settings panel, the exit answer, the web pages, the cross-promotion pop-up
// and the race entry. Every button reports its own name to OnClick.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace ts {

class MenuManager : public Component {
  TS_COMPONENT(MenuManager, Component)
 public:
  Ref<GameObject> CrossPromo;
  Ref<GameObject> Settings;
  /// The menu's audio source; nothing here plays it.
  Ref<AudioSource> _menuAudio;
  /// True while the garage is being entered for the paper-train mini-game.
  static inline bool isMiniGame = false;
  Ref<GameObject> Privacy_PopUp;

  void Start() override;
  void OnClick(std::string str);
  /// The share button: the garage opens on the third train.
  void FBShareToTrainSelection();
  /// The race entry; closed unless the feed opened it.
  void LoadBattleScene();
};

}  // namespace ts
