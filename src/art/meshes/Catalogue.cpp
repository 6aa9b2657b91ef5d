// Registers every mesh of the game into the engine's catalogue, before main runs.
#include <functional>
#include <string_view>
#include <utility>

#include "art/meshes/ArtKit.h"

namespace ts::art {

namespace {

using kit::MeshBuilder;

// Passes Register a name and a closure for each mesh; no builder runs in this function itself. The
// Dressing at the end refers to meshes by the same strings, so a mesh renamed above must be
// renamed there too.
void RegisterMeshes() {
  auto add = [](std::string name, std::function<void(MeshBuilder&)> fn) { Register(std::move(name), std::move(fn)); };
  // Numbers go from 0 to count - 1 between prefix and suffix: "tree_", 4 and "_far" give
  // tree_0_far to tree_3_far. Each closure copies fn and i, since both are gone if it is run after
  // this call returns.
  auto numbered = [&](std::string_view prefix, int count, void (*fn)(int, MeshBuilder&), std::string_view suffix = "") {
    for (int i = 0; i < count; ++i)
      add(std::string(prefix) + std::to_string(i) + std::string(suffix), [fn, i](MeshBuilder& b) { fn(i, b); });
  };
  // The driving cameras can end up inside the train (the cab view rides in it): its
  // bodies keep every face.
  for (int i = 0; i < 9; ++i) {
    // The bound of 9 equals the size of Liveries(), which Coach indexes without a check, so a
    // tenth train needs a livery row first.
    Register("loco_" + std::to_string(i), [i](MeshBuilder& b) { kit::Locomotive(i, b); }, SeenFrom::kInside);
    Register("cab_" + std::to_string(i), [i](MeshBuilder& b) { kit::LocomotiveCab(i, b); }, SeenFrom::kInside);
    Register("coach_" + std::to_string(i), [i](MeshBuilder& b) { kit::Coach(i, b); }, SeenFrom::kInside);
  }
  add("wheel", kit::Wheel);
  add("bogie", kit::Bogie);
  add("rail_straight_10", kit::RailStraight10);
  add("sleeper", kit::Sleeper);
  add("rail_bar", kit::RailBar);
  add("ballast_bar", kit::BallastBar);
  add("terrain_tile", kit::TerrainTile);
  add("grass_flat_100", kit::GrassFlat);
  add("snow_tile", kit::SnowTile);
  add("snow_flat_100", kit::SnowFlat);
  numbered("tree_", 4, kit::Tree);
  numbered("rock_", 3, kit::Rock);
  // Far versions of the scenery laid in bulk (see FarVersion).
  add("rail_straight_10_far", kit::RailStraight10Far);
  add("terrain_tile_far", kit::TerrainTileFar);
  add("snow_tile_far", kit::SnowTileFar);
  // Same counts as the near versions, so each one has a partner: tree_2 and tree_2_far.
  numbered("tree_", 4, kit::TreeFar, "_far");
  numbered("rock_", 3, kit::RockFar, "_far");
  add("platform_20", kit::Platform20);
  add("station_building", kit::StationBuilding);
  add("station_sign", kit::StationSign);
  add("stop_sign", kit::StopSign);
  add("go_sign", kit::GoSign);
  add("speed_board_150", [](MeshBuilder& b) { kit::SpeedBoard(150, b); });
  add("junction_board_left", [](MeshBuilder& b) { kit::JunctionBoard(true, b); });
  add("junction_board_right", [](MeshBuilder& b) { kit::JunctionBoard(false, b); });
  add("buffer_stop", kit::BufferStop);
  add("barrier_gate", kit::BarrierGate);
  add("barrier_arm", kit::BarrierArm);
  add("signal_post", kit::SignalPost);
  add("lamp_red", [](MeshBuilder& b) { kit::SignalLamp(b, kit::Rgb(255, 35, 25)); });
  add("lamp_green", [](MeshBuilder& b) { kit::SignalLamp(b, kit::Rgb(40, 255, 90)); });
  add("lamp_off", [](MeshBuilder& b) { kit::SignalLamp(b, kit::Rgb(45, 45, 48)); });
  add("crossing_arm", kit::CrossingArm);
  add("crossing_post", kit::CrossingPost);
  add("crossing_light", kit::CrossingLight);
  add("road_section", kit::RoadSection);
  numbered("car_", 4, kit::Car);
  add("cow", kit::Cow);
  add("sheep", kit::Sheep);
  add("deer", kit::Deer);
  add("tractor", kit::Tractor);
  add("ice_patch", kit::IcePatch);
  add("bridge_20", [](MeshBuilder& b) { kit::Bridge(b, false); });
  add("bridge_broken", [](MeshBuilder& b) { kit::Bridge(b, true); });
  add("headlight_pool", kit::HeadlightPool);
  add("explosion_puff", kit::ExplosionPuff);
  add("smoke_puff", kit::SmokePuff);
  add("garage_floor", kit::GarageFloor);
  add("garage_walls", kit::GarageWalls);
  add("turntable", kit::Turntable);

  Dressing d;
  d.trackPiece = "rail_straight_10";
  // These counts repeat the 4 trees and 3 rocks registered above. With a fifth tree added only
  // there, tree_4 would exist but never be listed here.
  for (int i = 0; i < 4; ++i) d.tall.push_back("tree_" + std::to_string(i));
  for (int i = 0; i < 3; ++i) d.low.push_back("rock_" + std::to_string(i));
  d.groundNear = "grass_flat_100";
  d.groundFar = "terrain_tile";
  SetDressing(std::move(d));
}

// The comma expression runs RegisterMeshes during static initialisation and then yields true; the
// variable exists only for that side effect. The order against initialisers in other source files
// is unspecified, so registering must not rely on their globals being ready.
[[maybe_unused]] const bool kRegistered = (RegisterMeshes(), true);

}  // namespace

}  // namespace ts::art
