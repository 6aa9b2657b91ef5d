#include "driving/HeadlightGlow.h"

#include <gtest/gtest.h>

#include "support/Fixtures.h"

namespace ts::test {
namespace {

class HeadlightGlowTest : public WorldTest {};

// A lamp with its pool, under a sky given as JSON fields of Environment.
std::string LampScene(const std::string& sky) {
  return R"({"objects": [
    {"name": "Sky", "components": [{"type": "Environment")" +
         sky + R"(}]},
    {"name": "Lamp", "active": false, "children": [
      {"name": "Pool", "components": [{"type": "MeshRenderer", "mesh": "headlight_pool"},
                                      {"type": "HeadlightGlow", "pool": "/Lamp/Pool:MeshRenderer"}]}]}]})";
}

TEST_F(HeadlightGlowTest, ThePoolIsFaintByDayAndStrongAtDuskAndNight) {
  struct Case {
    const char* what;
    std::string sky;
    float minAlpha, maxAlpha;
  };
  const Case cases[] = {
      {"default daylight", "", 0.0f, 0.1f},
      {"dusk", R"(, "lightColor": [0.9, 0.55, 0.38], "ambient": [0.22, 0.2, 0.3])", 0.55f, 0.75f},
      {"night", R"(, "lightColor": [0.2, 0.22, 0.35], "ambient": [0.08, 0.09, 0.14])", 0.74f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(LampScene(c.sky));
    GameObject* lamp = World::Get().FindByPath("/Lamp");
    ASSERT_NE(lamp, nullptr);
    auto* pool = World::Get().FindByPath("/Lamp/Pool")->GetComponent<MeshRenderer>();
    // Switched on only now: the strength follows the sky it is switched on under.
    lamp->SetActive(true);
    Frames(1);
    EXPECT_GE(pool->color.a, c.minAlpha);
    EXPECT_LE(pool->color.a, c.maxAlpha);
  }
}

TEST_F(HeadlightGlowTest, TheLampStaysItsOwnColourUnderAColouredSky) {
  // A red sunset: the pool must not come out red like everything else.
  Environment sunset;
  sunset.lightColor = {1.0f, 0.45f, 0.25f};
  sunset.ambient = {0.3f, 0.15f, 0.12f};
  sunset.lightDirection = {0, -1, 0};
  HeadlightGlow glow;
  const Color tint = glow.TintFor(&sunset);
  const float lit[3] = {1.3f, 0.6f, 0.37f};  // ambient + the sun straight down
  EXPECT_NEAR(tint.r * lit[0], glow.glow.r, 1e-4f);
  EXPECT_NEAR(tint.g * lit[1], glow.glow.g, 1e-4f);
  EXPECT_NEAR(tint.b * lit[2], glow.glow.b, 1e-4f);
  // A sun below the horizon lights nothing: only the ambient counts, and the
  // compensation is capped so a black scene does not blow up the tint.
  Environment dark;
  dark.lightDirection = {0, 1, 0};
  dark.ambient = {0, 0, 0};
  const Color black = glow.TintFor(&dark);
  EXPECT_LE(black.r, 6.0f);
  EXPECT_GT(black.r, 1.0f);
  EXPECT_FLOAT_EQ(black.a, glow.maxAlpha);
}

}  // namespace
}  // namespace ts::test
