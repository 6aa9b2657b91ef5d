// Physics core: broad phase on a long line of scenery, rail riding and sweeps.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <random>
#include <utility>
#include <vector>

#include "platform/physics/core/BroadPhase.h"
#include "platform/physics/core/Collision.h"
#include "platform/physics/core/RailNetwork.h"

namespace {

using ts::Vec3;
using ts::phys::Aabb;
using ts::phys::BroadPhase;

// Scenery every 2 m along a line (signals, posts, trees, trigger volumes),
// and 20 trains of 20 m running along it.
struct Line {
  BroadPhase bp{16.0f};
  std::vector<BroadPhase::ProxyId> trains;
  // Runs parallel to trains: entry k is the current box of proxy trains[k], and Step() must change
  // both together.
  std::vector<Aabb> trainBoxes;
  std::vector<Aabb> statics;

  float length = 0;

  explicit Line(int staticCount) {
    // The fixed seed gives the same scenery on every run, so timings can be compared.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> side(-8, 8), size(0.3f, 2);
    for (int i = 0; i < staticCount; ++i) {
      Vec3 c{side(rng), 0, 2.0f * static_cast<float>(i)};
      Vec3 h{size(rng), size(rng), size(rng)};
      statics.push_back({c - h, c + h});
      // Scenery ids count up from 0 and train ids from 1,000,000, so they stay distinct only below
      // a million pieces of scenery.
      bp.Insert(statics.back(), static_cast<uint32_t>(i), true);
    }
    length = 2.0f * static_cast<float>(staticCount);
    // Trains are spread evenly: 1,000 pieces make a 2,000 m line with a train every 100 m.
    const float spacing = length / 20.0f;
    for (int k = 0; k < 20; ++k) {
      Vec3 c{0, 1, spacing * static_cast<float>(k)};
      trainBoxes.push_back({c - Vec3{1.5f, 2, 10}, c + Vec3{1.5f, 2, 10}});
      trains.push_back(bp.Insert(trainBoxes.back(), 1000000u + static_cast<uint32_t>(k), false));
    }
  }
  void Step() {
    for (size_t k = 0; k < trains.size(); ++k) {
      Aabb& b = trainBoxes[k];
      // 30 m/s at 60 Hz; off the far end, back to the start.
      float dz = b.min.z > length ? 0.5f - length : 0.5f;
      // Both ends move by the one dz worked out above, which keeps the box its size. On a 2,000 m
      // line, a rear end at 2,000.5 gets dz = -1,999.5 and lands at 1.
      b.min.z += dz;
      b.max.z += dz;
      bp.Update(trains[k], b);
    }
  }
};

// The number of trains stays at 20 while the scenery grows, so the pairs per frame stay roughly
// level and any rise in time comes from the size of the line.
void BM_FindPairsAlongLine(benchmark::State& state) {
  Line line(static_cast<int>(state.range(0)));
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  // Lets the pair list and the broad phase grow their buffers before allocations are counted.
  for (int warm = 0; warm < 10; ++warm) {
    line.Step();
    line.bp.FindPairs(pairs);
  }
  size_t found = 0;
  const size_t allocsBefore = ts::bench::AllocationCount();
  for (auto _ : state) {
    line.Step();
    line.bp.FindPairs(pairs);
    found += pairs.size();
    benchmark::DoNotOptimize(pairs.data());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["pairs/frame"] = static_cast<double>(found) / frames;
  state.counters["allocs/frame"] = static_cast<double>(ts::bench::AllocationCount() - allocsBefore) / frames;
}
BENCHMARK(BM_FindPairsAlongLine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What the grid saves: the same frame testing every train against everything.
void BM_BruteForceAlongLine(benchmark::State& state) {
  // Line::Step() still updates the broad phase here, so both benchmarks carry that cost and differ
  // only in how pairs are found.
  Line line(static_cast<int>(state.range(0)));
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (auto _ : state) {
    line.Step();
    pairs.clear();
    for (size_t k = 0; k < line.trainBoxes.size(); ++k) {
      for (size_t i = 0; i < line.statics.size(); ++i)
        if (ts::phys::Overlaps(line.trainBoxes[k], line.statics[i]))
          pairs.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(k));
      // Starting at k + 1 tests each pair of trains once: 190 tests on top of 200,000 against
      // 10,000 pieces of scenery.
      for (size_t j = k + 1; j < line.trainBoxes.size(); ++j)
        if (ts::phys::Overlaps(line.trainBoxes[k], line.trainBoxes[j]))
          pairs.emplace_back(static_cast<uint32_t>(k), static_cast<uint32_t>(j));
    }
    benchmark::DoNotOptimize(pairs.data());
  }
}
BENCHMARK(BM_BruteForceAlongLine)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 20 riders on a loop with a switch, one frame of travel each.
void BM_RailAdvance20(benchmark::State& state) {
  using namespace ts::rail;
  RailNetwork net;
  PathDesc loop;
  loop.name = "loop";
  // Two straights and two half turns close the loop, about 1,742 m in all.
  loop.pieces = {Straight(400), Arc(150, 180), Straight(400), Arc(150, 180)};
  loop.points = {At("switch", 200)};
  PathId main = net.BuildPath(loop);
  PathDesc spur;
  spur.name = "spur";
  // Refers to the loop's point by name, so the loop has to be built first.
  spur.startAt = {"loop", "switch"};
  spur.pieces = {Arc(300, 12), Straight(200)};
  net.BuildPath(spur);
  std::vector<RailCursor> riders;
  // Riders start at 0, 40 and so on up to 760 m, on both straight and curved track and on both
  // sides of the switch at 200 m.
  for (int i = 0; i < 20; ++i) riders.push_back(net.CursorOnPath(main, 40.0f * static_cast<float>(i)));
  const size_t allocsBefore = ts::bench::AllocationCount();
  for (auto _ : state) {
    for (RailCursor& r : riders) benchmark::DoNotOptimize(net.Advance(r, 0.5f));
  }
  // Counts each rider as an item, so the reported rate is single advances and not frames.
  state.SetItemsProcessed(state.iterations() * 20);
  state.counters["allocs/frame"] =
      static_cast<double>(ts::bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RailAdvance20);

// The boxes are yawed by different angles, so a corner meets the wall before a face does, after
// roughly 40 of the 100 units allowed. The sweep therefore ends in a hit each time.
void BM_SweepTrainIntoWall(benchmark::State& state) {
  using ts::phys::Shape;
  Shape train = Shape::Box({0, 2, 0}, {1.5f, 2, 10}, ts::Quat::Euler(0, 3, 0));
  Shape wall = Shape::Box({0.4f, 2, 50}, {5, 5, 0.05f}, ts::Quat::Euler(0, -8, 0));
  for (auto _ : state) benchmark::DoNotOptimize(ts::phys::SweepDistance(train, {0, 0, 1}, 100, wall));
}
BENCHMARK(BM_SweepTrainIntoWall);

}  // namespace

BENCHMARK_MAIN();
