/*
 * Checks a level's sounds through what each audio source records about itself: play, stop and
 * one-shot counts, the mute flag and the clip. Each test loads or boots a driving scene through
 * the shared fixture, calls the sound or level manager directly, and reads the sources straight
 * away or after some stepped frames. The horn tests also follow the coin total, because sounding
 * the horn in an armed zone pays.
 */
#include <gtest/gtest.h>

#include "driving/DrivingFixture.h"
#include "lineside/HornZones.h"
#include "platform/store/Prefs.h"

namespace ts::test {
namespace {

using LevelSoundTest = DrivingTest;

// A horn zone and its check zone, as the line-side rules place them.
const char* kHornPair = R"({"name": "HornZone", "components": [{"type": "SetHorn"}]},
  {"name": "HornCheck", "components": [{"type": "CheckHorn", "NotCollectedCoins": "/HornCheck/Msg:Text",
                                        "Textbg": "/HornCheck/Bg"}],
   "children": [{"name": "Msg", "components": [{"type": "Text"}]}, {"name": "Bg", "active": false}]})";

TEST_F(LevelSoundTest, TheInstanceIsSetBeforeAnythingStarts) {
  LoadText(DrivingScene());
  EXPECT_TRUE(SoundManager::instance);  // loaded, not yet started
}

TEST_F(LevelSoundTest, TheLevelEndSilencesOnlyTheEngineAndPlaysTheEndSoundOnce) {
  Boot();
  // The horn is kept sounding so that the checks below can tell silencing the engine from
  // silencing every source.
  sm->StartHorn();
  ASSERT_TRUE(sm->TrainSource->isPlaying());
  ASSERT_TRUE(sm->TrainIdle->isPlaying());
  std::string endClip = sm->GameOverSource->clip;
  lm->OnLevelComplete();
  for (AudioSource* engine : {sm->TrainSource.get(), sm->TrainIdle.get()}) {
    EXPECT_FALSE(engine->isPlaying()) << engine->gameObject().name;
    EXPECT_TRUE(engine->mute) << engine->gameObject().name;
    EXPECT_EQ(engine->stopCount, 1) << engine->gameObject().name;
  }
  EXPECT_TRUE(sm->HornSource->isPlaying());
  EXPECT_FALSE(sm->HornSource->mute);
  EXPECT_EQ(sm->HornSource->stopCount, 0);
  EXPECT_EQ(sm->GameOverSource->oneShotCount, 1);
  EXPECT_EQ(sm->GameOverSource->lastOneShot, "level_end");
  EXPECT_EQ(sm->GameOverSource->clip, endClip);  // a one-shot, not a new clip
  EXPECT_EQ(sm->GameOverSource->playCount, 0);
  // The engine stays silent when the speed band changes afterwards.
  SetWheelSpeed(6);
  // Three frames give per-frame code a chance to react to the new speed; the mute must outlast
  // that.
  Frames(3);
  EXPECT_TRUE(sm->TrainSource->mute);
}

TEST_F(LevelSoundTest, TheHornSoundsWithoutPayingWhenNoZoneIsArmed) {
  Boot();
  // Compared with its value after boot, so only null references raised by the horn calls
  // themselves fail the test.
  size_t nulls = World::Get().nullReferenceCount();
  sm->StartHorn();
  EXPECT_EQ(sm->HornSource->playCount, 1);
  EXPECT_EQ(gm->totalCoins, 1000);
  sm->StopHorn();
  EXPECT_EQ(sm->HornSource->stopCount, 1);
  EXPECT_FALSE(sm->HornSource->isPlaying());
  EXPECT_EQ(World::Get().nullReferenceCount(), nulls);
}

TEST_F(LevelSoundTest, AnArmedZonePaysOnceAndTheMessageClearsTwoSecondsLater) {
  Boot(kHornPair);
  auto* zone = At<SetHorn>("/HornZone");
  auto* check = At<CheckHorn>("/HornCheck");
  sm->StartHorn();
  EXPECT_EQ(gm->totalCoins, 1000);  // not armed yet
  // The flag is set by hand. The next StartHorn pays 100 and clears it, so the one after still
  // plays but pays nothing: 1000, 1100, 1100.
  zone->PressHorn = true;
  sm->StartHorn();
  sm->StartHorn();
  EXPECT_EQ(gm->totalCoins, 1100);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1100);
  EXPECT_FALSE(zone->PressHorn);
  EXPECT_TRUE(check->CheckHornPressed);
  EXPECT_EQ(check->NotCollectedCoins->text, "100 Coins Added");
  EXPECT_TRUE(check->Textbg->activeSelf());
  EXPECT_EQ(sm->HornSource->playCount, 3);
  // 1.9 s is 114 frames and the 0.2 s below is 12 more, so the text is read just before and just
  // after the two-second mark.
  Seconds(1.9);
  EXPECT_EQ(check->NotCollectedCoins->text, "100 Coins Added");
  Seconds(0.2);
  EXPECT_EQ(check->NotCollectedCoins->text, "");
  EXPECT_FALSE(check->Textbg->activeSelf());
}

TEST_F(LevelSoundTest, BrakeOperationsPlayAndStopTheBrakeSource) {
  Boot();
  sm->PlayBreakSound();
  EXPECT_TRUE(sm->BrakeSource->isPlaying());
  EXPECT_EQ(sm->BrakeSource->lastPlayed, "brake");
  sm->StopBreakSound();
  EXPECT_FALSE(sm->BrakeSource->isPlaying());
}

}  // namespace
}  // namespace ts::test
