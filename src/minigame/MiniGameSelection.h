// The garage's puzzle page: ten board buttons (the open ones tappable) and a
// button that plays the board due next.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace ts {

class MiniGameLevelManager : public Component {
  TS_COMPONENT(MiniGameLevelManager, Component)
 public:
  std::vector<std::string> _sprites;         ///< 0: open button look, 1: locked look
  std::vector<Ref<GameObject>> LevelButton;  ///< the ten buttons, board 1 first; first child is the number label

  void Start() override;
  void CheckForLevelUnlocked();
  void LoadMiniGame(int levelNumber);
};

class MiniGameLoader : public Component {
  TS_COMPONENT(MiniGameLoader, Component)
 public:
  void Start() override;
  void PlayMiniGame();
};

/// "Level" + n + "_PaperTrain".
std::string PaperTrainScene(int level);

}  // namespace ts
