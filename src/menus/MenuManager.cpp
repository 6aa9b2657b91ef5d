/*
 * Maps button names to scene loads, panel switches and web pages, and shows the privacy notice
 * when no "privacy" key is stored yet. The choice between driving and the mini-game travels to the
 * next scene in the static isMiniGame, while the share entry leaves its mark in Prefs.
 */
#include "menus/MenuManager.h"

#include "platform/engine/ReflectionBuilder.h"
#include "platform/services/Platform.h"
#include "platform/store/Prefs.h"
#include "promo/ReadXML.h"

namespace ts {

TS_REFLECT(MenuManager) {
  c.Field("CrossPromo", &MenuManager::CrossPromo);
  c.Field("Settings", &MenuManager::Settings);
  c.Field("_menuAudio", &MenuManager::_menuAudio);
  c.Static("isMiniGame", &MenuManager::isMiniGame);
  c.Field("Privacy_PopUp", &MenuManager::Privacy_PopUp);
  c.Method("OnClick", &MenuManager::OnClick);
  c.Method("FBShareToTrainSelection", &MenuManager::FBShareToTrainSelection);
  c.Method("LoadBattleScene", &MenuManager::LoadBattleScene);
}

void MenuManager::Start() {
  Screen::sleepTimeout = Screen::kNeverSleep;
  // Only presence counts: whatever the key holds, the notice was seen.
  if (!Prefs::HasKey("privacy")) {
    Privacy_PopUp->SetActive(true);
    // Stored as soon as the notice is shown, not when it is closed, so quitting with it open still
    // counts as seen.
    Prefs::SetInt("privacy", 1);
  }
}

// Names match exactly, case included ("Play" but "minigame"); an unknown one does nothing.
void MenuManager::OnClick(std::string str) {
  if (str == "Play") {
    World::Get().LoadScene("TrainSelection");
    isMiniGame = false;
  } else if (str == "minigame") {
    isMiniGame = true;
    World::Get().LoadScene("TrainSelection");
  } else if (str == "Settings") {
    Settings->SetActive(true);
  } else if (str == "CloseSettings") {
    Settings->SetActive(false);
  } else if (str == "ClickPromo") {
    // The link comes from the network: the opener refuses anything but http(s).
    WebPages::Open(ReadXML::crossPromoLink);
    // Closes whether or not the link was opened, as the opener's result is not read.
    CrossPromo->SetActive(false);
  } else if (str == "ClosePromo") {
    CrossPromo->SetActive(false);
  } else if (str == "yes") {
    World::Get().RequestQuit();
  } else if (str == "privacy") {
    WebPages::Open(Urls::Privacy());
  } else if (str == "terms") {
    WebPages::Open(Urls::Terms());
  } else if (str == "LikeUs") {
    WebPages::Open(Urls::Store());
  }
}

void MenuManager::FBShareToTrainSelection() {
  Prefs::SetInt("FBShareToTrainSelection", 1);
  World::Get().LoadScene("TrainSelection");
}

void MenuManager::LoadBattleScene() {
  // A text comparison: only exactly "1" opens the race, so "true" or an empty value leaves the
  // button without effect.
  if (ReadXML::isMultiplayer == "1") World::Get().LoadScene("SelfTestingPhoton");
}

}  // namespace ts
