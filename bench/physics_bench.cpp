// One physics step of a driven train (locomotive, 4 wheels, 4 coaches) on a
// 5 km route lined with 2,000 trigger volumes and 500 solid colliders, and
// heap allocations per steady-state step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "AllocCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneFile.h"

namespace ts {
namespace {

constexpr float kStep = 0.02f;

// Ten bends of straight + arc, about 5 km in all, with `extraScenery` more
// colliders scattered beside the line (posts, fences, platforms).
std::string RouteScene(int extraScenery = 0) {
  std::ostringstream o;
  o << R"({"objects": [{"name": "MainLine", "components": [{"type": "RailCollider", "pieces": [)";
  for (int i = 0; i < 10; ++i)
    o << (i ? "," : "") << R"({"straight": 400}, {"arc": 500, "angle": )" << (i % 2 ? -11.46 : 11.46) << "}";
  o << "]}]}";
  // A volume every 2.5 m across the line (signals, zones, prompts), scenery every 10 m beside it.
  for (int i = 0; i < 2000; ++i)
    o << R"(, {"name": "Zone)" << i << R"(", "along": {"rail": "MainLine", "at": )" << 5 + 2.49 * i
      << R"(}, "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 2, 0], "size": [6, 4, 1]}]})";
  for (int i = 0; i < 500; ++i)
    o << R"(, {"name": "Post)" << i << R"(", "along": {"rail": "MainLine", "at": )" << 5 + 10.0 * i << R"(, "side": )"
      << (i % 2 ? 6 : -6)
      << R"(}, "components": [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.5, 3, 0.5]}]})";
  for (int i = 0; i < extraScenery; ++i)
    o << R"(, {"name": "Prop)" << i << R"(", "along": {"rail": "MainLine", "at": )" << 5 + 0.49 * i << R"(, "side": )"
      << (i % 2 ? 1 : -1) * (8 + i % 7) << R"(}, "components": [{"type": ")"
      << (i % 3 ? "BoxCollider" : "SphereCollider") << R"(", "isTrigger": )" << (i % 4 == 0 ? "true" : "false")
      << "}]}";
  o << R"(, {"name": "Train", "along": {"rail": "MainLine", "at": 200}, "components": [{"type": "RailVehicle"}],
      "children": [{"name": "Loco", "position": [0, 1.5, 0], "components": [{"type": "Rigidbody", "mass": 8000},
          {"type": "BoxCollider", "size": [3, 3, 14]}, {"type": "BoxCollider", "isTrigger": true, "size": [3.2, 3.2, 14.2]}],
        "children": [)";
  for (int w = 0; w < 4; ++w)
    o << (w ? "," : "") << R"({"name": "Wheel)" << w << R"(", "position": [0, -1, )" << 5 - 3.3 * w
      << R"(], "components": [{"type": "Rigidbody", "mass": 200, "maxAngularVelocity": 40}, {"type": "SphereCollider", "radius": 0.5}]})";
  o << "]}";
  for (int c = 0; c < 4; ++c)
    o << R"(, {"name": "Coach)" << c << R"(", "position": [0, 1.5, )" << -16 - 16 * c
      << R"(], "components": [{"type": "Rigidbody", "mass": 4000}, {"type": "BoxCollider", "size": [3, 3, 14]}]})";
  o << "]}]}";
  return o.str();
}

struct Route {
  RailVehicle* train = nullptr;
  Rigidbody* wheels[4] = {};
  float push = 20000;

  explicit Route(int extraScenery = 0) {
    World::Get().Reset();
    SceneFile::Install();
    RegisterPhysicsSceneKeys();
    // Through a file like a real scene.
    std::string err;
    std::string path = "/tmp/ts_physics_bench_" + std::to_string(::getpid()) + ".json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::string text = RouteScene(extraScenery);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    if (!World::Get().LoadSceneNow(path, &err)) throw std::runtime_error(err);
    std::remove(path.c_str());
    train = World::Get().FindByPath("/Train")->GetComponent<RailVehicle>();
    for (int w = 0; w < 4; ++w)
      wheels[w] = World::Get().FindByPath("/Train/Loco/Wheel" + std::to_string(w))->GetComponent<Rigidbody>();
    for (int i = 0; i < 300; ++i) Step();  // up to speed, buffers grown
  }
  void Step() {
    // Shuttle between the ends of the line at full speed.
    if (train->atLineEnd) push = -push;
    for (Rigidbody* w : wheels) w->AddRelativeTorque({push, 0, 0});
    PhysicsWorld::Get().PhysicsStep(kStep);
  }
};

void BM_TrainStepOnLinedRoute(benchmark::State& state) {
  Route route;
  size_t steps = 0, contacts = 0;
  const size_t before = bench::AllocationCount();
  for (auto _ : state) {
    route.Step();
    ++steps;
    contacts += PhysicsWorld::Get().ContactCount();
  }
  const double n = static_cast<double>(steps);
  state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["contacts/step"] = static_cast<double>(contacts) / n;
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::Get().ColliderCount());
  state.counters["speed"] = route.train->speed;
  World::Get().Reset();
}
BENCHMARK(BM_TrainStepOnLinedRoute)->Unit(benchmark::kMicrosecond);

// The same route standing still: the cost of keeping the scenery up to date.
void BM_IdleStepOnLinedRoute(benchmark::State& state) {
  Route route;
  route.train->speed = 0;
  const size_t before = bench::AllocationCount();
  size_t steps = 0;
  for (auto _ : state) {
    PhysicsWorld::Get().PhysicsStep(kStep);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
  World::Get().Reset();
}
BENCHMARK(BM_IdleStepOnLinedRoute)->Unit(benchmark::kMicrosecond);

// A standing train among 10,000 static colliders: nothing moves, so a step
// should cost next to nothing however much scenery there is.
void BM_IdleStepAmongStaticColliders(benchmark::State& state) {
  Route route(10000 - 2500);  // the route's own 2,500 volumes and posts make up the rest
  route.train->speed = 0;
  for (int i = 0; i < 10; ++i) PhysicsWorld::Get().PhysicsStep(kStep);  // the train settles
  const size_t before = bench::AllocationCount();
  size_t steps = 0;
  for (auto _ : state) {
    PhysicsWorld::Get().PhysicsStep(kStep);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::Get().ColliderCount());
  World::Get().Reset();
}
BENCHMARK(BM_IdleStepAmongStaticColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
