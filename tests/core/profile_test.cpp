/*
 * Checks how the player's profile is seeded, changed and read back through Prefs, then how the ad
 * SDK starts and how the loading screen hands over to its target scene. The profile tests boot a
 * scene holding just a game manager and compare its fields with the stored keys, so values meant
 * to be found at start must be in Prefs before Boot(). The loading tests set the static target
 * scene, step game time and watch the scene name and the moving pictures.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/AppStart.h"
#include "core/GameManager.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

class ProfileTest : public WorldTest {
 protected:
  // Steps one frame after loading, so the manager has started and registered itself before its
  // instance is read.
  GameManager* Boot() {
    LoadText(R"({"objects":[{"prefab":"GameManager"}]})");
    Frames(1);
    return GameManager::instance.get();
  }
};

TEST_F(ProfileTest, FirstRunSeedsCoinsTrainsAndBars) {
  GameManager* gm = Boot();
  ASSERT_TRUE(gm);
  EXPECT_EQ(gm->totalCoins, 1000);
  EXPECT_EQ(gm->totalBars, 0);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1000);
  EXPECT_EQ(Prefs::GetInt("Train1"), 1);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#0#0#0#0#0#0#0#0");
  EXPECT_EQ(gm->TRAINS, (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

// Coins and train list are seeded independently: the stored 4321 and 7 stay, while the missing
// TRAINS key still gets its default string.
TEST_F(ProfileTest, StoredCoinsWithoutTrainListKeepTheCoins) {
  Prefs::SetInt("TotalCoins", 4321);
  Prefs::SetInt("TotalBar", 7);
  GameManager* gm = Boot();
  EXPECT_EQ(gm->totalCoins, 4321);
  EXPECT_EQ(gm->totalBars, 7);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#0#0#0#0#0#0#0#0");
  EXPECT_FALSE(Prefs::HasKey("Train1"));  // only seeded with the first coins
}

TEST_F(ProfileTest, MarkingATrainOwnedRewritesTheStringEvenWhenAlreadyOwned) {
  GameManager* gm = Boot();
  gm->SetCurrentValueToDB(3, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#0#0#1#0#0#0#0#0");
  // Spoiling the stored string between two identical calls proves that the second one writes too,
  // from the list in memory rather than from the stored text.
  Prefs::SetString("TRAINS", "tampered");
  gm->SetCurrentValueToDB(3, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#0#0#1#0#0#0#0#0");
}

TEST_F(ProfileTest, StoredShortListIsTrustedAndOutOfRangeIndexWritesNothing) {
  Prefs::SetInt("TotalCoins", 10);
  Prefs::SetString("TRAINS", "1#1");
  GameManager* gm = Boot();
  EXPECT_EQ(gm->TRAINS, (std::vector<std::string>{"1", "1"}));
  LogCapture logs;
  // Index 5 lies past a list of two, so it is logged and refused; the list is not padded to nine
  // entries.
  gm->SetCurrentValueToDB(5, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(Prefs::GetString("TRAINS"), "1#1");
  EXPECT_TRUE(logs.Contains("outside the owned-train list"));
}

TEST_F(ProfileTest, SecondProfileRemovesItselfAndMemoryStays) {
  GameManager* gm = Boot();
  gm->AddCoins(250);
  // The first manager outlives this scene load, which is why gm can still be used below.
  LoadText(R"({"objects":[{"prefab":"GameManager"}]})");  // entering a first scene again
  Frames(2);
  std::vector<GameManager*> all;
  World::Get().ForEachObject([&](GameObject& o) {
    if (auto* g = o.GetComponent<GameManager>()) all.push_back(g);
  });
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], gm);
  EXPECT_EQ(gm->totalCoins, 1250);
}

TEST_F(ProfileTest, CoinSumsSaturateInsteadOfWrapping) {
  GameManager* gm = Boot();
  // Only 10 below the limit, so adding 1000 has to clamp, and the clamped sum is also what gets
  // stored.
  gm->totalCoins = INT_MAX - 10;
  gm->AddCoins(1000);
  EXPECT_EQ(gm->totalCoins, INT_MAX);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), INT_MAX);
  EXPECT_FALSE(gm->SpendCoins(INT_MAX - 1) && gm->totalCoins < 0);
  EXPECT_EQ(GameManager::SaturatingAdd(INT_MIN, -5), INT_MIN);
}

TEST_F(ProfileTest, BarsAddUpAcrossRuns) {
  GameManager* gm = Boot();
  gm->AddBars(3);
  World::Get().Reset();
  GameManager* again = Boot();  // a new run on the same store
  again->AddBars(4);
  // The 3 bars of the first run are read back at boot, so adding 4 stores 7, not 4.
  EXPECT_EQ(Prefs::GetInt("TotalBar"), 7);
  (void)gm;
}

TEST_F(ProfileTest, AdSdkStartsOncePerRunAndHearsPauses) {
  LoadText(R"({"objects":[{"prefab":"GameManager"},{"name":"S","components":[{"type":"MyAppStart"}]}]})");
  Frames(1);
  // Loading the same scene again must add no SDK call: the expected list holds each start call
  // once.
  LoadText(R"({"objects":[{"prefab":"GameManager"},{"name":"S","components":[{"type":"MyAppStart"}]}]})");
  Frames(1);
  std::vector<std::string> want = {"SetClientSideCallbacks true", "GetAdvertiserId", "ValidateIntegration",
                                   std::string("Init ") + Ads::AppKey()};
  EXPECT_EQ(ads->calls, want);
  EXPECT_TRUE(MyAppStart::isInit);
  // Pausing comes after the exact comparison, which one more recorded call would break.
  World::Get().SetApplicationPaused(true);
  World::Get().SetApplicationPaused(false);
  EXPECT_EQ(ads->Count("OnApplicationPause true"), 1u);
  EXPECT_EQ(ads->Count("OnApplicationPause false"), 1u);
}

class LoadingTest : public WorldTest {};

TEST_F(LoadingTest, OpensTheTargetAfterFourSecondsAndNotBefore) {
  GameEnums::sSceneToBeLoaded = std::string(TS_TEST_FIXTURES) + "/scenes/Level3.json";
  LoadScene("Loading");
  // 3.95 s and then 0.1 s more bracket the four-second mark.
  Seconds(3.95);
  EXPECT_EQ(World::Get().sceneName(), "Loading");
  Seconds(0.1);
  EXPECT_EQ(World::Get().sceneName(), "Level3");
  EXPECT_TRUE(World::Get().Find("Level3Marker"));
}

TEST_F(LoadingTest, EmptyTargetStaysOnTheLoadingScreen) {
  GameEnums::sSceneToBeLoaded = "";
  LoadScene("Loading");
  Seconds(10);
  EXPECT_EQ(World::Get().sceneName(), "Loading");
}

TEST_F(LoadingTest, ProgressPictureTravelsAndSpinnerTurnsClockwiseOnGameTime) {
  LoadScene("Loading");
  GameObject* train = World::Get().FindByPath("/Canvas/Bar/Train");
  GameObject* spin = World::Get().FindByPath("/Canvas/Spinner");
  float x0 = train->localPosition.x;
  Seconds(0.2);
  EXPECT_NEAR(train->localPosition.x, x0, 1e-3);  // still in its delay
  Seconds(1);
  EXPECT_NEAR(spin->localEulerAngles().z, 360 - 120, 0.5);  // 1.2 s at -100 deg/s
  // Of the 1.2 s gone, 0.2 s was delay, so the picture has travelled 1 s of 4, a quarter of the
  // way from x0 to 362.
  EXPECT_NEAR(train->localPosition.x, x0 + (362 - x0) * 0.25f, 2);
  // Frames go on while game time stands still, so neither picture may move.
  Time::timeScale = 0;
  float z = spin->localEulerAngles().z, x = train->localPosition.x;
  Seconds(2);
  EXPECT_EQ(spin->localEulerAngles().z, z);
  EXPECT_EQ(train->localPosition.x, x);
  Time::timeScale = 1;
  Seconds(2.7);  // 3.9 s of game time: the scene change at 4 s has not come yet
  // 3.9 s less the 0.2 s delay leaves 3.7 s of the 4 s travel.
  EXPECT_NEAR(train->localPosition.x, x0 + (362 - x0) * (3.7f / 4), 2);
}

}  // namespace
}  // namespace ts::test
