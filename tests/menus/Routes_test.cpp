#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"

namespace ts::test {
namespace {

class PlaceholderRouteTest : public MenuTest, public ::testing::WithParamInterface<int> {};

// Each placeholder route loads cleanly and starts the chosen train.
TEST_P(PlaceholderRouteTest, LoadsAndRunsWithoutFaults) {
  int n = GetParam();
  GameEnums::i_CurrentTrainSelected = n % 9;
  LogCapture logs;
  LoadScene("Level" + std::to_string(n));
  Steps("frames 2\nslider Throttle 0.7\nseconds 2\n");
  EXPECT_EQ(World::Get().nullReferenceCount(), 0u);
  for (const std::string& line : logs.lines) EXPECT_EQ(line.find("error"), std::string::npos) << line;
  GameObject* engine = World::Get().FindWithTag("Engine");
  ASSERT_TRUE(engine);
  EXPECT_TRUE(engine->IsChildOf(At("/Trains/Train" + std::to_string(n % 9))));
}

INSTANTIATE_TEST_SUITE_P(Levels, PlaceholderRouteTest, ::testing::Range(3, 17));

class PlaceholderDriveTest : public MenuTest {};

// A placeholder route can be driven to its station and won.
TEST_F(PlaceholderDriveTest, RouteCanBeCompletedAtItsStation) {
  LoadScene("Level3");
  Steps("frames 2\nslider Throttle 1\n");
  GameObject* engine = World::Get().FindWithTag("Engine");
  ASSERT_TRUE(engine);
  float station = At("/Route/EndStation")->position().z;
  bool braking = false;
  for (int frame = 0; frame < 60 * 120 && !GameManager::instance->isGameOver; ++frame) {
    if (!braking && engine->position().z > station - 140) {
      Steps("slider Throttle 0\npress BrakeBtn\n");
      braking = true;
    }
    Frames(1);
  }
  EXPECT_TRUE(braking);
  EXPECT_TRUE(GameManager::instance->isGameOver);
  EXPECT_TRUE(Shown("/GameController/LC_PopUp")) << "stopped at z " << engine->position().z;
}

}  // namespace
}  // namespace ts::test
