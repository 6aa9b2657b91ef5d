/*
 * Drives the train garage scene and compares its widgets, stored preferences and scene names with
 * exact expected values. Most tests call Open to enter the scene, pick a train with Choose or a
 * button press, let simulated frames or seconds pass, and read the screen back as a short
 * indicator string. A press made with OnClick acts a quarter second later while OnClickComplete
 * acts at once, so the waits in a test depend on which of the two it uses. Coins and ownership
 * live both in memory and in preferences, and many checks compare the two. The last test starts
 * the game binary several times on one data folder instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "menus/MenuTestSupport.h"
#include "menus/ShowroomFraming.h"
#include "menus/TrainSelectionCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/store/StoreTestSupport.h"

namespace ts::test {
namespace {

// Object paths from the scene root. The last part of a button's path, such as buyBtn, is also the
// name that OnClick, OnClickComplete and the scripted clicks take, so renaming an object in the
// scene breaks both kinds of use.
const char* kPlay = "/Canvas/BottomBar/playBtn";
const char* kBuy = "/Canvas/BottomBar/buyBtn";
const char* kLock = "/Canvas/LockIcon";
const char* kLeft = "/Canvas/leftArrow";
const char* kRight = "/Canvas/rightArrow";
const char* kCoins = "/Canvas/TopBar/CoinBox/Coins";
const char* kPrice = "/Canvas/BottomBar/buyBtn/Price";
const char* kRate = "/Canvas/RateUsPopUp";
const char* kVideo = "/Canvas/BottomBar/VideoCount";

// Both pointers stay null until Open has run, so a test that loads the scene by itself must not
// use them. The handler behind g goes away with the garage scene, whereas gm is still used after a
// change to the menu.
class GarageTest : public MenuTest {
 protected:
  TrainSelectionHandler* g = nullptr;
  GameManager* gm = nullptr;
  // May be called again after the scene has changed; that replaces g, which would otherwise refer
  // to the handler of the scene that was left.
  void Open() {
    g = EnterGarage();
    gm = GameManager::instance.get();
    ASSERT_TRUE(g);
  }
  // "P" play shown, "B" buy shown, "L" lock shown, "<" / ">" arrows shown.
  std::string Indicators() {
    // The letters are added in a fixed order, so one string comparison checks all five objects and
    // an indicator that should be hidden fails the test as surely as a missing one.
    std::string s;
    if (Shown(kPlay)) s += "P";
    if (Shown(kBuy)) s += "B";
    if (Shown(kLock)) s += "L";
    if (Shown(kLeft)) s += "<";
    if (Shown(kRight)) s += ">";
    return s;
  }
  // Selects a train without an arrow press, so there is no quarter-second wait and trains can be
  // skipped. The index is not checked here: callers pass 0 to 8.
  void Choose(int train) {
    GameEnums::i_CurrentTrainSelected = train;
    g->OnButtonClickForTrainChange();
  }
  // Height of the panel that slides in when coins are short: 1300 is where it is parked, 95 where
  // it rests while on show.
  float NecY() { return At("/Canvas/NEC")->position().y; }
  // Runs frames until the next physics step has happened.
  void OnePhysicsStep() {
    // A frame lasts a sixtieth of a second, less than the 0.02 s physics step, so a single frame
    // may contain no step. Watching the counter ends the wait on the very frame that made one.
    uint64_t s = Time::fixedStepCount;
    while (Time::fixedStepCount == s) Frames(1);
  }
};

TEST_F(GarageTest, FirstVisitShowsTheOwnedFirstTrain) {
  Open();
  Seconds(0.2);  // past the lock icon's blink
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
  EXPECT_EQ(Indicators(), "P>");
  EXPECT_FALSE(Shown(kVideo));
  EXPECT_FALSE(Shown(kRate));
  EXPECT_EQ(Prefs::GetInt("RateDone"), 0);
  // The counter stands at 1 before the first garage start and each start adds one, hence 2 after
  // one visit.
  EXPECT_EQ(Prefs::GetInt("PageCount"), 2);
  EXPECT_EQ(TextAt(kCoins), "1000");
  EXPECT_EQ(TextAt("/Canvas/TopBar/TrainState"), "OWNED");
  std::vector<int> counters;
  // The stored keys count trains from 1 while the selection counts from 0. Train2_video_count is
  // therefore the 3 that the label shows for selection 1.
  for (int k = 1; k <= 9; ++k) counters.push_back(Prefs::GetInt("Train" + std::to_string(k) + "_video_count"));
  EXPECT_EQ(counters, (std::vector<int>{0, 3, 5, 5, 8, 10, 12, 14, 15}));
  EXPECT_EQ(ads->Count("DisplayBanner top"), 1u);
}

TEST_F(GarageTest, LockedTrainShowsPriceBuyAndTheLockAfterATenthOfASecond) {
  Open();
  g->OnClickComplete("rightArrow");
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  EXPECT_EQ(Indicators(), "B<>");  // lock hidden at once
  EXPECT_EQ(TextAt(kPrice), "2500");
  EXPECT_EQ(TextAt("/Canvas/TopBar/TrainState"), "LOCKED");
  EXPECT_TRUE(Shown(kVideo));
  EXPECT_EQ(TextAt("/Canvas/BottomBar/VideoCount/Label"), "Watch 3 Videos to Unlock!");
  // Six frames would land exactly on the tenth of a second, where rounding could decide either
  // way, so the checks sit one frame before and one frame after it.
  Frames(5);  // 0.083 s
  EXPECT_FALSE(Shown(kLock));
  Frames(2);  // 0.117 s
  EXPECT_EQ(Indicators(), "BL<>");
}

TEST_F(GarageTest, ArrowsStopAtTheEndsAndStillRefresh) {
  Open();
  g->OnClickComplete("leftArrow");
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
  // The nine trains run from 0 to 8, so 8 is the last one and the right arrow is missing from the
  // expected string.
  Choose(8);
  Seconds(0.2);
  EXPECT_EQ(Indicators(), "BL<");
  g->OnClickComplete("rightArrow");
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 8);
  EXPECT_FALSE(Shown(kLock));  // the refresh blinks it off
  Seconds(0.2);
  EXPECT_TRUE(Shown(kLock));
  EXPECT_EQ(TextAt(kPrice), "40000");
}

TEST_F(GarageTest, TwoQuickRightPressesMoveTwoTrainsEachAQuarterSecondLate) {
  Open();
  // A quarter second is 15 frames. The first press is made at frame 0 and lands at frame 15; the
  // second is made at frame 3 and lands at frame 18. Each press keeps its own delay, so the second
  // neither restarts nor swallows the first.
  g->OnClick("rightArrow");
  Frames(3);
  g->OnClick("rightArrow");
  Frames(11);  // 14 frames after the first press
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
  Frames(1);  // 0.25 s after the first
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  Frames(2);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  Frames(1);  // 0.25 s after the second
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 2);
}

TEST_F(GarageTest, RateUsOnTheSecondFifthAndEighthStartWhileNotRated) {
  BootProfile();
  std::vector<int> shownOn;
  for (int start = 1; start <= 9; ++start) {
    // Every load counts as one garage start. The pop-up is due on the second start and on each
    // third one after it until RateDone is set.
    LoadScene("TrainSelection");
    Frames(1);
    if (Shown(kRate)) shownOn.push_back(start);
    if (start == 5) {
      // Closing the pop-up does not count as rating: it must come back on start 8. The 0.3 s
      // outlasts the delay of the press.
      Steps("click CloseRate\nseconds 0.3\n");
      EXPECT_FALSE(Shown(kRate));
    }
  }
  EXPECT_EQ(shownOn, (std::vector<int>{2, 5, 8}));
  Prefs::SetInt("RateDone", 1);
  for (int start = 10; start <= 12; ++start) {
    LoadScene("TrainSelection");
    Frames(1);
    EXPECT_FALSE(Shown(kRate)) << start;
  }
  // The starting value of 1 plus twelve loads. Counting goes on after RateDone is set; only the
  // pop-up stops.
  EXPECT_EQ(Prefs::GetInt("PageCount"), 13);
}

TEST_F(GarageTest, RateTextComesFromTheFeedOrTheBuiltInLine) {
  Open();
  EXPECT_EQ(TextAt("/Canvas/RateUsPopUp/Card/Body"), "If you like our game, Please Rate Us to improve!");
  // The text is picked up when the scene loads, so the new line needs a reload to be seen.
  ReadXML::rateme_text = "Five stars keep the trains running!";
  LoadScene("TrainSelection");
  Frames(1);
  EXPECT_EQ(TextAt("/Canvas/RateUsPopUp/Card/Body"), "Five stars keep the trains running!");
}

TEST_F(GarageTest, CoinChangeElsewhereIsShownAndStoredWithinOnePhysicsStep) {
  Open();
  Frames(3);
  // Neither the label nor the stored total is told about this change. The garage notices it during
  // a physics step by comparing totals, then updates the label, the preference and tempTotalCoins
  // together.
  gm->totalCoins += 750;  // paid in memory only, like the mini-game's result screen
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1000);
  OnePhysicsStep();
  EXPECT_EQ(TextAt(kCoins), "1750");
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1750);
  EXPECT_EQ(g->tempTotalCoins, 1750);
}

TEST_F(GarageTest, BuyingWithExactlyEnoughCoinsLeavesZeroAndRedrawsAtOnce) {
  Open();
  // Train 1 costs 2500, so this is the boundary where the purchase still succeeds and leaves 2500
  // - 2500 = 0.
  gm->totalCoins = 2500;
  Choose(1);
  g->OnClickComplete("buyBtn");
  EXPECT_EQ(gm->totalCoins, 0);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 0);
  // One field per train, separated by #, with 1 for owned. The purchase turns the second field,
  // train 1, from 0 to 1.
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#1#0#0#0#0#0#0#0");
  EXPECT_EQ(TextAt(kCoins), "0");
  EXPECT_TRUE(Shown(kPlay));
  EXPECT_FALSE(Shown(kBuy));
  EXPECT_FALSE(Shown(kVideo));  // no "Watch 3 Videos" left over on the train just bought
  EXPECT_EQ(TextAt("/Canvas/TopBar/TrainState"), "OWNED");
  // The lock normally appears a tenth of a second after a train change. Waiting past that moment
  // shows that the blink started by Choose does not bring it back on a train bought in the
  // meantime.
  Seconds(0.2);
  EXPECT_FALSE(Shown(kLock));
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 0);
}

TEST_F(GarageTest, OneCoinShortSlidesThePanelInAndOutAndChangesNothing) {
  Open();
  gm->totalCoins = 2499;
  Choose(1);
  LogCapture logs;
  SetLogVerbose(true);
  g->OnClickComplete("buyBtn");
  SetLogVerbose(false);
  EXPECT_TRUE(logs.Contains("Sorry you dont have enough coins"));
  // A time counted from the press and the range the panel's height must lie in then. The range 96
  // to 1299 leaves out both resting places, so it is met only while the panel is moving.
  struct Sample {
    double at;
    float lo, hi;
  };
  double t = 0;
  for (Sample s : {Sample{0.15, 1300, 1300}, Sample{0.7, 96, 1299}, Sample{1.25, 95, 95}, Sample{1.35, 95, 95},
                   Sample{1.9, 96, 1299}, Sample{2.45, 1300, 1300}, Sample{3.0, 1300, 1300}}) {
    // The sample times are absolute, so just the difference to the previous sample is waited: 0.15
    // s, then 0.55 s, then 0.55 s and so on.
    Seconds(s.at - t);
    t = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_GE(NecY(), s.lo - 0.01f);
    EXPECT_LE(NecY(), s.hi + 0.01f);
  }
  EXPECT_EQ(gm->totalCoins, 2499);
  // The total of 2499 was set in memory only; the frames run by the loop above gave the garage
  // time to store it. The refused purchase itself takes nothing.
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 2499);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#0#0#0#0#0#0#0#0");
  EXPECT_EQ(Indicators(), "BL<>");
}

TEST_F(GarageTest, PricesOfZeroOrBelowAlwaysBuy) {
  Open();
  struct Case {
    int coins, price, left;
  };
  // The price is subtracted, so a negative one adds coins: 10 - (-5) = 15. In the last case
  // INT_MAX - 1 + 10 does not fit an int, and the total has to stop at INT_MAX instead of wrapping
  // to a negative number.
  for (Case c : {Case{0, 0, 0}, Case{10, -5, 15}, Case{INT_MAX - 1, -10, INT_MAX}}) {
    SCOPED_TRACE(c.price);
    gm->totalCoins = c.coins;
    gm->RequestToBuyTrain(c.price, 4, GAME_STATE::TRAIN_SELECTION);
    EXPECT_EQ(gm->totalCoins, c.left);
    EXPECT_EQ(Prefs::GetInt("TotalCoins"), c.left);
    EXPECT_EQ(gm->TRAINS[4], "1");
    // Locks the train again so that the next case buys it afresh.
    gm->TRAINS[4] = "0";
  }
}

// A press acts a quarter second after it was made: by then an earlier arrow
// press may have changed the train on show.
TEST_F(GarageTest, LatePressesNeverPlayALockedTrainNorBuyAnOwnedOne) {
  Open();
  // Both presses are made in the same frame while train 0 is on show. The arrow acts first, so the
  // play press is judged against train 1, which is locked, and must not leave the garage.
  g->OnClick("rightArrow");
  g->OnClick("playBtn");  // pressed while train 0 was on show
  Seconds(0.3);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  Frames(1);
  EXPECT_EQ(World::Get().sceneName(), "TrainSelection");

  gm->SetCurrentValueToDB(2, GAME_STATE::TRAIN_SELECTION);
  // Enough for the 2500 of train 1, the train on show when buy is pressed. When the press acts,
  // owned train 2 is on show, so an unchanged total proves that ownership is checked at that later
  // moment.
  gm->totalCoins = 9000;
  g->OnClick("rightArrow");  // to train 2, owned
  g->OnClick("buyBtn");
  Seconds(0.3);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 2);
  EXPECT_EQ(gm->totalCoins, 9000);

  Choose(0);
  g->OnClickComplete("buyBtn");  // the free first train is never sold
  EXPECT_EQ(gm->totalCoins, 9000);
}

TEST_F(GarageTest, PlayOpensTheLevelSelectionForAnOwnedTrain) {
  Open();
  Steps("click playBtn\nseconds 0.3\n");
  EXPECT_EQ(World::Get().sceneName(), "LevelSelection");
}

TEST_F(GarageTest, BackAndCoinsPlusBothOpenTheMenu) {
  Prefs::SetInt("RateDone", 1);  // no rate-us pop-up over the buttons
  struct Case {
    const char* button;
    int index;
  };
  // The second round enters the garage for the second time, the start on which the rate pop-up
  // would be due if RateDone were not set.
  for (Case c : {Case{"BTN_BACK", 0}, Case{"TEX_COINS_PLUS", 2}}) {
    SCOPED_TRACE(c.button);
    Open();
    // Values that neither button produces, so the checks below can pass only if the press wrote
    // both of them.
    GameEnums::iMenuEnableIndex = 7;
    GameEnums::sSceneToBeLoaded = "Level3";
    Steps(std::string("click ") + c.button + "\nseconds 0.3\n");
    EXPECT_EQ(World::Get().sceneName(), "Menu");
    EXPECT_EQ(GameEnums::iMenuEnableIndex, c.index);
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Menu");
  }
}

TEST_F(GarageTest, PopUpButtonsAndInertNames) {
  Open();
  g->OnClickComplete("BTN_FreeCoins");
  EXPECT_TRUE(Shown("/Canvas/RewardPopUp"));
  g->OnClickComplete("RewardWatch");
  EXPECT_FALSE(Shown("/Canvas/RewardPopUp"));
  g->OnClickComplete("BTN_FreeCoins");
  g->OnClickComplete("RewardClose");
  EXPECT_FALSE(Shown("/Canvas/RewardPopUp"));
  // Both names close the same panel, which is shown by hand before each press.
  for (const char* hide : {"CloseRate", "CloseShare"}) {
    At(kRate)->SetActive(true);
    g->OnClickComplete(hide);
    EXPECT_FALSE(Shown(kRate)) << hide;
  }
  Choose(3);
  Seconds(0.2);
  // Names are matched exactly, including case: rightarrow and BuyBtn do nothing although
  // rightArrow and buyBtn are buttons. Two frames give a wrongly requested scene change time to
  // happen.
  for (const char* name : {"BTN_FREE_CASH", "ShareFB", "rightarrow", "BuyBtn", "Play", ""}) {
    SCOPED_TRACE(name);
    g->OnClickComplete(name);
    Frames(2);
    EXPECT_EQ(World::Get().sceneName(), "TrainSelection");
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 3);
    EXPECT_EQ(gm->totalCoins, 1000);
    EXPECT_EQ(Indicators(), "BL<>");
    EXPECT_FALSE(Shown("/Canvas/RewardPopUp"));
  }
}

TEST_F(GarageTest, FullScreenPopUpsCoverAndBlockTheDownloadOffer) {
  // Both the feed id and the texture have to be in place before the garage opens for the offer to
  // be shown.
  ReadXML::rateme_id = "1";  // the feed lets the offer show
  BootProfile()->downloadNow_texture = "coin";
  Open();
  ASSERT_TRUE(Shown("/DownloadNowOffer/DownloadNow"));
  const Vec2 offer = At("/DownloadNowOffer/DownloadNow")->GetComponent<Widget>()->ScreenRectPx().Center();
  EXPECT_EQ(UiSystem::Get().HandlerAt(offer)->owner()->name, "DownloadNow");
  for (const char* popUp :
       {"/Canvas/RewardPopUp", "/Canvas/RateUsPopUp", "/Canvas/MenuOptions", "/Canvas/FirstLogin"}) {
    SCOPED_TRACE(popUp);
    At(popUp)->SetActive(true);
    Widget* front = UiSystem::Get().HandlerAt(offer);
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->owner() == At(popUp) || front->owner()->IsChildOf(At(popUp))) << front->owner()->Path();
    // Drawn after the offer, so the pop-up's dimming lies over it too.
    std::vector<Widget*> order;
    UiSystem::Get().CollectDrawOrder(order);
    // Turns a path into its position in the draw list. Later entries are drawn on top, so the
    // offer must have the smaller position.
    auto at = [&](const std::string& path) {
      return std::find_if(order.begin(), order.end(), [&](Widget* w) { return w->owner()->Path() == path; }) -
             order.begin();
    };
    EXPECT_LT(at("/DownloadNowOffer/DownloadNow"), at(popUp));
    const int coins = gm->totalCoins;
    Steps("! click DownloadNow\n");
    EXPECT_EQ(gm->totalCoins, coins);
    At(popUp)->SetActive(false);
  }
}

TEST_F(GarageTest, ATrainChangeForbidsDraggingUntilAControlAllowsIt) {
  Open();
  Steps("click LookAround\n");
  EXPECT_TRUE(g->isCamRotation);
  g->OnClickComplete("rightArrow");
  EXPECT_FALSE(g->isCamRotation);
  // Changes the train once more with dragging off, so the control has to switch it on by itself
  // rather than find it still on from before.
  g->OnClickComplete("rightArrow");
  g->enableCameraTouched();
  EXPECT_TRUE(g->isCamRotation);
}

TEST_F(GarageTest, ModeChooserAndFirstLoginPanels) {
  Open();
  g->Menuoptions();
  EXPECT_TRUE(Shown("/Canvas/MenuOptions"));
  g->Load3DGame();
  EXPECT_FALSE(Shown("/Canvas/MenuOptions"));
  At("/Canvas/FirstLogin")->SetActive(true);
  g->Close();
  EXPECT_FALSE(Shown("/Canvas/FirstLogin"));
}

TEST_F(GarageTest, TrainOwnedWhileOpenRedrawsAtOnce) {
  Open();
  Choose(5);
  Seconds(0.2);
  EXPECT_EQ(Indicators(), "BL<>");
  EXPECT_TRUE(Shown(kVideo));
  gm->SetCurrentValueToDB(5, GAME_STATE::TRAIN_SELECTION);  // a daily reward, say
  EXPECT_EQ(Indicators(), "P<>");
  EXPECT_FALSE(Shown(kVideo));
  // The second check waits out the lock's delay, so that a blink still pending cannot put the lock
  // on a train that is now owned.
  Seconds(0.2);
  EXPECT_EQ(Indicators(), "P<>");
}

TEST_F(GarageTest, InstanceIsEmptyOnceTheGarageIsGone) {
  Open();
  EXPECT_EQ(TrainSelectionHandler::Instance().get(), g);
  LoadScene("Menu");
  EXPECT_FALSE(TrainSelectionHandler::Instance());
  // Profile operations outside the garage neither crash nor follow the old one.
  LogCapture logs;
  // These calls normally reach into the open garage to redraw it or slide in its panel. With no
  // garage they must still do the profile part: 1 coin does not pay a price of 100, so the total
  // stays at 1.
  gm->SetCurrentValueToDB(6, GAME_STATE::TRAIN_SELECTION);
  gm->totalCoins = 1;
  gm->RequestToBuyTrain(100, 7, GAME_STATE::TRAIN_SELECTION);
  EXPECT_TRUE(logs.Contains("no garage panel"));
  EXPECT_EQ(gm->totalCoins, 1);
  EXPECT_EQ(World::Get().nullReferenceCount(), 0u);
  Steps("! print TrainSelectionHandler.Instance.isCamRotation\n");  // an empty reference
}

TEST_F(GarageTest, MiniGameModeOpensTheLevelPage) {
  BootProfile();
  // Has to be set before the load, because the page is expected right after it without a frame
  // having run.
  MenuManager::isMiniGame = true;
  LoadScene("TrainSelection");
  EXPECT_TRUE(Shown("/Canvas/LevelPage"));
}

TEST_F(GarageTest, StartedStraightInTheGarageShowsTheProfileOnceLoaded) {
  // Open is left out on purpose, so g and gm are null here and the checks go through paths and
  // preferences.
  LoadScene("TrainSelection");  // no earlier scene loaded the profile
  Frames(1);
  Seconds(0.2);
  EXPECT_EQ(Indicators(), "P>");
  EXPECT_EQ(TextAt(kCoins), "1000");
}

TEST_F(GarageTest, ChosenTrainOutsideTheGarageIsBroughtBack) {
  BootProfile();
  // One past the end would be 9; any index above 8 is brought back to the last train. The log
  // capture must exist before the load to catch the message.
  GameEnums::i_CurrentTrainSelected = 12;
  LogCapture logs;
  LoadScene("TrainSelection");
  Frames(1);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 8);
  EXPECT_TRUE(logs.Contains("train 12 is not in this garage"));
}

TEST_F(GarageTest, CameraGlidesToTheChosenAnchorAndFollowsChanges) {
  Open();
  GameObject* cam = At("/GarageCamera");
  Choose(3);
  Vec3 anchor = At("/Anchors/Anchor3")->position();
  // The first step lines the measurement up with the physics clock, so that exactly one step lies
  // between the two distances.
  OnePhysicsStep();
  float before = Distance(cam->position(), anchor);
  OnePhysicsStep();
  // Each step covers the fraction 0.02 * 3 = 0.06 of the remaining way, leaving 0.94 of the
  // distance. The approach never overshoots, and after three seconds, about 150 steps, almost
  // nothing is left.
  EXPECT_NEAR(Distance(cam->position(), anchor) / before, 1 - 0.02f * 3, 1e-3);
  Seconds(3);
  EXPECT_LT(Distance(cam->position(), anchor), 0.01f);
  Choose(4);
  Seconds(3);
  EXPECT_LT(Distance(cam->position(), At("/Anchors/Anchor4")->position()), 0.01f);
}

TEST_F(GarageTest, NeighbourFrontViewsGoBack) {
  Open();
  auto front = [&](int t) { return At("/Showroom/Train" + std::to_string(t) + "/FrontView"); };
  struct Case {
    int chosen;
    std::vector<int> reset;
  };
  for (const Case& c : {Case{0, {1}}, Case{4, {3, 5}}, Case{8, {7}}}) {
    SCOPED_TRACE(c.chosen);
    // Moves every view away from its starting place so that a reset can be told from a view that
    // was never touched. The chosen train's own view must stay moved; an end train has a single
    // neighbour.
    for (int t = 0; t < 9; ++t) front(t)->localPosition = {9, 9, 9};
    GameEnums::i_CurrentTrainSelected = c.chosen;
    g->ResetToOriginalPos();
    const Vec3 start{0, 2.2f, 7};
    for (int t = 0; t < 9; ++t) {
      bool wanted = std::find(c.reset.begin(), c.reset.end(), t) != c.reset.end();
      EXPECT_EQ(front(t)->localPosition == start, wanted) << "train " << t;
    }
  }
}

// Swipes act at once on the showroom, and only there.
TEST_F(GarageTest, SwipesAcrossTheShowroomStepThroughTheTrains) {
  Open();
  // Hides the mode chooser, which would take the touches meant for the showroom.
  g->Load3DGame();
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const Vec2 middle{w * 0.5f, h * 0.55f};
  int finger = 20;
  // Each swipe uses a new finger number, so no touch can be taken for the continuation of an
  // earlier one. The phases get a frame each, because the game has to see the start, the move and
  // the end separately.
  auto swipe = [&](Vec2 from, Vec2 to) {
    ++finger;
    Input::FeedTouch(finger, TouchPhase::Began, from);
    Frames(1);
    Input::FeedTouch(finger, TouchPhase::Moved, (from + to) * 0.5f);
    Frames(1);
    Input::FeedTouch(finger, TouchPhase::Ended, to);
    Frames(1);
  };
  const Vec2 left{-w * 0.2f, 0}, right{w * 0.2f, 0};
  swipe(middle, middle + left);  // the row follows the finger: the next train comes in from the right
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  EXPECT_EQ(TextAt("/Canvas/TopBar/TrainName"), "Heritage Steam");
  // Left goes from train 1 to 2 and right goes back to 1, with no wait between them since swipes
  // skip the quarter-second delay of the buttons.
  swipe(middle, middle + left);
  swipe(middle, middle + right);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  struct Case {
    const char* what;
    Vec2 from, to;
  };
  const Vec2 play = At(kPlay)->GetComponent<Widget>()->ScreenRectPx().Center();
  // On a 1280 by 720 screen these are 38 pixels sideways, then 128 sideways against 216 upwards,
  // then a full 256-pixel swipe that starts on a button. Where the finger lands decides who owns
  // the touch, not where it goes.
  for (const Case& c : {Case{"too short", middle, middle + Vec2{-w * 0.03f, 0}},
                        Case{"mostly upwards", middle, middle + Vec2{-w * 0.1f, h * 0.3f}},
                        Case{"from the play button", play, play + left}}) {
    SCOPED_TRACE(c.what);
    swipe(c.from, c.to);
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  }
  // A finger held part way: the row has slid with it (the camera toward the next train), and
  // let go short of a swipe it slides back to the train on show.
  GameObject* cam = At("/GarageCamera");
  const Vec3 anchor = At("/Anchors/Anchor1")->position();
  Seconds(3);
  ++finger;
  Input::FeedTouch(finger, TouchPhase::Began, middle);
  Frames(1);
  Input::FeedTouch(finger, TouchPhase::Moved, middle + Vec2{-w * 0.05f, 0});
  Seconds(2);
  // The dot product measures only the sideways part of the camera's offset, and its sign gives the
  // direction: positive is toward the next train.
  EXPECT_GT(Dot(cam->position() - anchor, cam->right()), 0.2f);
  Input::FeedTouch(finger, TouchPhase::Ended, middle + Vec2{-w * 0.05f, 0});
  Seconds(3);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  EXPECT_LT(Distance(cam->position(), anchor), 0.01f);
  g->OnClickComplete("BTN_FreeCoins");  // a pop-up over the showroom keeps the finger
  swipe(middle, middle + left);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  g->OnClickComplete("RewardClose");
  g->enableCameraTouched();  // looking around: the drag is the camera's
  swipe(middle, middle + left);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  g->isCamRotation = false;
  // At either end a swipe past it changes nothing; the arrows still work beside swipes.
  Choose(8);
  swipe(middle, middle + left);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 8);
  Steps("click leftArrow\nseconds 0.3\n");
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 7);
}

TEST_F(GarageTest, EveryTrainIsFramedInTheMiddleOfTheScreen) {
  Open();
  g->Load3DGame();
  auto* cam = At("/GarageCamera")->GetComponent<Camera>();
  // Three screen shapes, about 1.78, 1.33 and 2.22 wide to one high. The camera has to adapt
  // without the garage being opened again.
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2400, 1080}}) {
    Screen::width = static_cast<int>(size.x);
    Screen::height = static_cast<int>(size.y);
    SCOPED_TRACE(std::to_string(Screen::width) + "x" + std::to_string(Screen::height));
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE("train " + std::to_string(i));
      Choose(i);
      Seconds(3);  // the glide settles
      Vec3 lo, hi;
      ASSERT_TRUE(ShowroomFraming::Bounds(*At("/Showroom/Train" + std::to_string(i)), lo, hi));
      // The box's corners on screen: inside the free band, and its image centred there.
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
      // The three low bits of k choose the low or high side on each axis; k = 5, binary 101, is
      // high x, low y, high z. The eight values visit every corner of the box once.
      for (int k = 0; k < 8; ++k) {
        Vec2 p;
        ASSERT_TRUE(cam->WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}, p));
        x0 = std::min(x0, p.x / size.x);
        x1 = std::max(x1, p.x / size.x);
        y0 = std::min(y0, p.y / size.y);
        y1 = std::max(y1, p.y / size.y);
      }
      // Positions are fractions of the screen. The free band runs from 0.24 to 0.76 across and
      // 0.34 to 0.78 in height, so its middle is 0.5 and 0.56.
      EXPECT_NEAR((x0 + x1) / 2, 0.5f, 0.02f);
      EXPECT_NEAR((y0 + y1) / 2, 0.56f, 0.02f);
      EXPECT_GE(x0, 0.24f);
      EXPECT_LE(x1, 0.76f);
      EXPECT_GE(y0, 0.34f);
      EXPECT_LE(y1, 0.78f);
      // It fills the band one way or the other.
      EXPECT_TRUE(x1 - x0 > 0.45f || y1 - y0 > 0.38f) << (x1 - x0) << " x " << (y1 - y0);
    }
  }
  // The size is static and still holds the last case, 2400 by 1080, so it is put back.
  Screen::width = 1280;
  Screen::height = 720;
}

TEST_F(GarageTest, BuyingCelebratesBrieflyAndNeverHoldsUpThePlayer) {
  Open();
  g->Load3DGame();
  const char* kBurst = "/Canvas/PurchaseCelebration/Burst";
  auto* sound = At("/Canvas/PurchaseCelebration")->GetComponent<AudioSource>();
  EXPECT_FALSE(Shown(kBurst));
  Choose(1);
  Choose(2);  // changing trains is no win
  gm->totalCoins = 10;
  g->OnClickComplete("buyBtn");  // nor is a buy that fails
  Frames(1);
  EXPECT_FALSE(Shown(kBurst));
  EXPECT_EQ(sound->lastOneShot, "");
  Choose(1);
  // Exactly the price of train 1, after the refused purchase of train 2 with 10 coins.
  gm->totalCoins = 2500;
  g->OnClickComplete("buyBtn");
  EXPECT_TRUE(Shown(kBurst));
  EXPECT_EQ(sound->lastOneShot, "unlock");
  // Nothing of it takes a touch: the play button under the burst works at once.
  const Vec2 banner = At("/Canvas/PurchaseCelebration/Burst/Banner")->GetComponent<Widget>()->ScreenRectPx().Center();
  Widget* front = UiSystem::Get().HitTest(banner);
  // Something else, or nothing at all, may lie under the banner; only an object of the celebration
  // itself must not receive the touch.
  EXPECT_TRUE(!front || !front->owner()->IsChildOf(At("/Canvas/PurchaseCelebration")));
  // At 0.1 s the press is still waiting and the burst is visible; 0.3 s later the quarter second
  // is over and the scene has changed.
  Steps("click playBtn\nseconds 0.1\n");
  EXPECT_TRUE(Shown(kBurst));
  Seconds(0.3);
  EXPECT_EQ(World::Get().sceneName(), "LevelSelection");
}

TEST_F(GarageTest, BurstClearsItselfAndWinsByVideoCelebrateToo) {
  Open();
  Choose(1);
  // Train 1 needs three videos, so the first two calls only count down and the third makes it
  // owned without coins.
  for (int k = 0; k < 3; ++k) g->GetRewardAd();  // the third video unlocks it
  EXPECT_TRUE(Shown("/Canvas/PurchaseCelebration/Burst"));
  // The burst is still there after 1.0 s and gone after 1.6 s, so its length may change within
  // those bounds.
  Seconds(1.0);
  EXPECT_TRUE(Shown("/Canvas/PurchaseCelebration/Burst"));
  Seconds(0.6);
  EXPECT_FALSE(Shown("/Canvas/PurchaseCelebration/Burst"));
}

// Two real app runs on one data folder: the second starts on the owned train
// the first last chose, and a train no longer owned is not brought back.
TEST(GarageRuns, TheChosenOwnedTrainIsRememberedForTheNextStart) {
  // Has to outlive all three runs, since the preferences in it are the only thing that passes from
  // one process to the next.
  StoreTempDir dir;
  ASSERT_TRUE(dir.ok());
  auto run = [&](const std::string& steps) {
    return RunScriptedGame(TS_TRACKSIDE_BIN, dir.path(), "TrainSelection", steps);
  };
  // Writing prefs.TRAINS changes only the stored text; the call after it reads that text into
  // memory, which makes train 3 owned before it is chosen.
  Finished first = run(
      "frames 2\n"
      "expect GameEnums.i_CurrentTrainSelected == 0\n"
      "set prefs.TRAINS \"1#0#0#1#0#0#0#0#0\"\n"
      "call GameManager.instance.GetCurrentValueFromDB\n"
      "set GameEnums.i_CurrentTrainSelected 3\n"
      "call /Garage:TrainSelectionHandler.OnButtonClickForTrainChange\n"
      "expect prefs.garage.chosenTrain == 3\n"
      "click rightArrow\n"
      "seconds 0.3\n"
      "expect GameEnums.i_CurrentTrainSelected == 4\n"
      "expect prefs.garage.chosenTrain == 3\n");  // a locked train on show is not the one chosen
  EXPECT_EQ(first.code, 0) << first.out;
  // The last line takes train 3 away in storage only, after the checks, so that the third run
  // finds a remembered train that is no longer owned and falls back to train 0.
  Finished second = run(
      "frames 2\n"
      "expect GameEnums.i_CurrentTrainSelected == 3\n"
      "expect /Canvas/TopBar/TrainName.text == \"Regional Electric\"\n"
      "expect /Canvas/BottomBar/playBtn.visible == true\n"
      "set prefs.TRAINS \"1#0#0#0#0#0#0#0#0\"\n");
  EXPECT_EQ(second.code, 0) << second.out;
  Finished third = run("frames 2\nexpect GameEnums.i_CurrentTrainSelected == 0\n");
  EXPECT_EQ(third.code, 0) << third.out;
}

}  // namespace
}  // namespace ts::test
