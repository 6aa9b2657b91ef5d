/*
 * Drives the main menu through the names its buttons send and checks what follows: the next scene,
 * the panels shown, the pages handed to the web opener, the quit request and the stored values.
 * The usual path is to boot a profile, load the menu, run a frame, click, then run more frames
 * before looking, because a scene change shows only after a frame. The first case instead starts
 * the built app twice as a separate process, and the last one describes a small garage of its own
 * in JSON. Statics such as MenuManager::isMiniGame outlive a scene load, so the cases set them or
 * rely on the fixture's reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "menus/MenuTestSupport.h"

namespace ts::test {
namespace {

class MainMenuTest : public MenuTest {
 protected:
  // BootProfile has to come first, since it loads a scene of its own that the menu then replaces.
  // The single frame lets the menu's start code run before a test clicks.
  void OpenMenu() {
    BootProfile();
    LoadScene("Menu");
    Frames(1);
  }
  void Click(const std::string& name) { Menu()->OnClick(name); }
  // Looked up on each call instead of being kept, because several tests load the menu again and a
  // stored pointer would belong to the earlier scene.
  MenuManager* Menu() { return World::Get().FindObjectOfType<MenuManager>(); }
};

// Two real app runs on one data folder: the notice shows on the first only.
TEST(MainMenuRuns, PrivacyNoticeOnTheFirstStartOnly) {
  namespace fs = std::filesystem;
  // A folder of its own: test programs of other builds run this test at the same time.
  std::string pattern = (fs::path(::testing::TempDir()) / "ts_menu_privacy_XXXXXX").string();
  // mkdtemp writes the final name over the six X characters in place, so pattern must be writable
  // and names the real folder only after this call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a folder from " << pattern;
  const fs::path dir = pattern;
  // Each call is a whole app process, so the two runs can share values only through the files in
  // the data folder. The result is the status from std::system, 0 when the app ends without an
  // error. The single quotes keep paths with blanks in one piece.
  auto run = [&](const std::string& steps) {
    fs::path script = dir / "steps.tsx";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the app opens it.
    std::ofstream(script) << steps;
    std::string cmd = std::string("'") + TS_TRACKSIDE_BIN + "' --headless --data-dir '" + dir.string() +
                      "' --scene Menu --script '" + script.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    return std::system(cmd.c_str());
  };
  // The preference is already 1 before PrivacyOK is clicked: showing the notice is what stores it,
  // not agreeing to it.
  EXPECT_EQ(run("expect prefs.privacy == 0\n"
                "frames 1\n"
                "expect /Canvas/Privacy_PopUp.visible == true\n"
                "expect prefs.privacy == 1\n"
                "click PrivacyOK\n"
                "expect /Canvas/Privacy_PopUp.visible == false\n"),
            0);
  // The stored 1 keeps the notice away at first. Setting it back to 0 and loading the menu again
  // must not bring it up either, so a reload inside a running app does not count as a first start.
  EXPECT_EQ(run("frames 2\n"
                "expect /Canvas/Privacy_PopUp.visible == false\n"
                "expect prefs.privacy == 1\n"
                "set prefs.privacy 0\n"
                "load Menu\n"
                "frames 2\n"
                "expect /Canvas/Privacy_PopUp.visible == false\n"),
            0);
  fs::remove_all(dir);
}

TEST_F(MainMenuTest, StartKeepsTheScreenAwake) {
  // Any value other than the expected 0 would do here; it proves that the menu itself wrote the 0.
  Screen::sleepTimeout = -1;
  OpenMenu();
  EXPECT_EQ(Screen::sleepTimeout, 0);  // the engine's never-sleep value
  Screen::sleepTimeout = -1;
}

TEST_F(MainMenuTest, PlayAfterMinigameEntersTheGarageForDriving) {
  OpenMenu();
  Click("minigame");
  EXPECT_TRUE(MenuManager::isMiniGame);
  Frames(1);
  ASSERT_EQ(World::Get().sceneName(), "TrainSelection");
  EXPECT_TRUE(Shown("/Canvas/LevelPage"));  // the mini-game's level page

  Frames(1);
  // isMiniGame is still true from the first visit. Play has to clear it, or the garage would open
  // on the level page again.
  LoadScene("Menu");
  Frames(1);
  Click("Play");
  Frames(1);
  ASSERT_EQ(World::Get().sceneName(), "TrainSelection");
  EXPECT_FALSE(MenuManager::isMiniGame);
  EXPECT_FALSE(Shown("/Canvas/LevelPage"));
}

TEST_F(MainMenuTest, UnknownOrMiscasedNamesChangeNothing) {
  OpenMenu();
  // Names must match in case and length: "play", "Yes" and "Play " with its trailing blank are
  // near misses of names that do work.
  for (const char* name : {"play", "PLAY", "Minigame", "settings", "Yes", "", "Play ", "BTN_BACK", "FBShare"}) {
    SCOPED_TRACE(name);
    // Set to true before each click because Play turns it off, so a name wrongly taken for Play
    // shows up as false below.
    MenuManager::isMiniGame = true;
    Click(name);
    Frames(1);
    EXPECT_EQ(World::Get().sceneName(), "Menu");
    EXPECT_TRUE(MenuManager::isMiniGame);
    EXPECT_FALSE(Shown("/Canvas/SettingsPanel"));
    EXPECT_FALSE(World::Get().quitRequested());
    EXPECT_TRUE(web->opened.empty());
  }
}

TEST_F(MainMenuTest, PanelsPagesAndQuit) {
  OpenMenu();
  Click("Settings");
  EXPECT_TRUE(Shown("/Canvas/SettingsPanel"));
  Click("CloseSettings");
  EXPECT_FALSE(Shown("/Canvas/SettingsPanel"));

  Click("privacy");
  Click("terms");
  Click("LikeUs");
  // The opener's list keeps the order of the calls, so this also proves that the earlier clicks
  // opened no page.
  EXPECT_EQ(web->opened, (std::vector<std::string>{Urls::Privacy(), Urls::Terms(), Urls::Store()}));

  At("/Canvas/CrossPromo")->SetActive(true);
  Click("ClosePromo");
  EXPECT_FALSE(Shown("/Canvas/CrossPromo"));

  // Checked just before the click as well, so that the request can only come from "yes".
  EXPECT_FALSE(World::Get().quitRequested());
  Click("yes");
  EXPECT_TRUE(World::Get().quitRequested());
}

// The promotion pop-up can come up over the daily calendar; closing it, however
// fast or slow the click, must reach nothing of the calendar beneath.
TEST_F(MainMenuTest, ClosingThePromotionReachesNothingUnderIt) {
  // With privacy stored as 1 the notice stays away. The profile is loaded by hand because
  // BootProfile marks the calendar as already opened in this run, and this test needs it open.
  Prefs::SetInt("privacy", 1);
  LoadText(R"({"objects":[{"prefab":"GameManager"}]})");
  Frames(1);
  LoadScene("Menu");
  Frames(2);
  const char* kCalendar = "/Canvas/DailyReward/DailyRewardPanel";
  ASSERT_TRUE(Shown(kCalendar));
  const Vec2 close = At("/Canvas/CrossPromo/ClosePromo")->GetComponent<Widget>()->ScreenRectPx().Center();
  // Something of the calendar takes touches right under the close button, or this shows nothing.
  Widget* under = UiSystem::Get().HandlerAt(close);
  ASSERT_TRUE(under && under->owner()->IsChildOf(At(kCalendar))) << (under ? under->owner()->Path() : "nothing");
  // Coins and the claim record are noted here and compared after each way of clicking, to catch a
  // touch that reached the calendar.
  const int coins = GameManager::instance->totalCoins;
  const std::string claim = Prefs::GetString(GameEnums::ClaimDone);
  // The last way holds the button for three frames. Should the pop-up vanish at the press, the
  // release would come when only the calendar is left under the pointer.
  for (const char* how :
       {"click ClosePromo\n", "quickclick ClosePromo\n", "press ClosePromo\nframes 3\nrelease ClosePromo\n"}) {
    SCOPED_TRACE(how);
    // The pass before has closed the pop-up, so each one shows it again and gives it a frame.
    At("/Canvas/CrossPromo")->SetActive(true);
    Frames(1);
    Steps(how);
    Frames(3);
    EXPECT_FALSE(Shown("/Canvas/CrossPromo"));
    EXPECT_TRUE(Shown(kCalendar));
    EXPECT_EQ(GameManager::instance->totalCoins, coins);
    EXPECT_EQ(Prefs::GetString(GameEnums::ClaimDone), claim);
  }
}

TEST_F(MainMenuTest, PromoLinkFromTheFeedOpensOnlyWebAddresses) {
  OpenMenu();
  struct Case {
    const char* link;
    bool opens;
  };
  for (Case c : {Case{"https://play.example/store?id=other.game", true}, Case{"javascript:alert(1)", false},
                 Case{"file:///etc/passwd", false}, Case{"", false}}) {
    SCOPED_TRACE(c.link);
    // The list grows with each opened page, so it is emptied to make the count below 0 or 1 for
    // this link alone.
    web->opened.clear();
    ReadXML::crossPromoLink = c.link;
    At("/Canvas/CrossPromo")->SetActive(true);
    Click("ClickPromo");
    EXPECT_EQ(web->opened.size(), c.opens ? 1u : 0u);
    EXPECT_FALSE(Shown("/Canvas/CrossPromo"));  // the pop-up goes either way
  }
}

TEST_F(MainMenuTest, BattleEntryOpensOnlyWhenTheFeedSaysOne) {
  OpenMenu();
  // The feed's flag is text and is compared whole: "true" and a 1 with a blank on either side
  // leave the player in the menu.
  for (const char* flag : {"", "0", "true", " 1", "1 "}) {
    SCOPED_TRACE(flag);
    ReadXML::isMultiplayer = flag;
    Menu()->LoadBattleScene();
    Frames(1);
    EXPECT_EQ(World::Get().sceneName(), "Menu");
  }
  // This time the scene is reached through the button and not the method, so the privacy notice is
  // closed first.
  Steps("click PrivacyOK\nset ReadXML.isMultiplayer \"1\"\nclick Battle\n");
  EXPECT_EQ(World::Get().sceneName(), "SelfTestingPhoton");
}

TEST_F(MainMenuTest, ShareOpensTheGarageOnTheThirdTrainEveryTime) {
  OpenMenu();
  // The second pass starts with the preference at 2, left by the first, and must go through 1 to 2
  // again.
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    Menu()->FBShareToTrainSelection();
    // 1 means the share is waiting for the garage; the garage turns it into 2 once it has acted on
    // it.
    EXPECT_EQ(Prefs::GetInt("FBShareToTrainSelection"), 1);
    Frames(2);
    ASSERT_EQ(World::Get().sceneName(), "TrainSelection");
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 2);
    EXPECT_EQ(Prefs::GetInt("FBShareToTrainSelection"), 2);
    EXPECT_FALSE(Shown("/Canvas/MenuOptions"));
    EXPECT_EQ(TextAt("/Canvas/TopBar/TrainName"), "Heavy Freight Diesel");  // train 2
    // The player moves on, then comes back to the menu.
    TrainSelectionHandler::Instance()->OnClickComplete("leftArrow");
    // The left arrow goes one train back, from 2 to 1, so the next pass does not start on the
    // expected train.
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
    LoadScene("Menu");
    Frames(1);
  }
  // Without the share button the garage opens on the train chosen last.
  Click("Play");
  Frames(2);
  // The preference is still 2 here, which counts as used up, so the garage keeps the player's
  // train 1.
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
}

// The chooser is hidden by the share path even when a garage shows it at start.
TEST_F(MainMenuTest, ShareHidesAModeChooserThatWasShown) {
  BootProfile();
  // Stored directly, in the state the share button leaves behind, so no menu scene is needed.
  Prefs::SetInt("FBShareToTrainSelection", 1);
  LoadText(R"({"objects":[
    {"name":"Cam","components":[{"type":"TrainSelectionCamera","trainSelectionUI":"/UI","_StaticPos":"/A0","target":"/A1"}]},
    {"name":"G","components":[{"type":"TrainSelectionHandler","camRef":"/Cam:TrainSelectionCamera",
      "trainSelectRef":["/T0:SelectionTrainScript","/T1:SelectionTrainScript","/T2:SelectionTrainScript"],
      "trainPrice":[0,10,20],"leftArrow":"/UI/L:Button","rightArrow":"/UI/R:Button","buyBtn":"/UI/B:Button",
      "playBtn":"/UI/P:Button","lockTexture":"/UI/Lock:Image","totalCoins":"/UI/C:Text","trainCost":"/UI/Cost:Text",
      "RateUsPopUp":"/UI/Rate","MenuOptions":"/UI/Modes","_Target":["/A0","/A1","/A2"]}]},
    {"name":"T0","components":[{"type":"SelectionTrainScript","TrainFrontViewCameraPos":"/T0"}]},
    {"name":"T1","components":[{"type":"SelectionTrainScript","TrainFrontViewCameraPos":"/T1"}]},
    {"name":"T2","components":[{"type":"SelectionTrainScript","TrainFrontViewCameraPos":"/T2"}]},
    {"name":"A0"},{"name":"A1"},{"name":"A2"},
    {"name":"UI","components":[{"type":"Canvas"}],"children":[
      {"name":"L","components":[{"type":"Button"}]},{"name":"R","components":[{"type":"Button"}]},
      {"name":"B","components":[{"type":"Button"}]},{"name":"P","components":[{"type":"Button"}]},
      {"name":"Lock","components":[{"type":"Image"}]},{"name":"C","components":[{"type":"Text"}]},
      {"name":"Cost","components":[{"type":"Text"}]},{"name":"Rate","active":false},{"name":"Modes"}]}]})");
  // Read before the first frame, while the chooser is as the scene describes it; the frame below
  // runs the handler's start, which hides it.
  EXPECT_TRUE(Shown("/UI/Modes"));
  Frames(1);
  EXPECT_FALSE(Shown("/UI/Modes"));
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 2);
  // Prices are indexed like the trains: entry 2 of 0, 10, 20 is 20.
  EXPECT_EQ(TextAt("/UI/Cost"), "20");
}

}  // namespace
}  // namespace ts::test
