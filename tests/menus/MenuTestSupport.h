// Shared set-up for the menu, level-selection and garage tests: a clean app
// run (the menus' own statics included) and short ways to reach screens.
#pragma once

#include <string>

#include "core/GameManager.h"
#include "menus/LevelSelection.h"
#include "menus/MenuManager.h"
#include "menus/Settings.h"
#include "menus/TrainSelectionHandler.h"
#include "promo/ReadXML.h"
#include "rewards/DailyRewardManager.h"
#include "support/Fixtures.h"

namespace ts::test {

class MenuTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    NewRunStatics();
  }
  void TearDown() override {
    WorldTest::TearDown();
    NewRunStatics();
  }
  // What a fresh app start resets: the menus' in-memory values.
  static void NewRunStatics() {
    MenuManager::isMiniGame = false;
    ReadXML::crossPromoLink.clear();
    ReadXML::rateme_text.clear();
    ReadXML::rateme_id.clear();
    ReadXML::isMultiplayer.clear();
    ReadXML::downloadNow_gotolink.clear();
    ReadXML::isLoadOnce = false;
    TrainSelectionHandler::_instance.reset();
    LevelSelection::instance.reset();
    Settings::Reload();
  }
  /// The profile as the app start leaves it (loaded in an earlier scene).
  GameManager* BootProfile() {
    // Earlier in this run: these tests look at the menu, not at the calendar that opens by itself.
    DailyRewardManager::openedThisRun = true;
    LoadText(R"({"objects":[{"prefab":"GameManager"}]})");
    Frames(1);
    return GameManager::instance.get();
  }
  /// Boots the profile, then opens the garage and lets it start.
  TrainSelectionHandler* EnterGarage() {
    if (!GameManager::instance) BootProfile();
    LoadScene("TrainSelection");
    Frames(1);
    return TrainSelectionHandler::Instance().get();
  }
  GameObject* At(const std::string& path) {
    GameObject* o = World::Get().FindByPath(path);
    EXPECT_TRUE(o) << "no object at " << path;
    return o;
  }
  bool Shown(const std::string& path) {
    GameObject* o = At(path);
    return o && o->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) {
    GameObject* o = At(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    EXPECT_TRUE(t) << path << " has no Text";
    return t ? t->text : "";
  }
  /// Runs runner steps; fails the test when they do.
  void Steps(const std::string& text) {
    std::string out, err;
    EXPECT_EQ(Script(text, &out, &err), 0) << err << out;
  }
};

}  // namespace ts::test
