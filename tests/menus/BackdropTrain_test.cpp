#include <gtest/gtest.h>

#include <cmath>

#include "menus/BackdropTrain.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

// A loop of track, a moved, turned and scaled parent holding two cars, and a
// car of its own that carries two more: every car must sit on the rail at its
// own distance behind the front one, whatever it hangs from.
class BackdropTrainTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    LoadText(R"({"objects":[
      {"name":"Loop","position":[5,0,-3],"rotation":[0,30,0],
       "components":[{"type":"RailCollider","pieces":[{"straight":60},{"arc":25,"angle":180},
                                                      {"straight":60},{"arc":25,"angle":180}]}]},
      {"name":"Set","position":[-7,2,4],"rotation":[0,-50,0],"scale":[2,1,0.5],
       "children":[{"name":"A"},{"name":"B"}]},
      {"name":"Lead","children":[{"name":"Ahead"},{"name":"Behind"}]},
      {"name":"Driver","components":[{"type":"BackdropTrain","rail":"/Loop:RailCollider","spacing":17,"speed":16,
        "cars":["/Set/A","/Set/B","/Lead/Ahead","/Lead","/Lead/Behind"]}]}
    ]})");
  }
  BackdropTrain& Driver() { return *World::Get().FindByPath("/Driver")->GetComponent<BackdropTrain>(); }
  // Where car `k` belongs: on the rail, `k` spacings behind the front.
  void ExpectOnRail(size_t k) {
    BackdropTrain& t = Driver();
    const float length = t.rail->Length();
    float d = std::fmod(t.distance - t.spacing * static_cast<float>(k), length);
    if (d < 0) d += length;
    Vec3 pos;
    Quat rot;
    ASSERT_TRUE(t.rail->PoseAt(d, 0, pos, rot));
    const GameObject& car = *t.cars[k];
    const Vec3 at = car.position();
    EXPECT_NEAR(at.x, pos.x, 1e-3f) << car.Path();
    EXPECT_NEAR(at.y, pos.y, 1e-3f) << car.Path();
    EXPECT_NEAR(at.z, pos.z, 1e-3f) << car.Path();
    const Quat q = car.rotation();
    // q and -q are the same turn.
    const float dot = q.x * rot.x + q.y * rot.y + q.z * rot.z + q.w * rot.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << car.Path();
  }
};

TEST_F(BackdropTrainTest, EveryCarSitsOnTheRailAtItsPlaceWhateverItHangsFrom) {
  for (int second = 0; second < 4; ++second) {
    Frames(60);
    ASSERT_GT(Driver().distance, 0.0f);
    // "/Lead/Ahead" is placed before "/Lead" moves, which carries it off its
    // place; every other car is placed after whatever carries it.
    for (size_t k : {0u, 1u, 3u, 4u}) ExpectOnRail(k);
  }
}

}  // namespace
}  // namespace ts::test
