#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "menus/MenuTestSupport.h"
#include "menus/TrainSelectionCamera.h"

namespace ts::test {
namespace {

const char* kPlay = "/Canvas/BottomBar/playBtn";
const char* kBuy = "/Canvas/BottomBar/buyBtn";
const char* kLock = "/Canvas/LockIcon";
const char* kLeft = "/Canvas/leftArrow";
const char* kRight = "/Canvas/rightArrow";
const char* kCoins = "/Canvas/TopBar/CoinBox/Coins";
const char* kPrice = "/Canvas/BottomBar/buyBtn/Price";
const char* kRate = "/Canvas/RateUsPopUp";
const char* kVideo = "/Canvas/BottomBar/VideoCount";

class GarageTest : public MenuTest {
 protected:
  TrainSelectionHandler* g = nullptr;
  GameManager* gm = nullptr;
  void Open() {
    g = EnterGarage();
    gm = GameManager::instance.get();
    ASSERT_TRUE(g);
  }
  // "P" play shown, "B" buy shown, "L" lock shown, "<" / ">" arrows shown.
  std::string Indicators() {
    std::string s;
    if (Shown(kPlay)) s += "P";
    if (Shown(kBuy)) s += "B";
    if (Shown(kLock)) s += "L";
    if (Shown(kLeft)) s += "<";
    if (Shown(kRight)) s += ">";
    return s;
  }
  void Choose(int train) {
    GameEnums::i_CurrentTrainSelected = train;
    g->OnButtonClickForTrainChange();
  }
  float NecY() { return At("/Canvas/NEC")->position().y; }
  // Runs frames until the next physics step has happened.
  void OnePhysicsStep() {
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
  EXPECT_EQ(Prefs::GetInt("PageCount"), 2);
  EXPECT_EQ(TextAt(kCoins), "1000");
  EXPECT_EQ(TextAt("/Canvas/TopBar/TrainState"), "OWNED");
  std::vector<int> counters;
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
  Frames(5);  // 0.083 s
  EXPECT_FALSE(Shown(kLock));
  Frames(2);  // 0.117 s
  EXPECT_EQ(Indicators(), "BL<>");
}

TEST_F(GarageTest, ArrowsStopAtTheEndsAndStillRefresh) {
  Open();
  g->OnClickComplete("leftArrow");
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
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
    LoadScene("TrainSelection");
    Frames(1);
    if (Shown(kRate)) shownOn.push_back(start);
    if (start == 5) {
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
  EXPECT_EQ(Prefs::GetInt("PageCount"), 13);
}

TEST_F(GarageTest, RateTextComesFromTheFeedOrTheBuiltInLine) {
  Open();
  EXPECT_EQ(TextAt("/Canvas/RateUsPopUp/Card/Body"), "If you like our game, Please Rate Us to improve!");
  ReadXML::rateme_text = "Five stars keep the trains running!";
  LoadScene("TrainSelection");
  Frames(1);
  EXPECT_EQ(TextAt("/Canvas/RateUsPopUp/Card/Body"), "Five stars keep the trains running!");
}

TEST_F(GarageTest, CoinChangeElsewhereIsShownAndStoredWithinOnePhysicsStep) {
  Open();
  Frames(3);
  gm->totalCoins += 750;  // paid in memory only, like the mini-game's result screen
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1000);
  OnePhysicsStep();
  EXPECT_EQ(TextAt(kCoins), "1750");
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1750);
  EXPECT_EQ(g->tempTotalCoins, 1750);
}

TEST_F(GarageTest, BuyingWithExactlyEnoughCoinsLeavesZeroAndRedrawsAtOnce) {
  Open();
  gm->totalCoins = 2500;
  Choose(1);
  g->OnClickComplete("buyBtn");
  EXPECT_EQ(gm->totalCoins, 0);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 0);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#1#0#0#0#0#0#0#0");
  EXPECT_EQ(TextAt(kCoins), "0");
  EXPECT_TRUE(Shown(kPlay));
  EXPECT_FALSE(Shown(kBuy));
  EXPECT_FALSE(Shown(kVideo));  // no "Watch 3 Videos" left over on the train just bought
  EXPECT_EQ(TextAt("/Canvas/TopBar/TrainState"), "OWNED");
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
  struct Sample { double at; float lo, hi; };
  double t = 0;
  for (Sample s : {Sample{0.15, 1300, 1300}, Sample{0.7, 96, 1299}, Sample{1.25, 95, 95}, Sample{1.35, 95, 95},
                   Sample{1.9, 96, 1299}, Sample{2.45, 1300, 1300}, Sample{3.0, 1300, 1300}}) {
    Seconds(s.at - t);
    t = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_GE(NecY(), s.lo - 0.01f);
    EXPECT_LE(NecY(), s.hi + 0.01f);
  }
  EXPECT_EQ(gm->totalCoins, 2499);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 2499);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#0#0#0#0#0#0#0#0");
  EXPECT_EQ(Indicators(), "BL<>");
}

TEST_F(GarageTest, PricesOfZeroOrBelowAlwaysBuy) {
  Open();
  struct Case { int coins, price, left; };
  for (Case c : {Case{0, 0, 0}, Case{10, -5, 15}, Case{INT_MAX - 1, -10, INT_MAX}}) {
    SCOPED_TRACE(c.price);
    gm->totalCoins = c.coins;
    gm->RequestToBuyTrain(c.price, 4, GAME_STATE::TRAIN_SELECTION);
    EXPECT_EQ(gm->totalCoins, c.left);
    EXPECT_EQ(Prefs::GetInt("TotalCoins"), c.left);
    EXPECT_EQ(gm->TRAINS[4], "1");
    gm->TRAINS[4] = "0";
  }
}

// A press acts a quarter second after it was made: by then an earlier arrow
// press may have changed the train on show.
TEST_F(GarageTest, LatePressesNeverPlayALockedTrainNorBuyAnOwnedOne) {
  Open();
  g->OnClick("rightArrow");
  g->OnClick("playBtn");  // pressed while train 0 was on show
  Seconds(0.3);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 1);
  Frames(1);
  EXPECT_EQ(World::Get().sceneName(), "TrainSelection");

  gm->SetCurrentValueToDB(2, GAME_STATE::TRAIN_SELECTION);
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
  struct Case { const char* button; int index; };
  for (Case c : {Case{"BTN_BACK", 0}, Case{"TEX_COINS_PLUS", 2}}) {
    SCOPED_TRACE(c.button);
    Open();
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
  for (const char* hide : {"CloseRate", "CloseShare"}) {
    At(kRate)->SetActive(true);
    g->OnClickComplete(hide);
    EXPECT_FALSE(Shown(kRate)) << hide;
  }
  Choose(3);
  Seconds(0.2);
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
  ReadXML::rateme_id = "1";  // the feed lets the offer show
  BootProfile()->downloadNow_texture = "coin";
  Open();
  ASSERT_TRUE(Shown("/DownloadNowOffer/DownloadNow"));
  const Vec2 offer = At("/DownloadNowOffer/DownloadNow")->GetComponent<Widget>()->ScreenRectPx().Center();
  EXPECT_EQ(UiSystem::Get().HandlerAt(offer)->owner()->name, "DownloadNow");
  for (const char* popUp : {"/Canvas/RewardPopUp", "/Canvas/RateUsPopUp", "/Canvas/MenuOptions", "/Canvas/FirstLogin"}) {
    SCOPED_TRACE(popUp);
    At(popUp)->SetActive(true);
    Widget* front = UiSystem::Get().HandlerAt(offer);
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->owner() == At(popUp) || front->owner()->IsChildOf(At(popUp))) << front->owner()->Path();
    // Drawn after the offer, so the pop-up's dimming lies over it too.
    std::vector<Widget*> order;
    UiSystem::Get().CollectDrawOrder(order);
    auto at = [&](const std::string& path) {
      return std::find_if(order.begin(), order.end(), [&](Widget* w) { return w->owner()->Path() == path; }) - order.begin();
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
  MenuManager::isMiniGame = true;
  LoadScene("TrainSelection");
  EXPECT_TRUE(Shown("/Canvas/LevelPage"));
}

TEST_F(GarageTest, StartedStraightInTheGarageShowsTheProfileOnceLoaded) {
  LoadScene("TrainSelection");  // no earlier scene loaded the profile
  Frames(1);
  Seconds(0.2);
  EXPECT_EQ(Indicators(), "P>");
  EXPECT_EQ(TextAt(kCoins), "1000");
}

TEST_F(GarageTest, ChosenTrainOutsideTheGarageIsBroughtBack) {
  BootProfile();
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
  OnePhysicsStep();
  float before = Distance(cam->position(), anchor);
  OnePhysicsStep();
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
  struct Case { int chosen; std::vector<int> reset; };
  for (const Case& c : {Case{0, {1}}, Case{4, {3, 5}}, Case{8, {7}}}) {
    SCOPED_TRACE(c.chosen);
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

}  // namespace
}  // namespace ts::test
