// Puffs, the garage showroom and the fallback cube.
#include "art/meshes/ArtKit.h"

namespace ts::art::kit {

// Seeds are fixed, and each blob has its own pair: 70 and 71 for the core, 72 to 75 for the outer
// shapes and 80 to 83 for their colours. Reusing one would make two blobs share a pattern.
void ExplosionPuff(MeshBuilder& b) {
  const Color fire[] = {Rgb(255, 140, 20), Rgb(255, 200, 40), Rgb(230, 70, 20), Rgb(255, 235, 140)};
  // Makes a face-colour function for one seed. The result copies seed, which ends with this call,
  // but refers to fire, so it must not be kept after ExplosionPuff returns.
  auto colour = [&](uint32_t seed) {
    return [&fire, seed](int f) { return fire[Hash(seed, static_cast<uint32_t>(f)) % 4]; };
  };
  // Spiky core and a few smaller blobs thrown out around it.
  b.AddBlob(
      {0, 0, 0}, {1, 1, 1}, 1, [](Vec3 d) { return 0.7f + 0.55f * HashDir(d, 70); }, colour(71));
  const Vec3 around[] = {{0.9f, 0.4f, 0.2f}, {-0.7f, 0.6f, -0.4f}, {0.1f, -0.5f, 0.8f}, {-0.3f, 0.8f, 0.7f}};
  for (uint32_t k = 0; k < 4; ++k) {
    b.AddBlob(
        around[k], {0.45f, 0.45f, 0.45f}, 0, [k](Vec3 d) { return 0.8f + 0.4f * HashDir(d, 72 + k); }, colour(80 + k));
  }
}

// Radii vary by a factor of 0.12 against 0.55 in the explosion's core, which keeps the smoke round
// instead of spiky.
void SmokePuff(MeshBuilder& b) {
  const Color smoke = Rgb(165, 165, 168);
  const Vec3 at[] = {{0, 0, 0}, {0.55f, 0.25f, 0.1f}, {-0.45f, 0.3f, -0.2f}};
  const float size[] = {0.8f, 0.55f, 0.6f};
  for (uint32_t k = 0; k < 3; ++k) {
    b.AddBlob(
        at[k], {size[k], size[k] * 0.9f, size[k]}, 1, [k](Vec3 d) { return 0.92f + 0.12f * HashDir(d, 90 + k); },
        [&smoke, k](int f) { return Shade(smoke, 0.9f + 0.15f * Hash01(95 + k, static_cast<uint32_t>(f))); });
  }
}

void GarageFloor(MeshBuilder& b) {
  constexpr int kTiles = 8;
  constexpr float kTile = 5;
  const Color light = Rgb(88, 90, 96), dark = Rgb(62, 64, 70);
  // The slab's top lies 0.01 under the tiles, so the two surfaces do not flicker against each
  // other.
  Cuboid(b, {-20, -0.2f, -20}, {20, -0.01f, 20}, Rgb(50, 50, 54));
  for (int i = 0; i < kTiles; ++i) {
    for (int j = 0; j < kTiles; ++j) {
      // Eight tiles of 5 cover -20 to 20 exactly; the last one starts at 15. Change kTiles or
      // kTile and the slab and walls no longer fit.
      float x0 = -20 + kTile * static_cast<float>(i), z0 = -20 + kTile * static_cast<float>(j);
      b.AddQuad({x0, 0, z0}, {x0, 0, z0 + kTile}, {x0 + kTile, 0, z0 + kTile}, {x0 + kTile, 0, z0},
                (i + j) % 2 ? light : dark);
    }
  }
}

void GarageWalls(MeshBuilder& b) {
  // Left, right and back walls; the front (-z) stays open for the camera.
  const Color wall = Rgb(205, 205, 200), pillar = Rgb(150, 152, 158), band = Rgb(240, 120, 20),
              window = Rgb(160, 200, 230);
  const float h = 9;
  Cuboid(b, {-20.4f, 0, -20}, {-20, h, 20}, wall);
  Cuboid(b, {20, 0, -20}, {20.4f, h, 20}, wall);
  Cuboid(b, {-20.4f, 0, 20}, {20.4f, h, 20.4f}, wall);
  for (float s : {-1.0f, 1.0f}) {
    // Band, pillar and window stand 0.05, 0.4 and 0.03 into the room, so where they overlap the
    // deeper one hides the other without a shared plane.
    Cuboid(b, {s > 0 ? 19.95f : -20.0f, 1.0f, -20}, {s > 0 ? 20.0f : -19.95f, 1.3f, 20}, band);
    for (int k = 0; k < 5; ++k) {
      float z = -16 + 8 * static_cast<float>(k);
      Cuboid(b, {s > 0 ? 19.6f : -20.0f, 0, z - 0.3f}, {s > 0 ? 20.0f : -19.6f, h, z + 0.3f}, pillar);
      // Five pillars leave four gaps, hence k < 4. For k = 0 the window spans -15.2 to -8.8,
      // between the pillars at -16 and -8.
      if (k < 4) Cuboid(b, {s > 0 ? 19.97f : -20.0f, 5, z + 0.8f}, {s > 0 ? 20.0f : -19.97f, 7.5f, z + 7.2f}, window);
    }
  }
  Cuboid(b, {-20, 1.0f, 19.95f}, {20, 1.3f, 20}, band);
  // Stands 0.1 out from the back wall and so covers the band, which stands out 0.05.
  Cuboid(b, {-6, 0, 19.9f}, {6, 7, 20}, Rgb(120, 124, 132));
  for (int k = 0; k < 5; ++k) {
    float z = -16 + 8 * static_cast<float>(k);
    // Uses the pillars' z positions, so each beam runs from one pillar to the one opposite.
    Cuboid(b, {-20, h - 0.6f, z - 0.2f}, {20, h, z + 0.2f}, pillar);
  }
}

void Turntable(MeshBuilder& b) {
  const Color deck = Rgb(95, 92, 88), rim = Rgb(60, 62, 66);
  b.AddCylinder({0, 0.1f, 0}, Vec3::Up(), 11.3f, 0.2f, 32, rim);
  // Cylinders are placed by their centre, so a height of 0.35 centred on 0.175 puts the deck top
  // at 0.35, where the yellow lines start.
  b.AddCylinder({0, 0.175f, 0}, Vec3::Up(), 11.0f, 0.35f, 32, deck);
  // Rails straight on the deck, whose top is the sleeper-top level of ordinary track.
  MeshBuilder rail;
  RailBar(rail);
  // The length of 21.6 is twice the 10.8 start offset, so both must change together to keep the
  // rails centred.
  for (float s : {-0.5f, 0.5f}) b.Append(rail, Mat4::TRS({s * kGauge, 0, -10.8f}, Quat::Identity(), {1, 1, 21.6f}));
  for (float s : {-1.0f, 1.0f}) Cuboid(b, {s * 1.9f - 0.12f, 0.35f, -10.0f}, {s * 1.9f + 0.12f, 0.37f, 10.0f}, kYellow);
  b.AddCylinder({0, 0.37f, 0}, Vec3::Up(), 0.6f, 0.04f, 12, rim);
}

}  // namespace ts::art::kit
