// The heaviest driving level, loaded as the loading screen loads it: every sound it can
// play is made before its first frame, and driving it makes none.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "sound/SoundManager.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

using LevelClipsTest = WorldTest;

TEST_F(LevelClipsTest, Level2sSoundsAreMadeWhileItIsStagedAndNoneWhileItIsDriven) {
  LoadText(R"({"objects":[{"name":"Waiting"}]})");
  AsyncHandle op = World::Get().LoadSceneAsync("Level2");
  int frames = 0;
  uint64_t beforeSwap = audio::StandardClipsMade();
  while (!op->isDone && frames < 200) {
    beforeSwap = audio::StandardClipsMade();
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(op->isDone) << World::Get().lastLoadError();
  // The frame that swaps the level in makes nothing: it was all made while the level waited.
  EXPECT_EQ(audio::StandardClipsMade(), beforeSwap);
  EXPECT_GE(frames, 5) << "one clip a frame";
  ASSERT_TRUE(SoundManager::instance);
  SoundManager& sm = *SoundManager::instance;
  for (const std::string& clip : {sm._trainIDLE, sm._trainSLOW, sm._trainFAST, sm.TrainBrake, sm._gameOVER}) {
    EXPECT_TRUE(audio::StandardClipAlive(clip)) << clip;
  }
  const uint64_t made = audio::StandardClipsMade();
  sm.TrainSlowSound();
  sm.TrainFastSound();
  sm.playTrainidle();
  sm.PlayBreakSound();
  sm.StartHorn();
  Frames(20);
  sm.StopHorn();
  sm.StopBreakSound();
  sm.TrainSoundStop();
  Frames(20);
  EXPECT_EQ(sm.GameOverSource->oneShotCount, 1);
  EXPECT_EQ(audio::StandardClipsMade(), made) << "a sound was synthesized while the level ran";
  // What only the paper-train game and the garage play is not held for a driving level.
  for (const char* other : {"mg_engine", "mg_failed", "unlock"}) EXPECT_FALSE(audio::StandardClipAlive(other)) << other;
}

}  // namespace
}  // namespace ts::test
