// The game's meshes, made by code (no downloaded models) and registered by name into the
// engine's mesh catalogue (platform/render/procedural/Art.h).
//
// Geometry follows MeshBuilder.h (metres, +y up, +z forward, clockwise front faces, flat
// shading). Where each kind of mesh has its origin:
//  - Rail vehicles (loco_N, coach_N, bogie): origin on the rail top under the middle of the
//    vehicle, nose towards +z. Wheels and bogies are separate objects placed by the engine;
//    the body leaves room for wheels of radius 0.5 under it.
//  - Track pieces (rail_straight_10, ballast_bar, rail_bar, bridge_20, bridge_broken): start
//    at z = 0 and run towards +z, standing on the ground (y = 0) with rail tops at kRailTop.
//    rail_bar is one rail centred on x = 0 (set it at x = +-kGauge / 2); rail_bar and
//    ballast_bar are 1 long, to be stretched along z; sleeper is centred on z = 0.
//  - Lineside things, road vehicles, animals and scenery: origin on the ground under their
//    middle. Signs and lamps face -z, towards a train coming along +z; cars face +z.
//  - Pivoting parts (barrier_arm, crossing_arm) have their pivot at the origin and reach
//    along +x; mount them at the matching pivot constant below.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/procedural/Art.h"

namespace ts::art {

inline constexpr float kGauge = 1.5f;          // between rail centres
inline constexpr float kRailTop = 0.5f;        // rail head above the ground the track stands on
inline constexpr float kSleeperPitch = 0.6f;   // about; straight pieces fit a whole number in
inline constexpr float kBufferHeight = 1.05f;  // buffer centres above the rail top
inline constexpr float kWheelRadius = 0.5f;
inline constexpr float kBogieAxleOffset = 0.9f;  // bogie axles at z = +-this, y = kWheelRadius

inline constexpr Vec3 kBarrierArmPivot{0.0f, 0.95f, -0.27f};  // on barrier_gate
inline constexpr Vec3 kCrossingArmPivot{0.45f, 1.0f, -0.3f};  // on crossing_post
inline constexpr Vec3 kCrossingLightLeft{-0.45f, 2.05f, -0.16f};
inline constexpr Vec3 kCrossingLightRight{0.45f, 2.05f, -0.16f};
inline constexpr Vec3 kSignalLampTop{0.0f, 4.55f, -0.22f};    // red aspect on signal_post
inline constexpr Vec3 kSignalLampBottom{0.0f, 4.0f, -0.22f};  // green aspect

/// Where the driver's eyes are in cab_N, in the locomotive's own space (the
/// cab camera's anchor sits 3.5 below and 10 ahead of it).
Vec3 CabEye(int index);

}  // namespace ts::art
