/*
 * Draws level buttons as open or locked from a stored count and starts the level that is clicked.
 * Awake stores a count of 1 if there is none, and Start draws the buttons from it. Both ways out
 * load the "Loading" scene after putting the real target in GameEnums::sSceneToBeLoaded. A click
 * reads the stored count again instead of relying on what the buttons show.
 */
#include "menus/LevelSelection.h"

#include "core/GameEnums.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"

namespace ts {

TS_REFLECT(LevelSelection) {
  c.Static("instance", &LevelSelection::instance);
  c.Field("LevelButton", &LevelSelection::LevelButton);
  c.Field("_sprites", &LevelSelection::_sprites);
  c.Field("_tints", &LevelSelection::_tints);
  c.Method("CheckForLocks", &LevelSelection::CheckForLocks);
  c.Method("SetUnlockedLevelCount", &LevelSelection::SetUnlockedLevelCount);
  c.Method("OnLevelClick", &LevelSelection::OnLevelClick);
  c.Method("OnBackClick", &LevelSelection::OnBackClick);
}

void LevelSelection::Awake() {
  if (!Prefs::HasKey(GameEnums::sTotalUnlockedLevels)) Prefs::SetInt(GameEnums::sTotalUnlockedLevels, 1);
}

void LevelSelection::Start() {
  instance = this;
  CheckForLocks();
}

void LevelSelection::CheckForLocks() { SetUnlockedLevelCount(Prefs::GetInt(GameEnums::sTotalUnlockedLevels)); }

void LevelSelection::SetUnlockedLevelCount(int totalUnlocked) {
  // Faces are picked by index 0 or 1 below, so with fewer than two no button is touched.
  if (_sprites.size() < 2) {
    LogError("levels", gameObject().Path() + ": LevelSelection._sprites needs the unlocked and the locked face, has " +
                           std::to_string(_sprites.size()));
    return;
  }
  // Index j stands for level j + 1: with a count of 3, buttons 0 to 2 are open and the rest
  // locked. A count of 0 or less locks them all.
  for (size_t j = 0; j < LevelButton.size(); ++j) {
    // Compared as wide integers: a count of any size is safe.
    bool open = static_cast<long long>(j) < totalUnlocked;
    GameObject* button = LevelButton[j].get();
    if (!button) {
      LogError("levels", gameObject().Path() + ": LevelSelection.LevelButton[" + std::to_string(j) + "] is empty");
      // Skips just this button, so one bad entry does not stop the others from being drawn.
      continue;
    }
    Image* face = button->GetComponent<Image>();
    GameObject* label = button->GetChild(0);
    Text* number = label ? label->GetComponent<Text>() : nullptr;
    if (!face || !number) {
      LogError("levels", button->Path() + ": a level button needs an Image and a Text as its first child");
      continue;
    }
    face->sprite = _sprites[open ? 0 : 1];
    // Tints are optional; with fewer than two the button keeps its colour.
    if (_tints.size() >= 2) face->color = _tints[open ? 0 : 1];
    number->SetEnabled(open);
  }
}

void LevelSelection::OnLevelClick(int _str) {
  int unlocked = Prefs::GetInt(GameEnums::sTotalUnlockedLevels);
  // With 3 levels unlocked, 3 goes on to load "Level3" and 4 returns without a message.
  if (unlocked < _str) return;  // locked
  if (_str < 1) {
    // Only a miswired button can ask for level 0 or less; there is no such scene.
    LogError("levels", gameObject().Path() + ": no driving level " + std::to_string(_str));
    return;
  }
  GameEnums::sSceneToBeLoaded = "Level" + std::to_string(_str);
  World::Get().LoadScene("Loading");
  GameEnums::iCurrentLevel = _str;
}

void LevelSelection::OnBackClick() {
  GameEnums::sSceneToBeLoaded = "TrainSelection";
  World::Get().LoadScene("Loading");
}

}  // namespace ts
