// The standard clips a scene names are made while it loads (staged, one a frame, when the
// load is asynchronous) and kept while it runs; clips only the old scene named go.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "support/Fixtures.h"
#include "support/Probe.h"

namespace ts::test {
namespace {

std::vector<float> Tone(float level) { return std::vector<float>(400, level); }

const char* const kOld = "scene_clip_old";        // named by the first scene only
const char* const kShared = "scene_clip_shared";  // named by both
const char* const kKept = "scene_clip_kept";      // named by an object kept across loads
const char* const kQuiet = "scene_clip_quiet";    // on an inactive object of the second scene
const char* const kLabel = "scene_clip_label";    // a plain string field of the second scene
const char* const kNever = "scene_clip_never";    // named by no scene

class SceneClipsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallSceneClips();
    static const bool registered = [] {
      for (const char* n : {kOld, kShared, kKept, kQuiet, kLabel, kNever})
        audio::RegisterStandardClip(n, [] { return Tone(0.25f); });
      return true;
    }();
    (void)registered;
  }
  static std::string Write(const std::string& name, const std::string& json) {
    const std::string path = TempPath(name);
    std::ofstream(path) << json;
    return path;
  }
  void First() {
    LoadText(std::string(R"({"objects":[
      {"name":"Engine","components":[{"type":"AudioSource","clip":")") + kShared + R"(","loop":true}]},
      {"name":"Note","components":[{"type":"Probe","label":")" + kOld + R"("}]}]})");
    GameObject* keep = World::Get().CreateObject("Keep");
    keep->AddComponent<Probe>()->label = kKept;
    World::Get().DontDestroyOnLoad(keep);
    // The direct load made what the scene names; the kept object's clip is named after it.
    EXPECT_TRUE(audio::StandardClipAlive(kShared));
    EXPECT_TRUE(audio::StandardClipAlive(kOld));
    Frames(1);
  }
  const std::string second_ = std::string(R"({"objects":[
    {"name":"Engine","components":[{"type":"AudioSource","clip":")") + kShared + R"(","loop":true}]},
    {"name":"Later","active":false,"components":[{"type":"AudioSource","clip":")" + kQuiet + R"(","playOnAwake":true}]},
    {"name":"Sign","components":[{"type":"Probe","label":")" + kLabel + R"("},{"type":"Probe","label":"no clip"}]}]})";
};

TEST_F(SceneClipsTest, AStagedSceneHasItsClipsMadeBeforeItShowsAndNoneAfter) {
  First();
  audio::ClipPtr shared = audio::ClipLibrary::Get().Find(kShared);
  AsyncHandle op = World::Get().LoadSceneAsync(Write("second.json", second_));
  Frames(1);  // built at the end of this frame
  ASSERT_TRUE(World::Get().stagedScene());
  const uint64_t before = audio::StandardClipsMade();
  int frames = 0;
  while (!op->isDone && frames < 20) {
    Frames(1);
    ++frames;
    if (!op->isDone) {
      EXPECT_EQ(audio::StandardClipsMade() - before, static_cast<uint64_t>(frames)) << "not one clip a frame";
    }
  }
  ASSERT_TRUE(op->isDone);
  // Three to make (the inactive object's, the plain field's, the kept object's), one a frame,
  // then the swap in a frame of its own.
  EXPECT_EQ(audio::StandardClipsMade() - before, 3u);
  EXPECT_EQ(frames, 4);
  const uint64_t shown = audio::StandardClipsMade();
  for (const char* n : {kShared, kKept, kQuiet, kLabel}) EXPECT_TRUE(audio::StandardClipAlive(n)) << n;
  EXPECT_FALSE(audio::StandardClipAlive(kOld)) << "the old scene's clip was kept";
  EXPECT_FALSE(audio::StandardClipAlive(kNever));
  EXPECT_EQ(audio::ClipLibrary::Get().Find(kShared), shared) << "a clip both scenes name was made again";
  shared.reset();

  // The level plays: the hidden source wakes and sounds, a one-shot fires; nothing is made.
  World::Get().FindByPath("/Later")->SetActive(true);
  AudioSource* later = World::Get().FindByPath("/Later")->GetComponent<AudioSource>();
  ASSERT_TRUE(later);
  later->PlayOneShot(kLabel);
  Frames(30);
  EXPECT_EQ(later->playCount, 1);
  EXPECT_EQ(later->oneShotCount, 1);
  EXPECT_EQ(audio::StandardClipsMade(), shown) << "a clip was synthesized during the scene's frames";
}

TEST_F(SceneClipsTest, ADirectLoadMakesItsClipsAsItSwapsAndAResetLetsThemGo) {
  First();
  ASSERT_TRUE(World::Get().LoadSceneNow(Write("second.json", second_), nullptr));
  for (const char* n : {kShared, kKept, kQuiet, kLabel}) EXPECT_TRUE(audio::StandardClipAlive(n)) << n;
  EXPECT_FALSE(audio::StandardClipAlive(kOld));
  const uint64_t shown = audio::StandardClipsMade();
  AudioSource* engine = World::Get().FindByPath("/Engine")->GetComponent<AudioSource>();
  engine->PlayOneShot(kLabel);
  engine->PlayOneShot(kQuiet);
  Frames(10);
  EXPECT_EQ(audio::StandardClipsMade(), shown);
  World::Get().Reset();
  for (const char* n : {kShared, kKept, kQuiet, kLabel}) EXPECT_FALSE(audio::StandardClipAlive(n)) << n;
}

}  // namespace
}  // namespace ts::test
