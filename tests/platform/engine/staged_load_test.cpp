// An asynchronous scene load builds the scene first and keeps it staged,
// asleep, while the engine's systems get ready for it; only then does it
// replace the current scene, with the same lifecycle as a direct load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/Fixtures.h"
#include "support/Probe.h"

namespace ts::test {
namespace {

// A system with `work` frames of preparing to do for each staged scene.
class Preparer final : public EngineSystem {
 public:
  int work = 0;
  int asked = 0;
  std::vector<std::string> stagedRoots;  // root names of the scene it was shown
  bool ReadyForStagedScene(const GameObject& staged) override {
    ++asked;
    stagedRoots.clear();
    for (auto& ch : staged.children()) stagedRoots.push_back(ch->name);
    if (work == 0) return true;
    --work;
    return false;
  }
};

class StagedLoadTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    World::Get().AddSystem(&preparer);
    Probe::log.clear();
  }
  void TearDown() override {
    World::Get().RemoveSystem(&preparer);
    WorldTest::TearDown();
  }
  static std::string Write(const std::string& name, const std::string& json) {
    const std::string path = TempPath(name);
    std::ofstream(path) << json;
    return path;
  }
  // The scene left behind: a probe of its own and one that survives loads.
  void Current() {
    LoadText(R"({"objects":[{"name":"Old","components":[{"type":"Probe","label":"old"}]}]})");
    GameObject* keep = World::Get().CreateObject("Keep");
    keep->AddComponent<Probe>()->label = "keep";
    World::Get().DontDestroyOnLoad(keep);
    Frames(1);
    Probe::log.clear();
  }
  Preparer preparer;
};

const char* kNext = R"({"objects":[
  {"name":"A","components":[{"type":"Probe","label":"a"}],
   "children":[{"name":"B","components":[{"type":"Probe","label":"b"}]}]},
  {"name":"Hidden","active":false,"components":[{"type":"Probe","label":"hidden"}]}
]})";

TEST_F(StagedLoadTest, StagedSceneWaitsAsleepForItsSystemsThenSwapsInAsADirectLoadDoes) {
  const std::string next = Write("next.json", kNext);
  // What a direct load does, to compare with.
  Current();
  ASSERT_TRUE(World::Get().LoadSceneNow(next, nullptr));
  Frames(1);
  const std::vector<std::string> direct = Probe::log;

  World::Get().Reset();
  Current();
  preparer.work = 2;
  AsyncHandle op = World::Get().LoadSceneAsync(next);
  Frames(1);  // built at the end of this frame
  ASSERT_TRUE(World::Get().stagedScene());
  EXPECT_EQ(preparer.asked, 0) << "asked before the scene was built";
  Probe::log.clear();
  for (int frame = 0; frame < 2; ++frame) {
    Frames(1);  // a frame of preparing: the old scene goes on, the new one sleeps
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(World::Get().sceneName(), "ts_test_scene");
    EXPECT_TRUE(World::Get().Find("Old"));
    EXPECT_FALSE(World::Get().Find("A")) << "a staged object is findable";
    EXPECT_EQ(Only(Probe::log, "Awake"), std::vector<std::string>{}) << "a staged component woke";
    EXPECT_EQ(Only(Probe::log, ":Update"), (std::vector<std::string>{"old:Update", "keep:Update"}));
    Probe::log.clear();
  }
  EXPECT_EQ(preparer.stagedRoots, (std::vector<std::string>{"A", "Hidden"}));
  // Ready at the start of this frame: the swap comes at its end.
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1);
  EXPECT_EQ(preparer.asked, 3);
  EXPECT_FALSE(World::Get().stagedScene());
  EXPECT_EQ(World::Get().sceneName(), "next");
  EXPECT_FALSE(World::Get().Find("Old"));
  EXPECT_TRUE(World::Get().Find("Keep")) << "an object kept across loads was dropped";
  // From the swap on, the same calls in the same order as the direct load.
  Frames(1);
  const std::vector<std::string> staged(std::find(Probe::log.begin(), Probe::log.end(), "old:OnDisable"),
                                        Probe::log.end());
  EXPECT_EQ(staged, direct);
  EXPECT_EQ(Only(direct, "Awake"), (std::vector<std::string>{"a:Awake", "b:Awake"}));
}

// No system with work: the load completes at the end of the frame after the request.
TEST_F(StagedLoadTest, WithNothingToPrepareTheSceneComesTheNextFrame) {
  Current();
  AsyncHandle op = World::Get().LoadSceneAsync(Write("next.json", kNext));
  Frames(1);
  EXPECT_FALSE(op->isDone);
  EXPECT_FALSE(World::Get().Find("A"));
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(World::Get().Find("A"));
  EXPECT_EQ(preparer.asked, 1);
}

// A scene that cannot be built is reported at the end of the request's frame,
// names what is wrong, and leaves the current scene running; nothing waits.
TEST_F(StagedLoadTest, AFailedAsyncLoadSaysWhyAndTheSceneStays) {
  const struct {
    const char* what;
    std::string path;
    const char* says;
  } cases[] = {
      {"missing file", TempPath("nowhere/Missing.json"), "Missing.json"},
      {"unknown component", Write("bad.json", R"({"objects":[{"name":"X","components":[{"type":"Nonesuch"}]}]})"),
       "Nonesuch"},
      {"malformed", Write("broken.json", R"({"objects":[{"name":)"), "broken.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World::Get().Reset();
    Current();
    preparer.asked = 0;
    LogCapture log;
    AsyncHandle op = World::Get().LoadSceneAsync(c.path);
    Frames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(World::Get().stagedScene());
    EXPECT_EQ(preparer.asked, 0);
    EXPECT_NE(World::Get().lastLoadError().find(c.says), std::string::npos) << World::Get().lastLoadError();
    EXPECT_TRUE(log.Contains(c.says));
    EXPECT_TRUE(World::Get().Find("Old"));
    EXPECT_EQ(Only(Probe::log, "OnDestroy"), std::vector<std::string>{});
    // The next load goes through as usual.
    AsyncHandle again = World::Get().LoadSceneAsync(Write("next.json", kNext));
    Frames(2);
    EXPECT_TRUE(again->isDone);
    EXPECT_EQ(World::Get().lastLoadError(), "");
    Probe::log.clear();
  }
}

// A newer load replaces one still waiting, and a reset drops it: the dropped
// scene's objects are freed without ever waking.
TEST_F(StagedLoadTest, AWaitingSceneIsDroppedByANewerLoadOrAReset) {
  Current();
  preparer.work = 100;
  AsyncHandle first = World::Get().LoadSceneAsync(Write("next.json", kNext));
  Frames(2);
  ASSERT_TRUE(World::Get().stagedScene());
  Ref<GameObject> staged(World::Get().stagedScene()->children().front().get());
  ASSERT_TRUE(staged);
  preparer.work = 0;
  AsyncHandle second =
      World::Get().LoadSceneAsync(Write("other.json", R"({"objects":[{"name":"Other","components":[{"type":"Probe"}]}]})"));
  EXPECT_FALSE(staged) << "the replaced scene is still alive";
  Frames(2);
  EXPECT_TRUE(second->isDone);
  EXPECT_FALSE(first->isDone);
  EXPECT_TRUE(World::Get().Find("Other"));
  EXPECT_FALSE(World::Get().Find("A"));
  EXPECT_EQ(Only(Probe::log, "Awake"), std::vector<std::string>{"p:Awake"});

  preparer.work = 100;
  World::Get().LoadSceneAsync(Write("next.json", kNext));
  Frames(1);
  Ref<GameObject> waiting(World::Get().stagedScene()->children().front().get());
  World::Get().Reset();
  EXPECT_FALSE(waiting);
  EXPECT_FALSE(World::Get().stagedScene());
  Frames(3);
  EXPECT_FALSE(World::Get().Find("A"));
}

}  // namespace
}  // namespace ts::test
