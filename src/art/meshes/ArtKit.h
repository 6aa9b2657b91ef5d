// Shared parts and colours for the game's meshes. Internal to art/meshes/.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "art/meshes/Meshes.h"
#include "platform/math/Math.h"
#include "platform/render/procedural/MeshBuilder.h"

namespace ts::art::kit {

using render::Hidden;
using render::LoftRing;
using render::MeshBuilder;
using render::Side;

constexpr Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}
Color Shade(Color c, float k);  // k < 1 darker, > 1 lighter; stays within 0..1
Color Mix(Color a, Color b, float t);

// Colours shared by many meshes.
inline constexpr Color kBlack = Rgb(30, 30, 33);
inline constexpr Color kGlass = Rgb(38, 50, 66);
inline constexpr Color kSteel = Rgb(92, 95, 102);
inline constexpr Color kSilver = Rgb(190, 192, 198);
inline constexpr Color kLens = Rgb(255, 245, 205);
inline constexpr Color kWhite = Rgb(240, 240, 236);
inline constexpr Color kRed = Rgb(205, 30, 30);
inline constexpr Color kYellow = Rgb(245, 200, 25);
inline constexpr Color kRubber = Rgb(25, 25, 25);

// Body layout shared by rail vehicles (origin on the rail top).
inline constexpr float kHalfWidth = 1.45f;
inline constexpr float kFrameLow = 1.0f;
inline constexpr float kFrameTop = 1.35f;

// Deterministic hashing for jitter and noise: the same numbers on every run and machine.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
/// Hash of a direction, stable for the same float corner (used to jitter blobs).
float HashDir(Vec3 d, uint32_t seed);
/// Smoothstep: 0 at or below 0, 1 at or above 1, easing in and out between.
inline float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Parts.
/// Box between two opposite corners, given in any order; `hidden` faces are left out.
void Cuboid(MeshBuilder& b, Vec3 p, Vec3 q, Color c, Hidden hidden = {});
/// Box of cross-section w x h running from `from` to `to`.
void Beam(MeshBuilder& b, Vec3 from, Vec3 to, float w, float h, Color c);
/// Prism of a (z, y) side outline, counter-clockwise with z to the right, across x0..x1.
void SideExtrude(MeshBuilder& b, std::span<const Vec2> zy, float x0, float x1, Color c);
/// Prism of an (x, z) floor outline, counter-clockwise with x right and z up, from y0 to y1.
void FlatExtrude(MeshBuilder& b, std::span<const Vec2> xz, float y0, float y1, Color c);
/// Thin plate lying along the (z, y) segment p0 -> p1 across x0..x1, lifted `out` off the
/// surface on the side the segment's outward normal points to (outline counter-clockwise).
void SlopePanel(MeshBuilder& b, Vec2 p0, Vec2 p1, float x0, float x1, float out, Color c);
/// Windows in a row on both sides of a body of half width hw.
void SideWindows(MeshBuilder& b, float hw, float z0, float z1, int count, float y0, float y1, Color c);
/// A pane on an end face at zFace, facing dir (+1 forward, -1 back).
void EndPane(MeshBuilder& b, float zFace, float dir, float x0, float x1, float y0, float y1, Color c);
/// Stripe along both sides from z0 to z1.
void SideStripe(MeshBuilder& b, float hw, float z0, float z1, float y0, float y1, Color c);
/// Headlamp: dark rim and bright lens facing dir along z.
void Headlamp(MeshBuilder& b, Vec3 pos, float dir, float radius, Color lens = kLens);
/// Buffer beam ending at zFace and a pair of buffers sticking out along dir.
void BufferBeam(MeshBuilder& b, float zFace, float dir, Color beam);
void Buffers(MeshBuilder& b, float zFace, float dir);
/// Running gear frame under a body.
void Underframe(MeshBuilder& b, float z0, float z1, Color c);
/// Wheel of radius r and width w, axle along x, for road vehicles.
void RoadWheel(MeshBuilder& b, Vec3 center, float r, float w, int segments, Color tyre);

// Catalogue entries (each builds into an empty builder).
void Locomotive(int index, MeshBuilder& b);
/// What a driver sees of locomotive `index` from its cab: all but the cab's own walls, roof and glass.
void LocomotiveAhead(int index, MeshBuilder& b);
/// The cab of locomotive `index` seen from inside (the room, the desk and LocomotiveAhead).
void LocomotiveCab(int index, MeshBuilder& b);
void Coach(int index, MeshBuilder& b);
void Wheel(MeshBuilder& b);
void Bogie(MeshBuilder& b);
void Sleeper(MeshBuilder& b);
void RailBar(MeshBuilder& b);
void BallastBar(MeshBuilder& b);
void RailStraight10(MeshBuilder& b);
void RailStraight10Far(MeshBuilder& b);
void Bridge(MeshBuilder& b, bool broken);
void BufferStop(MeshBuilder& b);
void SignalPost(MeshBuilder& b);
void SignalLamp(MeshBuilder& b, Color lens);
void CrossingArm(MeshBuilder& b);
void CrossingPost(MeshBuilder& b);
void CrossingLight(MeshBuilder& b);
void RoadSection(MeshBuilder& b);
void BarrierGate(MeshBuilder& b);
void BarrierArm(MeshBuilder& b);
void IcePatch(MeshBuilder& b);

void TerrainTile(MeshBuilder& b);
void GrassFlat(MeshBuilder& b);
void Tree(int index, MeshBuilder& b);
void Rock(int index, MeshBuilder& b);
void TerrainTileFar(MeshBuilder& b);
void SnowTile(MeshBuilder& b);
void SnowFlat(MeshBuilder& b);
void SnowTileFar(MeshBuilder& b);
void TreeFar(int index, MeshBuilder& b);
void RockFar(int index, MeshBuilder& b);
void Platform20(MeshBuilder& b);
void StationBuilding(MeshBuilder& b);
void StationSign(MeshBuilder& b);
void StopSign(MeshBuilder& b);
void GoSign(MeshBuilder& b);
/// Round speed-limit board showing `limit` in figures.
void SpeedBoard(int limit, MeshBuilder& b);
/// Board with an arrow pointing the way the branch leaves a junction.
void JunctionBoard(bool left, MeshBuilder& b);

void Car(int index, MeshBuilder& b);
void Cow(MeshBuilder& b);
void Sheep(MeshBuilder& b);
void Deer(MeshBuilder& b);
void Tractor(MeshBuilder& b);

/// See-through pool of head-light on the track bed ahead of a lamp (origin on the ground under it).
void HeadlightPool(MeshBuilder& b);

void ExplosionPuff(MeshBuilder& b);
void SmokePuff(MeshBuilder& b);
void GarageFloor(MeshBuilder& b);
void GarageWalls(MeshBuilder& b);
void Turntable(MeshBuilder& b);

}  // namespace ts::art::kit
