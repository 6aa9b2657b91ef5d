// The garage's stats card: its figures come from the driving prefabs and agree
// with what the trains really do on the flat test track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "menus/MenuTestSupport.h"
#include "menus/TrainStats.h"
#include "platform/scene/Resources.h"

namespace ts::test {
namespace {

class TrainStatsTest : public MenuTest {};

// What the runner prints for "print PATH", in order.
std::vector<double> Printed(const std::string& out) {
  std::vector<double> v;
  std::istringstream in(out);
  // Lines without " = " are skipped. Adding 3 steps over that separator, so "time.game = 12.5"
  // gives 12.5.
  for (std::string line; std::getline(in, line);)
    if (auto eq = line.find(" = "); eq != std::string::npos) v.push_back(std::atof(line.c_str() + eq + 3));
  return v;
}

TEST_F(TrainStatsTest, FiguresAgreeWithADriveOnTheTestTrack) {
  const std::string track = std::string(TS_SOURCE_DIR) + "/tools/bot/test_track.json";
  // The quick small shunter, a middle one and the heaviest express.
  for (int train : {0, 4, 8}) {
    SCOPED_TRACE("train " + std::to_string(train));
    // The figures are worked out from the loaded template, with no need to place the train in a
    // scene.
    const GameObject* prefab = Resources::Load("Train" + std::to_string(train));
    ASSERT_TRUE(prefab);
    const TrainStats::Figures f = TrainStats::Measure(*prefab);
    ASSERT_TRUE(f.ok);
    std::string out, err;
    // The five prints become v[0] to v[4]: the time at full throttle and at speed 100, the
    // distance when braking starts and at standstill, and the speed after 100 seconds. The track
    // is loaded a second time so that the last run begins from rest, and the train index is set
    // before the first load.
    const std::string s =
        "set GameEnums.i_CurrentTrainSelected " + std::to_string(train) + "\nload " + track +
        "\nframes 2\nslider Throttle 1\nprint time.game\n"
        "until TrainManager.instance.speed >= 100 within 90\nprint time.game\n"
        "press BrakeBtn\nprint TrainManager.instance.dist\n"
        "until TrainManager.instance.speed <= 0 within 90\nprint TrainManager.instance.dist\nrelease BrakeBtn\n"
        "load " +
        track + "\nframes 2\nslider Throttle 1\nseconds 100\nprint TrainManager.instance.speed\n";
    ASSERT_EQ(Script(s, &out, &err), 0) << err << out;
    const std::vector<double> v = Printed(out);
    ASSERT_EQ(v.size(), 5u) << out;
    // The printed speed is cut to a whole number, not rounded: 119.8 would have to match 119.
    EXPECT_EQ(f.topSpeed, static_cast<int>(v[4]));
    // Tolerances grow with the measured value: 20 seconds allow 2 either way, and a stop of 400
    // metres allows 60.
    EXPECT_NEAR(f.zeroTo100, v[1] - v[0], 0.1 * (v[1] - v[0]));
    EXPECT_NEAR(f.stopFrom100, v[3] - v[2], 0.15 * (v[3] - v[2]));
  }
}

TEST_F(TrainStatsTest, CardShowsTheTrainOnShowWithBarsAgainstTheBest) {
  EnterGarage();
  auto* card = World::Get().FindObjectOfType<TrainStats>();
  ASSERT_TRUE(card);
  // The nine trains differ: not one figure for all.
  int fastest = 0, quickest = 0, surest = 0;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(card->Of(i).ok) << i;
    // Strict comparisons keep the lowest index on a tie. For time and stopping distance the
    // smaller figure is the better one.
    if (card->Of(i).topSpeed > card->Of(fastest).topSpeed) fastest = i;
    if (card->Of(i).zeroTo100 < card->Of(quickest).zeroTo100) quickest = i;
    if (card->Of(i).stopFrom100 < card->Of(surest).stopFrom100) surest = i;
  }
  std::set<int> tops;
  std::set<long> stops;
  for (int i = 0; i < 9; ++i) {
    tops.insert(card->Of(i).topSpeed);
    // Rounded to whole metres, so tiny differences between floats do not count as different
    // trains.
    stops.insert(std::lround(card->Of(i).stopFrom100));
  }
  EXPECT_GT(tops.size(), 2u);
  EXPECT_GT(stops.size(), 2u);
  auto bar = [&](const char* row) {
    return At(std::string("/Canvas/TrainStatsCard/") + row + "/Bar")->GetComponent<Image>()->fillAmount;
  };
  char buf[32];
  // Indices may repeat, for example when train 8 is also the fastest; showing a train twice does
  // no harm.
  for (int i : {0, fastest, quickest, surest, 8}) {
    SCOPED_TRACE("train " + std::to_string(i));
    GameEnums::i_CurrentTrainSelected = i;
    // Setting the index alone changes nothing on screen; this call tells the garage, and the frame
    // after it lets the card follow.
    TrainSelectionHandler::Instance()->OnButtonClickForTrainChange();
    Frames(1);
    const TrainStats::Figures& f = card->Of(i);
    EXPECT_EQ(TextAt("/Canvas/TrainStatsCard/TopSpeed/Value"), std::to_string(f.topSpeed));
    std::snprintf(buf, sizeof buf, "%.1f s", f.zeroTo100);
    EXPECT_EQ(TextAt("/Canvas/TrainStatsCard/Acceleration/Value"), buf);
    std::snprintf(buf, sizeof buf, "%.0f m", f.stopFrom100);
    EXPECT_EQ(TextAt("/Canvas/TrainStatsCard/Braking/Value"), buf);
    // More speed is better, so the bar is own over best: 120 against 160 fills 0.75. The two rows
    // below turn the ratio round, so 20 seconds against a best of 10 fill 0.5.
    EXPECT_NEAR(bar("TopSpeed"), static_cast<float>(f.topSpeed) / card->Of(fastest).topSpeed, 1e-4);
    EXPECT_NEAR(bar("Acceleration"), card->Of(quickest).zeroTo100 / f.zeroTo100, 1e-4);
    EXPECT_NEAR(bar("Braking"), card->Of(surest).stopFrom100 / f.stopFrom100, 1e-4);
    // The bar is full for the best train and no other, apart from trains that tie with it, since
    // fastest holds only the first of them.
    EXPECT_EQ(bar("TopSpeed") == 1.0f, i == fastest || f.topSpeed == card->Of(fastest).topSpeed);
  }
}

TEST_F(TrainStatsTest, ABodyWithoutDrivenWheelsHasNoFigures) {
  LoadText(R"({"objects":[
    {"name":"NoVehicle","components":[{"type":"Rigidbody","mass":1000}]},
    {"name":"NoWheels","components":[{"type":"RailVehicle"}],"children":[{"name":"Body","components":[{"type":"Rigidbody","mass":1000}]}]}]})");
  // A body without a RailVehicle, and below it a vehicle without wheels, must both be refused
  // through ok. Check that flag before using the other figures.
  EXPECT_FALSE(TrainStats::Measure(*World::Get().Find("NoVehicle")).ok);
  EXPECT_FALSE(TrainStats::Measure(*World::Get().Find("NoWheels")).ok);
}

}  // namespace
}  // namespace ts::test
