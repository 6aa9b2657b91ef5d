#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"

namespace ts::test {
namespace {

class LevelRouteTest : public MenuTest, public ::testing::WithParamInterface<int> {};

// Each route loads cleanly and starts the chosen train.
TEST_P(LevelRouteTest, LoadsAndRunsWithoutFaults) {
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

INSTANTIATE_TEST_SUITE_P(Levels, LevelRouteTest, ::testing::Range(3, 17));

// Driving each route to its end station is the driver bot's job (bot/* cases).

}  // namespace
}  // namespace ts::test
