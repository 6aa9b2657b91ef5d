// Engine behaviours seen through the game's own scene objects: a scene that
// holds the game manager loads asynchronously, and a game singleton reads as
// empty once its scene is gone.
#include <gtest/gtest.h>

#include "core/AppStart.h"
#include "support/ProbeFixture.h"

namespace ts::test {
namespace {

class LifecycleTest : public WorldTest {};

TEST_F(LifecycleTest, StaticInstanceReadsEmptyAfterSceneUnload) {
  LoadText(R"({"objects":[{"prefab":"GameManager"},{"name":"X","components":[{"type":"IsMultiplayerCheck"}]}]})");
  Frames(1);
  ASSERT_TRUE(IsMultiplayerCheck::instance);
  LoadText(R"({"objects":[]})");
  EXPECT_FALSE(IsMultiplayerCheck::instance);
  EXPECT_THROW(IsMultiplayerCheck::instance->IsMulti = true, NullReference);
}

TEST_F(DelaysTest, AsyncSceneLoadReportsCompletionAndReplacesTheScene) {
  AsyncHandle op = World::Get().LoadSceneAsync(std::string(TS_TEST_FIXTURES) + "/scenes/Level3.json");
  EXPECT_FALSE(op->isDone);
  Frames(1);
  EXPECT_FALSE(op->isDone);
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(World::Get().sceneName(), "Level3");
  EXPECT_FALSE(World::Get().Find("d"));
}

}  // namespace
}  // namespace ts::test
