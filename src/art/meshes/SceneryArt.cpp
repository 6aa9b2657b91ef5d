// Ground, plants, rocks and the station.
#include <cmath>

#include "art/meshes/ArtKit.h"

namespace ts::art::kit {

namespace {

// Builds the static scenery: ground tiles in grass and snow colours, trees, rocks, a platform, a
// station building and signs, each added as coloured primitives to the MeshBuilder passed in.
// Variation is hashed from fixed seeds rather than drawn from a running generator. Near and far
// ground tiles sample the same TerrainHeight, which wraps at the tile edge, and that shared
// function is what makes their corners agree. Far trees and rocks repeat the near dimensions and
// seeds at lower detail, so a changed near shape usually needs its far counterpart changed too.
constexpr Color kGrassDark = Rgb(62, 120, 48);
constexpr Color kGrassLight = Rgb(118, 170, 70);
// Snow lies bluish in the hollows and bright on the rises.
constexpr Color kSnowDark = Rgb(196, 208, 224);
constexpr Color kSnowLight = Rgb(246, 248, 252);
constexpr Color kBark = Rgb(105, 72, 45);
constexpr Color kConcrete = Rgb(150, 148, 140);
constexpr Color kPaving = Rgb(178, 175, 166);
constexpr Color kSignBlue = Rgb(25, 55, 140);
constexpr Color kPostGrey = Rgb(110, 112, 118);

// Value noise on a lattice that wraps every `period` cells, so tiles meet seamlessly.
float PeriodicNoise(float u, float v, int period, uint32_t seed) {
  // Floor, unlike a plain cast, keeps the fraction in 0..1 below zero: u = -0.25 gives cell -1 and
  // fraction 0.75, where truncation would give cell 0 and fraction -0.25.
  int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
  float fu = Smooth(u - static_cast<float>(iu)), fv = Smooth(v - static_cast<float>(iv));
  auto at = [&](int x, int y) {
    // A C++ remainder keeps the sign of its left operand, so the period is added and the remainder
    // taken again: with period 4, x = -1 becomes 3 and x = 4 becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return Hash01(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  };
  float a = at(iu, iv), b = at(iu + 1, iv), c = at(iu, iv + 1), d = at(iu + 1, iv + 1);
  // Bilinear blend: the row at iv, plus fv times the difference to the row at iv + 1. With fu and
  // fv both 0 the result is exactly a.
  return (a + (b - a) * fu) + ((c + (d - c) * fu) - (a + (b - a) * fu)) * fv;
}

// Height of the rolling ground at (u, v) across a tile, 0..1 each way; it wraps.
float TerrainHeight(float u, float v) {
  // Each frequency must equal its period. With u * 4 and period 4, u = 1 lands on lattice point 4,
  // which wraps to 0 and repeats the height at u = 0; changing one number alone would open a step
  // between neighbouring tiles. The weights add up to 4.4, the figure the tile shading divides by.
  return 3.2f * PeriodicNoise(u * 4, v * 4, 4, 7) + 1.2f * PeriodicNoise(u * 8, v * 8, 8, 8);
}

// A lumpy boulder; `detail` 0 is the far version, grown so it reaches as far.
void RockShape(int index, int detail, float grow, MeshBuilder& b) {
  // The index selects a row directly, so it must be 0, 1 or 2. Growing a rock scales these radii
  // but leaves its centre height at 0.8 of the ungrown vertical radius.
  const Vec3 radii[] = {{1.0f, 0.75f, 0.9f}, {1.6f, 0.45f, 1.1f}, {0.7f, 1.4f, 0.65f}};
  const Color tone[] = {Rgb(128, 126, 120), Rgb(150, 142, 128), Rgb(105, 108, 112)};
  const size_t i = static_cast<size_t>(index);
  // The seed depends on the index and not on the detail, so near and far rocks take their lumps
  // from the same function of direction.
  const uint32_t seed = 50 + static_cast<uint32_t>(index);
  // Sunk a little so it sits in the ground rather than on it.
  b.AddBlob(
      {0, radii[i].y * 0.8f, 0}, radii[i] * grow, detail, [seed](Vec3 d) { return 0.75f + 0.35f * HashDir(d, seed); },
      [&](int f) { return Shade(tone[i], 0.85f + 0.25f * Hash01(seed, static_cast<uint32_t>(f))); },
      Quat::AngleAxis(37.0f * static_cast<float>(index), Vec3::Up()));
}

// The pine's three tiers of needles, with `segments` round each.
void PineTiers(int segments, MeshBuilder& b) {
  const Color needles = Rgb(35, 95, 50);
  // The tiers must overlap or the trunk line would show gaps: the first two bases are 1.8 apart
  // while the lower tier is 2.8 tall.
  const float base[] = {1.2f, 3.0f, 4.6f}, radius[] = {2.0f, 1.6f, 1.1f}, height[] = {2.8f, 2.4f, 2.2f};
  for (int k = 0; k < 3; ++k) {
    b.AddCone({0, base[k], 0}, Vec3::Up(), radius[k], height[k], segments,
              Shade(needles, 1.0f + 0.12f * static_cast<float>(k)));
  }
}

}  // namespace

void TerrainTile(MeshBuilder& b, Color dark, Color light) {
  // The far tile's corners fall at eighths of the tile, so this must stay a multiple of 8 for them
  // to lie on the near lattice. An even count also carries the alternating diagonals on across a
  // tile border.
  constexpr int kCells = 16;
  constexpr float kSize = 100, kCell = kSize / kCells;
  auto height = [](int i, int j) {
    return TerrainHeight(static_cast<float>(i) / kCells, static_cast<float>(j) / kCells);
  };
  auto point = [&](int i, int j) {
    // The tile is centred on its origin: i = 0 gives x = -50 and i = 16 gives x = 50, in cells of
    // 6.25.
    return Vec3{-kSize * 0.5f + kCell * static_cast<float>(i), height(i, j),
                -kSize * 0.5f + kCell * static_cast<float>(j)};
  };
  auto shade = [&](Vec3 a, Vec3 c, Vec3 d, int i, int j, int half) {
    // Dividing the mean corner height by the sum of TerrainHeight's weights brings it back to the
    // range of the noise, so a mean of 2.2 lies halfway from dark to light.
    float h = (a.y + c.y + d.y) / 3.0f;
    // The key i * 64 + j stays unique per cell while j is below 64, and half gives the two
    // triangles of a cell separate tints.
    float jitter = 0.9f + 0.2f * Hash01(9, static_cast<uint32_t>(i * 64 + j), static_cast<uint32_t>(half));
    return Shade(Mix(dark, light, h / 4.4f), jitter);
  };
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      Vec3 p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1), p11 = point(i + 1, j + 1);
      // Alternate the diagonal so the facets do not all lean one way.
      if ((i + j) % 2 == 0) {
        // Corner order matters: the triangles of both splits wind the same way round, so the whole
        // surface faces up.
        b.AddTriangle(p00, p01, p11, shade(p00, p01, p11, i, j, 0));
        b.AddTriangle(p00, p11, p10, shade(p00, p11, p10, i, j, 1));
      } else {
        b.AddTriangle(p00, p01, p10, shade(p00, p01, p10, i, j, 0));
        b.AddTriangle(p10, p01, p11, shade(p10, p01, p11, i, j, 1));
      }
    }
  }
}

void GroundFlat(MeshBuilder& b, Color dark, Color light) {
  constexpr int kCells = 5;
  constexpr float kCell = 20;
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      // The last cell starts at 30 and ends at 50, which gives the same footprint as TerrainTile.
      float x0 = -50 + kCell * static_cast<float>(i), z0 = -50 + kCell * static_cast<float>(j);
      Color c =
          Shade(Mix(dark, light, 0.45f), 0.92f + 0.16f * Hash01(5, static_cast<uint32_t>(i), static_cast<uint32_t>(j)));
      b.AddQuad({x0, 0, z0}, {x0, 0, z0 + kCell}, {x0 + kCell, 0, z0 + kCell}, {x0 + kCell, 0, z0}, c);
    }
  }
}

void Tree(int index, MeshBuilder& b) {
  // Any index other than 0, 1 or 2 builds the bush. TreeFar has to keep the same numbering, or a
  // tree would change kind with distance.
  switch (index) {
    case 0: {  // pine
      // AddCylinder takes the centre of the cylinder, so a centre of 0.9 and a length of 1.8 put
      // the foot at ground level.
      b.AddCylinder({0, 0.9f, 0}, Vec3::Up(), 0.2f, 1.8f, 6, kBark);
      PineTiers(8, b);
      break;
    }
    case 1: {  // round deciduous
      const Color leaves = Rgb(70, 140, 45);
      // The trunk ends at 2.4, inside the crown, whose unlumped bottom lies at 3.9 - 1.9 = 2.0.
      b.AddCylinder({0, 1.2f, 0}, Vec3::Up(), 0.25f, 2.4f, 6, kBark);
      b.AddBlob(
          {0, 3.9f, 0}, {2.2f, 1.9f, 2.2f}, 1, [](Vec3 d) { return 0.9f + 0.2f * HashDir(d, 1); },
          [&](int f) { return Shade(leaves, 0.85f + 0.3f * Hash01(2, static_cast<uint32_t>(f))); });
      b.AddSphere({1.2f, 3.2f, 0.6f}, 1.1f, 0, Shade(leaves, 0.9f));
      break;
    }
    case 2: {  // birch: slim white trunk with dark marks, light airy crown
      const Color bark = Rgb(232, 230, 222), leaves = Rgb(150, 195, 80);
      b.AddCylinder({0, 2.5f, 0}, Vec3::Up(), 0.14f, 5.0f, 6, bark);
      for (int k = 0; k < 5; ++k) {
        float y = 0.6f + 0.9f * static_cast<float>(k);
        // A mark has to be longer than the trunk is thick, 0.3 against a diameter of 0.28, or its
        // ends would be buried in the bark.
        b.AddBox({0, y, 0}, {0.3f, 0.07f, 0.08f}, kBlack, Quat::AngleAxis(70.0f * static_cast<float>(k), Vec3::Up()));
      }
      const Vec3 blobs[] = {{0, 5.6f, 0}, {0.7f, 4.6f, 0.3f}, {-0.6f, 4.9f, -0.4f}};
      const float size[] = {1.3f, 0.9f, 0.9f};
      for (int k = 0; k < 3; ++k) {
        b.AddEllipsoid(blobs[k], {size[k], size[k] * 1.3f, size[k]}, k == 0 ? 1 : 0,
                       Shade(leaves, 0.9f + 0.08f * static_cast<float>(k)));
      }
      break;
    }
    default: {  // bush
      const Color leaves = Rgb(60, 125, 50);
      const Vec3 blobs[] = {{0, 0.55f, 0}, {0.6f, 0.45f, 0.2f}, {-0.5f, 0.4f, -0.3f}};
      const float size[] = {0.75f, 0.55f, 0.5f};
      for (int k = 0; k < 3; ++k) {
        // The lump seed includes k, so the three blobs differ in outline. The facet tint does not,
        // so equal facet numbers share a tint.
        b.AddBlob(
            blobs[k], {size[k], size[k] * 0.85f, size[k]}, 1,
            [k](Vec3 d) { return 0.9f + 0.15f * HashDir(d, 20 + static_cast<uint32_t>(k)); },
            [&](int f) { return Shade(leaves, 0.85f + 0.3f * Hash01(21, static_cast<uint32_t>(f))); });
      }
      break;
    }
  }
}

void Rock(int index, MeshBuilder& b) { RockShape(index, 1, 1.0f, b); }

// Far versions: the same shapes and colours with the fewest facets that keep the
// silhouette, for scenery more than a couple of hundred metres off.

void TerrainTileFar(MeshBuilder& b, Color dark, Color light) {
  constexpr int kCells = 8, kStep = 2;  // every other lattice point of the near tile
  constexpr float kSize = 100, kCell = kSize / kCells, kSkirt = 3;
  auto height = [](int i, int j) {
    // The divisor is the near tile's cell count: i = 1 samples 2/16, exactly the near tile's point
    // 2.
    return TerrainHeight(static_cast<float>(i * kStep) / 16, static_cast<float>(j * kStep) / 16);
  };
  auto point = [&](int i, int j) {
    return Vec3{-kSize * 0.5f + kCell * static_cast<float>(i), height(i, j),
                -kSize * 0.5f + kCell * static_cast<float>(j)};
  };
  auto shade = [&](Vec3 a, Vec3 c, Vec3 d) { return Mix(dark, light, (a.y + c.y + d.y) / 3.0f / 4.4f); };
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      Vec3 p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1), p11 = point(i + 1, j + 1);
      b.AddTriangle(p00, p01, p11, shade(p00, p01, p11));
      b.AddTriangle(p00, p11, p10, shade(p00, p11, p10));
    }
  }
  // Skirts hanging from the edges hide the slits where a coarse tile meets a fine one.
  auto skirt = [&](Vec3 a, Vec3 c) { b.AddQuad(a, {a.x, a.y - kSkirt, a.z}, {c.x, c.y - kSkirt, c.z}, c, dark); };
  // The end points are swapped between opposite edges so that the skirt quads face outwards on all
  // four sides.
  for (int k = 0; k < kCells; ++k) {
    skirt(point(k + 1, 0), point(k, 0));
    skirt(point(k, kCells), point(k + 1, kCells));
    skirt(point(0, k), point(0, k + 1));
    skirt(point(kCells, k + 1), point(kCells, k));
  }
}

void TreeFar(int index, MeshBuilder& b) {
  switch (index) {
    case 0: {
      b.AddCylinder({0, 0.9f, 0}, Vec3::Up(), 0.2f, 1.8f, 4, kBark);
      PineTiers(5, b);
      break;
    }
    case 1: {
      const Color leaves = Rgb(70, 140, 45);
      b.AddCylinder({0, 1.2f, 0}, Vec3::Up(), 0.25f, 2.4f, 4, kBark);
      b.AddBlob(
          {0, 3.9f, 0}, {2.2f, 1.9f, 2.2f}, 0, [](Vec3 d) { return 0.9f + 0.2f * HashDir(d, 1); },
          [&](int f) { return Shade(leaves, 0.85f + 0.3f * Hash01(2, static_cast<uint32_t>(f))); });
      b.AddSphere({1.2f, 3.2f, 0.6f}, 1.1f, 0, Shade(leaves, 0.9f));
      break;
    }
    case 2: {
      const Color bark = Rgb(232, 230, 222), leaves = Rgb(150, 195, 80);
      b.AddCylinder({0, 2.5f, 0}, Vec3::Up(), 0.14f, 5.0f, 4, bark);
      // Two ellipsoids stand in for the near birch's three, and the bark marks are dropped. The
      // height radius of 1.7 rounds the near crown's 1.3 * 1.3 = 1.69.
      b.AddEllipsoid({0, 5.6f, 0}, {1.3f, 1.7f, 1.3f}, 0, leaves);
      b.AddEllipsoid({0.1f, 4.7f, 0}, {1.2f, 1.2f, 1.0f}, 0, Shade(leaves, 0.95f));
      break;
    }
    default: {
      const Color leaves = Rgb(60, 125, 50);
      // One blob covers the near bush's three: it spans x from -1.05 to 1.15, against -1.0 to 1.15
      // for the near radii.
      b.AddBlob(
          {0.05f, 0.5f, -0.05f}, {1.1f, 0.6f, 0.9f}, 0, [](Vec3 d) { return 0.9f + 0.15f * HashDir(d, 20); },
          [&](int f) { return Shade(leaves, 0.85f + 0.3f * Hash01(21, static_cast<uint32_t>(f))); });
      break;
    }
  }
}

// A 20-face blob reaches less far along the axes than the finer one: grown to match.
void RockFar(int index, MeshBuilder& b) { RockShape(index, 0, 1.12f, b); }

void Platform20(MeshBuilder& b) {
  const float top = 1.15f;
  Cuboid(b, {-1.6f, 0, -10}, {1.6f, top - 0.1f, 10}, kConcrete);
  // The paving overhangs the concrete by 0.15 on each side.
  Cuboid(b, {-1.75f, top - 0.1f, -10}, {1.75f, top, 10}, kPaving);
  // Warning lines along both edges, so either side can face a track.
  for (float s : {-1.0f, 1.0f}) {
    // The lines stand 0.01 above the paving, since faces in the same plane would flicker.
    Cuboid(b, {s * 1.45f - 0.1f, top, -10}, {s * 1.45f + 0.1f, top + 0.01f, 10}, kYellow);
  }
  for (float z : {-6.0f, 0.0f, 6.0f}) {
    Cuboid(b, {-0.06f, top, z - 0.06f}, {0.06f, top + 3.0f, z + 0.06f}, Rgb(40, 70, 50));
    Cuboid(b, {-0.25f, top + 3.0f, z - 0.15f}, {0.25f, top + 3.15f, z + 0.15f}, Rgb(40, 70, 50));
    Cuboid(b, {-0.2f, top + 2.92f, z - 0.1f}, {0.2f, top + 3.0f, z + 0.1f}, kLens);
  }
  for (float z : {-3.0f, 3.0f}) {
    Cuboid(b, {-0.25f, top + 0.45f, z - 0.8f}, {0.25f, top + 0.52f, z + 0.8f}, kBark);
    // The backrest stands on the +x side of the seat, so the benches face -x.
    Cuboid(b, {0.18f, top + 0.52f, z - 0.8f}, {0.25f, top + 0.95f, z + 0.8f}, kBark);
    for (float dz : {-0.65f, 0.65f})
      Cuboid(b, {-0.2f, top, z + dz - 0.05f}, {0.2f, top + 0.45f, z + dz + 0.05f}, kBlack);
  }
}

void StationBuilding(MeshBuilder& b) {
  const Color brick = Rgb(175, 85, 58), trim = Rgb(235, 225, 200), slate = Rgb(70, 76, 92), door = Rgb(90, 55, 35);
  Cuboid(b, {-6.2f, 0, -2.7f}, {6.2f, 0.4f, 2.7f}, kConcrete);
  Cuboid(b, {-6, 0.4f, -2.5f}, {6, 4.5f, 2.5f}, brick);
  Cuboid(b, {-6.05f, 4.2f, -2.55f}, {6.05f, 4.5f, 2.55f}, trim);
  const Vec2 roof[] = {{-3.1f, 4.45f}, {3.1f, 4.45f}, {0, 6.6f}};
  // The profile pairs are (z, height), swept along x. The eaves at 4.45 dip below the wall top at
  // 4.5, which leaves no slit.
  SideExtrude(b, roof, -6.4f, 6.4f, slate);
  // The chimney starts at 5.0, under the roof slope, which is still about 5.8 high at z = 1.2.
  Cuboid(b, {3.2f, 5.0f, 0.5f}, {3.9f, 7.0f, 1.2f}, brick);
  Cuboid(b, {3.1f, 6.9f, 0.4f}, {4.0f, 7.1f, 1.3f}, trim);
  for (float s : {-1.0f, 1.0f}) {
    float z = s * 2.5f;
    // Door in the middle, two windows either side.
    Cuboid(b, {-0.7f, 0.4f, z}, {0.7f, 2.9f, z + s * 0.05f}, door);
    for (float x : {-4.3f, -2.2f, 2.2f, 4.3f}) {
      Cuboid(b, {x - 0.5f, 1.65f, z}, {x + 0.5f, 3.15f, z + s * 0.07f}, kGlass);
    }
  }
  // Canopy over the platform side (-z) on two posts, with the name board above the door.
  Cuboid(b, {-5.0f, 3.3f, -5.0f}, {5.0f, 3.45f, -2.5f}, slate);
  for (float x : {-4.6f, 4.6f}) Cuboid(b, {x - 0.1f, 0.4f, -4.8f}, {x + 0.1f, 3.3f, -4.6f}, trim);
  Cuboid(b, {-1.6f, 3.55f, -2.62f}, {1.6f, 4.1f, -2.5f}, kSignBlue);
  Cuboid(b, {-1.45f, 3.65f, -2.66f}, {1.45f, 4.0f, -2.62f}, kWhite);
}

void StationSign(MeshBuilder& b) {
  for (float x : {-1.3f, 1.3f}) b.AddCylinder({x, 1.3f, 0}, Vec3::Up(), 0.06f, 2.6f, 6, kPostGrey);
  // Each layer is deeper than the one before, at 0.04, 0.06 and 0.07 either way, so the design
  // shows on both faces.
  Cuboid(b, {-1.7f, 1.72f, -0.04f}, {1.7f, 2.68f, 0.04f}, kSignBlue);
  Cuboid(b, {-1.58f, 1.82f, -0.06f}, {1.58f, 2.58f, 0.06f}, kWhite);
  Cuboid(b, {-1.58f, 2.12f, -0.07f}, {1.58f, 2.28f, 0.07f}, kSignBlue);
}

void StopSign(MeshBuilder& b) {
  b.AddCylinder({0, 1.2f, 0.05f}, Vec3::Up(), 0.05f, 2.4f, 6, kPostGrey);
  b.AddCylinder({0, 2.4f, 0.01f}, Vec3::Forward(), 0.5f, 0.03f, 8, kWhite);
  // The red disc reaches z = -0.02 and the white one only -0.005, so red covers the front except
  // for a white rim 0.05 wide.
  b.AddCylinder({0, 2.4f, 0}, Vec3::Forward(), 0.45f, 0.04f, 8, kRed);
  Cuboid(b, {-0.3f, 2.33f, -0.035f}, {0.3f, 2.47f, -0.015f}, kWhite);
}

void GoSign(MeshBuilder& b) {
  const Color green = Rgb(30, 160, 70);
  b.AddCylinder({0, 1.2f, 0.05f}, Vec3::Up(), 0.05f, 2.4f, 6, kPostGrey);
  b.AddCylinder({0, 2.4f, 0.01f}, Vec3::Forward(), 0.5f, 0.03f, 16, kWhite);
  b.AddCylinder({0, 2.4f, 0}, Vec3::Forward(), 0.45f, 0.04f, 16, green);
  // Upward arrow on the face.
  Cuboid(b, {-0.07f, 2.15f, -0.035f}, {0.07f, 2.45f, -0.015f}, kWhite);
  // Counter-clockwise seen from +z, the order AddPrism outlines follow here.
  const Vec2 head[] = {{-0.22f, 2.45f}, {0.22f, 2.45f}, {0, 2.7f}};
  b.AddPrism(head, -0.035f, -0.015f, kWhite);
}

// These overloads only choose colours. Heights do not depend on them, so grass and snow tiles join
// at their edges.
void TerrainTile(MeshBuilder& b) { TerrainTile(b, kGrassDark, kGrassLight); }
void GrassFlat(MeshBuilder& b) { GroundFlat(b, kGrassDark, kGrassLight); }
void TerrainTileFar(MeshBuilder& b) { TerrainTileFar(b, kGrassDark, kGrassLight); }
void SnowTile(MeshBuilder& b) { TerrainTile(b, kSnowDark, kSnowLight); }
void SnowFlat(MeshBuilder& b) { GroundFlat(b, kSnowDark, kSnowLight); }
void SnowTileFar(MeshBuilder& b) { TerrainTileFar(b, kSnowDark, kSnowLight); }

}  // namespace ts::art::kit
