/*
 * Shows which boards are open and loads the chosen one. MiniGameLevelManager dresses the ten
 * buttons from the stored TotalOpen when it starts, while MiniGameLoader goes straight to the
 * board number stored under "minigame". Both turn a number into a scene name with PaperTrainScene.
 */
#include "minigame/MiniGameSelection.h"

#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"
#include "platform/widgets/Widgets.h"

namespace ts {

std::string PaperTrainScene(int level) { return "Level" + std::to_string(level) + "_PaperTrain"; }

TS_REFLECT(MiniGameLevelManager) {
  c.Field("_sprites", &MiniGameLevelManager::_sprites);
  c.Field("LevelButton", &MiniGameLevelManager::LevelButton);
  c.Method("CheckForLevelUnlocked", &MiniGameLevelManager::CheckForLevelUnlocked);
  c.Method("LoadMiniGame", &MiniGameLevelManager::LoadMiniGame);
}

void MiniGameLevelManager::Start() {
  if (!Prefs::HasKey("minigame")) Prefs::SetInt("minigame", 1);
  CheckForLevelUnlocked();
}

void MiniGameLevelManager::CheckForLevelUnlocked() {
  // One board more than TotalOpen is open: a stored 3 gives 4, so k from 0 to 3 passes and boards
  // 1 to 4 unlock.
  const int open = Prefs::GetInt("TotalOpen") + 1;
  for (int k = 0; k < 10; ++k) {
    // Checked on each pass, so with six buttons the first six are still dressed before the error
    // is logged.
    if (static_cast<size_t>(k) >= LevelButton.size() || _sprites.size() < 2) {
      LogError("minigame", gameObject().Path() + ": the level page needs ten LevelButton entries and two _sprites");
      return;
    }
    GameObject& button = *LevelButton[static_cast<size_t>(k)];
    const bool unlocked = k < open;
    Image& image = *Ref<Image>(button.GetComponent<Image>());
    image.sprite = _sprites[unlocked ? 0 : 1];
    image.raycastTarget = unlocked;
    if (auto* b = button.GetComponent<Button>()) {
      b->raycastTarget = unlocked;
      b->interactable = unlocked;
    }
    if (GameObject* label = button.GetChild(0)) label->SetActive(unlocked);
  }
}

void MiniGameLevelManager::LoadMiniGame(int levelNumber) { World::Get().LoadScene(PaperTrainScene(levelNumber)); }

TS_REFLECT(MiniGameLoader) { c.Method("PlayMiniGame", &MiniGameLoader::PlayMiniGame); }

void MiniGameLoader::Start() {
  // Both components seed the number if it is missing, so it does not matter which starts first,
  // and a stored one is kept.
  if (!Prefs::HasKey("minigame")) Prefs::SetInt("minigame", 1);
}

void MiniGameLoader::PlayMiniGame() { World::Get().LoadScene(PaperTrainScene(Prefs::GetInt("minigame"))); }

}  // namespace ts
