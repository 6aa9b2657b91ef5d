// The level-selection screen: one button per driving level; levels unlock
// one after another and a tap on an unlocked one starts it through the
// loading screen.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class LevelSelection : public Component {
  TS_COMPONENT(LevelSelection, Component)
 public:
  static inline Ref<LevelSelection> instance;
  /// Element j is level j + 1; each has an Image face and a number label as its first child.
  std::vector<Ref<GameObject>> LevelButton;
  /// Faces: [0] unlocked, [1] locked.
  std::vector<std::string> _sprites;
  /// Face tints in the same order, so the two faces differ without sprites too (may be empty).
  std::vector<Color> _tints;

  void Awake() override;
  void Start() override;
  void CheckForLocks();
  void SetUnlockedLevelCount(int totalUnlocked);
  void OnLevelClick(int _str);
  void OnBackClick();
};

}  // namespace ts
