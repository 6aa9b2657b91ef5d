/*
 * Loads a scene with a single AudioSource, changes it through its methods or fields, and then
 * checks both the counters it keeps and the sound that the process-wide mixer really renders.
 * Fields set directly take effect when the next frame runs, so those tests run a frame before they
 * listen. Silence is checked as a peak of exactly 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

class AudioSourceTest : public WorldTest {
 protected:
  // `fields` is a piece of JSON without braces, added after the type; when it is empty the comma
  // must go too, or the text would not parse.
  AudioSource* Make(const std::string& fields) {
    LoadText(R"({"objects": [{"name": "Src", "components": [{"type": "AudioSource")" +
             (fields.empty() ? "" : ", " + fields) + "}]}]}");
    Frames(1);
    return World::Get().FindByPath("/Src")->GetComponent<AudioSource>();
  }
  // Loudest sample of the next `frames` frames of the process mixer.
  static float Peak(int frames = 2048) {
    // Two floats per frame, one for each stereo channel.
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    AudioEngine().Render(buf.data(), frames);
    float peak = 0;
    // Samples swing both ways around zero, so the absolute value is what counts as loud.
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    return peak;
  }
};

TEST_F(AudioSourceTest, PlayIsRecordedAndHeard) {
  AudioSource* a = Make(R"("clip": "horn", "loop": true)");
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(Peak(), 0);
  a->Play();
  EXPECT_EQ(a->playCount, 1);
  EXPECT_EQ(a->lastPlayed, "horn");
  EXPECT_TRUE(a->isPlaying());
  EXPECT_GT(Peak(), 0.01f);
  a->Stop();
  EXPECT_EQ(a->stopCount, 1);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(Peak(), 0);
}

TEST_F(AudioSourceTest, FieldsSetDirectlyReachTheMixer) {
  AudioSource* a = Make(R"("clip": "engine_slow", "loop": true)");
  a->Play();
  ASSERT_GT(Peak(), 0.01f);
  a->mute = true;
  Frames(1);
  EXPECT_EQ(Peak(), 0);
  EXPECT_TRUE(a->isPlaying());  // muted sources go on playing
  a->mute = false;
  a->volume = 0;
  Frames(1);
  EXPECT_EQ(Peak(), 0);
  a->volume = 1;
  a->clip = "engine_fast";  // a new clip stops the old one until the next Play
  Frames(1);
  EXPECT_FALSE(a->isPlaying());
  a->Play();
  EXPECT_EQ(a->lastPlayed, "engine_fast");
  EXPECT_GT(Peak(), 0.01f);
}

TEST_F(AudioSourceTest, AOneShotPlaysOnTopAndKeepsTheClip) {
  AudioSource* a = Make(R"("clip": "brake")");
  a->PlayOneShot("level_end");
  EXPECT_EQ(a->oneShotCount, 1);
  EXPECT_EQ(a->lastOneShot, "level_end");
  EXPECT_EQ(a->clip, "brake");
  EXPECT_FALSE(a->isPlaying());  // the source's own clip was not started
  EXPECT_GT(Peak(), 0.01f);
}

TEST_F(AudioSourceTest, ANonLoopingClipEndsByItsLengthAndPitch) {
  AudioSource* a = Make(R"("clip": "horn", "pitch": 2)");
  float length = audio::ClipLibrary::Get().Find("horn")->Length();
  a->Play();
  // Pitch 2 halves the playing time. A clip of 1 second would end at 0.5, and the checks would
  // fall at 0.4 and 0.6.
  Seconds(length / 2 - 0.1);
  EXPECT_TRUE(a->isPlaying());
  Seconds(0.2);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(a->playing);
  a->loop = true;
  a->Play();
  // Three lengths at double pitch are six passes, so a source that failed to loop would have ended
  // long before.
  Seconds(length * 3);
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioSourceTest, UnknownClipsAreNamedAndStaySilent) {
  // Has to exist before Make, because the unknown clip is already reported while the scene loads.
  LogCapture logs;
  AudioSource* a = Make(R"("clip": "no_such_clip")");
  EXPECT_TRUE(logs.Contains("\"no_such_clip\" is not a known clip"));
  EXPECT_TRUE(logs.Contains("/Src"));
  a->Play();
  EXPECT_FALSE(a->isPlaying());
  a->PlayOneShot("nor_this");
  // The call is counted even though the clip is unknown and nothing is heard.
  EXPECT_EQ(a->oneShotCount, 1);
  EXPECT_TRUE(logs.Contains("\"nor_this\" is not a known clip"));
  EXPECT_EQ(Peak(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndHidingStopsIt) {
  AudioSource* a = Make(R"("clip": "engine_idle", "loop": true, "playOnAwake": true)");
  EXPECT_EQ(a->playCount, 1);
  EXPECT_TRUE(a->isPlaying());
  a->gameObject().SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(Peak(), 0);
  a->gameObject().SetActive(true);
  // Showing the object again starts the clip a second time, as playOnAwake applies to every
  // activation and not just the first.
  EXPECT_EQ(a->playCount, 2);
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceFreesItsVoice) {
  AudioSource* a = Make(R"("clip": "horn", "loop": true)");
  a->Play();
  // The id is copied out because `a` must not be used once its object is destroyed. An id of 0
  // means no voice, which would make the final check worthless.
  audio::VoiceId v = a->voice();
  ASSERT_NE(v, 0u);
  World::Get().Destroy(&a->gameObject());
  Frames(1);
  EXPECT_FALSE(AudioEngine().IsPlaying(v));
  EXPECT_EQ(Peak(), 0);
}

}  // namespace
}  // namespace ts::test
