// Running gear, track and the things that stand beside it.
#include <cmath>

#include "art/meshes/ArtKit.h"

namespace ts::art::kit {

namespace {

// Builds bogies and wheels, track, the truss bridge, buffer stop, signal, level crossing, exit
// barrier and ice patch from coloured primitives. Track runs along z, and kSleeperTop and kRailTop
// fix the heights at which the pieces meet. Sleeper and RailBar make single parts in scratch
// builders, which RailStraight10 and BridgePart stamp into place through transforms. Lamps and
// barrier arms are meshes of their own, modelled round their own origin, while the posts are
// shaped around the shared lamp and pivot positions.
constexpr Color kWood = Rgb(105, 78, 52);
constexpr Color kBallast = Rgb(122, 114, 104);
constexpr Color kRailHead = Rgb(175, 176, 182);
constexpr Color kRailWeb = Rgb(112, 84, 62);
constexpr Color kBridgeSteel = Rgb(82, 98, 114);
constexpr Color kStone = Rgb(140, 134, 124);

constexpr float kSleeperTop = 0.35f;

Mat4 Translate(Vec3 t) { return Mat4::TRS(t, Quat::Identity(), Vec3::One()); }

// Red and white bars along +x from x = 0, as on level crossing and exit barriers.
void StripedArm(MeshBuilder& b, float length, float thick, float deep, int bars) {
  // The bar count must be above zero. Twelve bars over 6 m and seven over 3.5 m both give bars of
  // 0.5 m. Bar 0 is red, so an odd count also ends in red.
  float step = length / static_cast<float>(bars);
  for (int k = 0; k < bars; ++k) {
    float x0 = step * static_cast<float>(k);
    Cuboid(b, {x0, -thick * 0.5f, -deep * 0.5f}, {x0 + step, thick * 0.5f, deep * 0.5f}, k % 2 ? kWhite : kRed);
  }
}

}  // namespace

void Wheel(MeshBuilder& b) {
  const Color tread = Rgb(150, 150, 155), web = Rgb(55, 55, 60);
  b.AddCylinder({0, 0, 0}, Vec3::Right(), kWheelRadius, 0.14f, 16, tread);
  // The flange sits on the +x side only, from 0.07 to 0.10, so the wheel is handed and has to be
  // turned round for the opposite rail.
  b.AddCylinder({0.085f, 0, 0}, Vec3::Right(), kWheelRadius + 0.04f, 0.03f, 16, tread);
  // At 0.16 wide the web stands 0.01 proud of the tread on the -x face; on the other side the
  // flange covers it.
  b.AddCylinder({0, 0, 0}, Vec3::Right(), 0.4f, 0.16f, 16, web);
  b.AddCylinder({0, 0, 0}, Vec3::Right(), 0.14f, 0.26f, 8, Rgb(80, 80, 86));
}

void Bogie(MeshBuilder& b) {
  const Color frame = Rgb(52, 54, 58), spring = Rgb(150, 150, 40);
  for (float s : {-1.0f, 1.0f}) {
    Cuboid(b, {s * 0.95f - 0.08f, 0.38f, -1.4f}, {s * 0.95f + 0.08f, 0.72f, 1.4f}, frame);
    for (float z : {-kBogieAxleOffset, kBogieAxleOffset}) {
      Cuboid(b, {s * 0.95f - 0.14f, 0.32f, z - 0.18f}, {s * 0.95f + 0.14f, 0.68f, z + 0.18f}, kBlack);
      // The springs stand halfway between the bogie centre and each axle. They start at 0.71, just
      // inside the frame, whose top is at 0.72.
      b.AddCylinder({s * 0.95f, 0.86f, z * 0.5f}, Vec3::Up(), 0.1f, 0.3f, 8, spring);
    }
    Beam(b, {s * 0.95f, 0.4f, -1.4f}, {s * 0.95f, 0.72f, -1.55f}, 0.12f, 0.1f, frame);
    Beam(b, {s * 0.95f, 0.4f, 1.4f}, {s * 0.95f, 0.72f, 1.55f}, 0.12f, 0.1f, frame);
  }
  Cuboid(b, {-0.95f, 0.5f, -0.22f}, {0.95f, 0.76f, 0.22f}, frame);
  Cuboid(b, {-1.1f, 0.78f, -0.35f}, {1.1f, 0.98f, 0.35f}, frame);
}

// Centred on z = 0, so a translation gives the sleeper's middle. Its underside at 0.2 lies below
// the ballast top at 0.25, which beds it in the stones.
void Sleeper(MeshBuilder& b) { Cuboid(b, {-1.3f, 0.2f, -0.125f}, {1.3f, kSleeperTop, 0.125f}, kWood); }

// Exactly one unit long from z = 0, so scaling z by a length yields a rail of that length without
// touching the profile. Foot, web and head are stacked up to kRailTop.
void RailBar(MeshBuilder& b) {
  Cuboid(b, {-0.07f, kSleeperTop, 0}, {0.07f, kSleeperTop + 0.03f, 1}, kRailWeb);
  Cuboid(b, {-0.016f, kSleeperTop + 0.03f, 0}, {0.016f, kRailTop - 0.045f, 1}, kRailWeb);
  Cuboid(b, {-0.036f, kRailTop - 0.045f, 0}, {0.036f, kRailTop, 1}, kRailHead);
}

void BallastBar(MeshBuilder& b) {
  const Vec2 bed[] = {{-2.1f, 0}, {2.1f, 0}, {1.5f, 0.25f}, {-1.5f, 0.25f}};
  b.AddPrism(bed, 0, 1, kBallast);
}

void RailStraight10(MeshBuilder& b) {
  const float length = 10.0f;
  const Vec2 bed[] = {{-2.1f, 0}, {2.1f, 0}, {1.5f, 0.25f}, {-1.5f, 0.25f}};
  b.AddPrism(bed, 0, length, kBallast);
  MeshBuilder sleeper, rail;
  Sleeper(sleeper);
  RailBar(rail);
  // A whole number of sleepers so pieces laid end to end keep an even pitch.
  const int count = static_cast<int>(std::lround(length / kSleeperPitch));
  // The half step puts the first sleeper half a pitch from the start and the last half a pitch
  // from the end. With 16 sleepers, for example, the pitch is 0.625, the last sits at 9.6875 and
  // the next piece's first at 10.3125.
  for (int k = 0; k < count; ++k) {
    b.Append(sleeper, Translate({0, 0, (static_cast<float>(k) + 0.5f) * length / static_cast<float>(count)}));
  }
  // Only z is scaled, from the unit rail to the full length; the rail centres lie half a gauge
  // either side of the middle.
  for (float s : {-0.5f, 0.5f}) { b.Append(rail, Mat4::TRS({s * kGauge, 0, 0}, Quat::Identity(), {1, 1, length})); }
}

// Seen from far off the sleepers blur into one band and the rail profile into a bar; a
// sixth of the triangles of the near piece, same outline and colours.
void RailStraight10Far(MeshBuilder& b) {
  const float length = 10.0f;
  const Vec2 bed[] = {{-2.1f, 0}, {2.1f, 0}, {1.5f, 0.25f}, {-1.5f, 0.25f}};
  b.AddPrism(bed, 0, length, kBallast);
  // The slab keeps the sleepers' width and top height, and its colour is mixed towards ballast to
  // stand for the gaps between them.
  Cuboid(b, {-1.3f, 0.2f, 0}, {1.3f, kSleeperTop, length}, Mix(kWood, kBallast, 0.45f));
  for (float s : {-0.5f, 0.5f}) {
    const float x = s * kGauge;
    Cuboid(b, {x - 0.05f, kSleeperTop, 0}, {x + 0.05f, kRailTop, length}, Mix(kRailHead, kRailWeb, 0.4f));
  }
}

namespace {

// The part of the truss bridge lying within z0..z1 (a member is kept when both of its ends
// are inside), so the broken bridge can reuse the pieces on either side of the gap.
void BridgePart(MeshBuilder& b, float z0, float z1, bool piers) {
  // The panels must fill the span: 8 * 2.5 = 20.
  constexpr float kLength = 20, kPanel = 2.5f, kTop = 4.15f, kSide = 2.1f;
  constexpr int kPanels = 8;
  // The small tolerance keeps members whose ends fall exactly on a cut despite float rounding.
  auto in = [&](float z) { return z >= z0 - 1e-4f && z <= z1 + 1e-4f; };
  auto member = [&](Vec3 p, Vec3 q, float w) {
    // Members are dropped whole, never clipped. With a cut at 8.2, the bottom chord from 7.5 to 10
    // goes and the steel ends at 7.5, while deck, girders and rails run on to 8.2.
    if (in(p.z) && in(q.z)) Beam(b, p, q, w, w, kBridgeSteel);
  };
  // Deck, girders, track.
  Cuboid(b, {-2.0f, 0.05f, z0}, {2.0f, 0.2f, z1}, Shade(kBridgeSteel, 0.8f));
  for (float s : {-1.0f, 1.0f}) Cuboid(b, {s * 0.75f - 0.2f, -0.9f, z0}, {s * 0.75f + 0.2f, 0.05f, z1}, kBridgeSteel);
  MeshBuilder sleeper, rail;
  Sleeper(sleeper);
  RailBar(rail);
  const int sleepers = static_cast<int>(std::lround(kLength / kSleeperPitch));
  for (int k = 0; k < sleepers; ++k) {
    float z = (static_cast<float>(k) + 0.5f) * kLength / static_cast<float>(sleepers);
    // The margin of 0.13 is just over half a sleeper's width of 0.125, so no sleeper hangs over a
    // cut.
    if (in(z - 0.13f) && in(z + 0.13f)) b.Append(sleeper, Translate({0, 0, z}));
  }
  for (float s : {-0.5f, 0.5f}) b.Append(rail, Mat4::TRS({s * kGauge, 0, z0}, Quat::Identity(), {1, 1, z1 - z0}));
  // Pratt trusses on both sides.
  for (float s : {-1.0f, 1.0f}) {
    float x = s * kSide;
    for (int k = 0; k < kPanels; ++k) {
      float a = kPanel * static_cast<float>(k), c = a + kPanel;
      member({x, 0, a}, {x, 0, c}, 0.32f);
      // The top chord leaves out the first and last panels, which the sloping end posts close
      // instead.
      if (k >= 1 && k <= kPanels - 2) member({x, kTop, a}, {x, kTop, c}, 0.3f);
      if (k >= 1) member({x, 0, a}, {x, kTop, a}, 0.2f);
      // Diagonals mirror about midspan: panels 1 to 3 fall from the top towards the centre and
      // panels 4 to 6 rise away from it, so the two middle ones meet at the bottom chord at z =
      // 10.
      if (k >= 1 && k < kPanels / 2) member({x, kTop, a}, {x, 0, c}, 0.16f);
      if (k >= kPanels / 2 && k <= kPanels - 2) member({x, 0, a}, {x, kTop, c}, 0.16f);
    }
    // End posts start a little in so their corners stay within the span.
    member({x, 0, 0.15f}, {x, kTop, kPanel}, 0.3f);
    member({x, 0, kLength - 0.15f}, {x, kTop, kLength - kPanel}, 0.3f);
  }
  for (int k = 1; k < kPanels; ++k) {
    float z = kPanel * static_cast<float>(k);
    member({-kSide, kTop, z}, {kSide, kTop, z}, 0.18f);
  }
  // Seats on the piers at both ends.
  if (piers) {
    // Piers ignore z0 and z1: one call draws both, at fixed places. Their tops at -0.9 meet the
    // undersides of the girders.
    Cuboid(b, {-2.4f, -6.0f, 0}, {2.4f, -0.9f, 1.0f}, kStone);
    Cuboid(b, {-2.4f, -6.0f, 19.0f}, {2.4f, -0.9f, 20.0f}, kStone);
  }
}

}  // namespace

void Bridge(MeshBuilder& b, bool broken) {
  if (!broken) {
    BridgePart(b, 0, 20, true);
    return;
  }
  // This call also places the far pier. The fallen part must not bring piers of its own, or they
  // would tilt with it.
  BridgePart(b, 0, 8.2f, true);
  // The far span has dropped into the gap, hinged on its pier.
  MeshBuilder fallen;
  BridgePart(fallen, 11.8f, 20, false);
  // Read from right to left: the pier end at z = 20 moves to the origin, the span turns there, and
  // it moves back. The free end, 8.2 m away, drops by about 8.2 * sin 11 degrees, or 1.6 m.
  Mat4 hinge = Translate({0, 0, 20}) * Mat4::TRS({}, Quat::AngleAxis(-11.0f, Vec3::Right()), Vec3::One()) *
               Translate({0, 0, -20});
  b.Append(fallen, hinge);
  // Torn rail ends hanging down and wreckage below.
  for (float s : {-0.5f, 0.5f}) {
    // Starting at 8.15, the bent piece overlaps the rail cut at 8.2, so no gap shows at the tear.
    Beam(b, {s * kGauge, kRailTop - 0.03f, 8.15f}, {s * kGauge + s * 0.3f, -0.6f, 9.3f}, 0.07f, 0.1f, kRailHead);
  }
  for (int k = 0; k < 4; ++k) {
    // Hashes of k with fixed seeds give the same wreckage on each build. For hashes in 0..1 the
    // centres stay between z = 8.8 and 11.2, inside the gap from 8.2 to 11.8.
    float x = -2.0f + 4.0f * Hash01(31, static_cast<uint32_t>(k));
    float z = 8.8f + 2.4f * Hash01(32, static_cast<uint32_t>(k));
    float ang = 360.0f * Hash01(33, static_cast<uint32_t>(k));
    b.AddBox({x, -4.5f + Hash01(34, static_cast<uint32_t>(k)), z}, {0.3f, 0.3f, 2.4f}, Shade(kBridgeSteel, 0.7f),
             Quat::Euler(25.0f * static_cast<float>(k), ang, 10.0f));
  }
}

void BufferStop(MeshBuilder& b) {
  const float y = kRailTop + kBufferHeight;
  Cuboid(b, {-1.4f, y - 0.3f, 0}, {1.4f, y + 0.3f, 0.3f}, kRed);
  // The stripe is 0.01 deeper than the red beam at front and back, so it shows on both faces.
  Cuboid(b, {-1.4f, y - 0.06f, -0.01f}, {1.4f, y + 0.06f, 0.31f}, kWhite);
  for (float s : {-1.0f, 1.0f}) {
    Vec3 c{s * 0.88f, y, 0};
    b.AddCylinder(c + Vec3{0, 0, -0.16f}, Vec3::Forward(), 0.11f, 0.32f, 8, kSteel);
    // The buffer heads end at z = -0.38, which makes that the contact plane, and not the origin at
    // the face of the beam.
    b.AddCylinder(c + Vec3{0, 0, -0.35f}, Vec3::Forward(), 0.21f, 0.06f, 12, kSilver);
    float x = s * kGauge * 0.5f;
    Beam(b, {x, kRailTop, 0.15f}, {x, y + 0.25f, 0.15f}, 0.16f, 0.16f, kSteel);
    Beam(b, {x, kRailTop, 2.1f}, {x, y + 0.2f, 0.3f}, 0.14f, 0.14f, kSteel);
    Cuboid(b, {x - 0.12f, 0.3f, 0}, {x + 0.12f, kRailTop, 2.2f}, kSteel);
  }
  Cuboid(b, {-0.16f, y + 0.3f, 0.02f}, {0.16f, y + 0.62f, 0.26f}, kBlack);
  Cuboid(b, {-0.11f, y + 0.35f, -0.01f}, {0.11f, y + 0.57f, 0.02f}, kRed);
}

void SignalPost(MeshBuilder& b) {
  const Color mast = Rgb(120, 122, 128);
  Cuboid(b, {-0.3f, 0, -0.3f}, {0.3f, 0.3f, 0.3f}, kStone);
  // The mast runs from 0.3, the top of the foot, to 3.9, which carries it 0.2 into the head.
  b.AddCylinder({0, 2.1f, 0.05f}, Vec3::Up(), 0.09f, 3.6f, 8, mast);
  // Head with a white-edged backboard behind the two lamps, and hoods over them.
  Cuboid(b, {-0.28f, 3.7f, -0.18f}, {0.28f, 4.85f, 0.15f}, kBlack);
  Cuboid(b, {-0.42f, 3.6f, -0.14f}, {0.42f, 4.95f, -0.1f}, kWhite);
  // The black board is 0.04 smaller all round and stands in front of the white one, which leaves
  // the white edge.
  Cuboid(b, {-0.38f, 3.64f, -0.16f}, {0.38f, 4.91f, -0.13f}, kBlack);
  for (Vec3 lamp : {kSignalLampTop, kSignalLampBottom}) {
    // A radius of 0.17 against SignalLamp's 0.14 leaves a dark ring round the lens.
    b.AddCylinder(lamp + Vec3{0, 0, 0.03f}, Vec3::Forward(), 0.17f, 0.06f, 10, Rgb(15, 15, 15));
    Cuboid(b, {-0.2f, lamp.y + 0.17f, lamp.z - 0.25f}, {0.2f, lamp.y + 0.21f, lamp.z + 0.02f}, kBlack);
  }
  // Ladder rails up the back.
  for (float x : {-0.16f, 0.16f}) Beam(b, {x, 0.3f, 0.3f}, {x, 3.7f, 0.3f}, 0.03f, 0.03f, mast);
}

// The origin is the lens centre and the front faces -z. The colour is a parameter, so one shape
// serves every aspect.
void SignalLamp(MeshBuilder& b, Color lens) {
  b.AddCylinder({0, 0, 0}, Vec3::Forward(), 0.14f, 0.04f, 12, lens);
  b.AddSphere({0, 0, -0.01f}, 0.1f, 0, Mix(lens, kWhite, 0.35f));
}

void CrossingArm(MeshBuilder& b) {
  StripedArm(b, 6.0f, 0.12f, 0.08f, 12);
  // The black block lies behind the pivot at x = 0, opposite the striped arm, so it swings the
  // other way when the arm turns.
  Cuboid(b, {-0.7f, -0.13f, -0.06f}, {0, 0.13f, 0.06f}, kBlack);
  b.AddCylinder({0, 0, 0}, Vec3::Forward(), 0.12f, 0.16f, 10, kSteel);
  for (int k = 1; k < 6; ++k) {
    // The hangers start at -0.06, the lower edge of the 0.12 thick arm, at x = 1 to 5.
    Cuboid(b, {static_cast<float>(k) - 0.02f, -0.5f, -0.02f}, {static_cast<float>(k) + 0.02f, -0.06f, 0.02f}, kWhite);
  }
}

void CrossingPost(MeshBuilder& b) {
  Cuboid(b, {-0.3f, 0, -0.3f}, {0.3f, 0.15f, 0.3f}, kStone);
  for (int k = 0; k < 6; ++k) {
    // Six bands of 0.5 m stack from the foot at 0.15 up to 3.15, with white lowest.
    float y0 = 0.15f + 0.5f * static_cast<float>(k);
    b.AddCylinder({0, y0 + 0.25f, 0}, Vec3::Up(), 0.08f, 0.5f, 6, k % 2 ? kBlack : kWhite);
  }
  // Warning cross near the top.
  for (float a : {45.0f, -45.0f}) {
    b.AddBox({0, 2.85f, -0.12f}, {1.3f, 0.24f, 0.04f}, kRed, Quat::AngleAxis(a, Vec3::Forward()));
    // White lies 0.03 nearer the viewer than red, so where the two arms cross, neither red border
    // cuts through the white.
    b.AddBox({0, 2.85f, -0.15f}, {1.2f, 0.14f, 0.04f}, kWhite, Quat::AngleAxis(a, Vec3::Forward()));
  }
  // Lamp bar with two hoods; the lamps themselves are crossing_light.
  Cuboid(b, {-0.7f, 1.95f, -0.1f}, {0.7f, 2.15f, -0.02f}, kBlack);
  for (Vec3 lamp : {kCrossingLightLeft, kCrossingLightRight}) {
    b.AddCylinder({lamp.x, lamp.y, lamp.z + 0.06f}, Vec3::Forward(), 0.22f, 0.06f, 8, kBlack);
    Cuboid(b, {lamp.x - 0.22f, lamp.y + 0.2f, lamp.z - 0.25f}, {lamp.x + 0.22f, lamp.y + 0.24f, lamp.z + 0.03f},
           kBlack);
  }
  // Mechanism box carrying the arm pivot.
  Cuboid(b, {0.15f, 0, -0.25f}, {0.75f, kCrossingArmPivot.y + 0.2f, 0.25f}, Rgb(200, 200, 195));
}

void CrossingLight(MeshBuilder& b) {
  b.AddCylinder({0, 0, 0}, Vec3::Forward(), 0.16f, 0.05f, 12, Rgb(255, 40, 25));
  b.AddSphere({0, 0, -0.015f}, 0.11f, 0, Rgb(255, 120, 90));
}

void RoadSection(MeshBuilder& b) {
  const Color asphalt = Rgb(58, 60, 64), paint = kWhite;
  // The flat part lies 0.01 below the rail tops, so the rails stay just proud of the road.
  const float flat = 2.6f, top = kRailTop - 0.01f, edge = 0.04f;
  const Vec2 profile[] = {{-10, 0}, {10, 0}, {10, edge}, {flat, top}, {-flat, top}, {-10, edge}};
  b.AddPrism(profile, -4, 4, asphalt);
  auto height = [&](float x) {
    float ax = std::fabs(x);
    // Linear from top at 2.6 to edge at 10, so x = 6.3 gives the mean of the two. It must match
    // the profile above, or the paint would sink or float.
    return ax <= flat ? top : top + (edge - top) * (ax - flat) / (10 - flat);
  };
  // Markings follow the ramps: one quad per stretch, each within one slope.
  auto mark = [&](float x0, float x1, float z0, float z1) {
    const float lift = 0.006f;
    Vec3 a{x0, height(x0) + lift, z0}, bb{x0, height(x0) + lift, z1}, c{x1, height(x1) + lift, z1},
        d{x1, height(x1) + lift, z0};
    b.AddQuad(a, bb, c, d, paint);
  };
  // The dashes keep to the ramps; the nearest, from 3.5 to 4.5, begins beyond the flat part.
  for (float x0 : {-9.5f, -7.0f, -4.5f, 3.5f, 6.0f, 8.5f}) mark(x0, x0 + 1.0f, -0.08f, 0.08f);
  for (float z : {-3.7f, 3.55f}) {
    // The edge lines are split at the bend, and the flat stretch over the rails stays unpainted.
    mark(-10, -flat, z, z + 0.15f);
    mark(flat, 10, z, z + 0.15f);
  }
  // Rubber strips either side of each rail.
  for (float s : {-0.5f, 0.5f}) {
    for (float off : {-0.12f, 0.12f}) {
      float x = s * kGauge + off;
      // The strips cover 0.07 to 0.17 from the rail centre, clear of the head's half width of
      // 0.036, and end 0.006 below the rail top.
      Cuboid(b, {x - 0.05f, top - 0.02f, -4}, {x + 0.05f, top + 0.004f, 4}, kRubber);
    }
  }
}

void BarrierGate(MeshBuilder& b) {
  const Color housing = Rgb(235, 190, 30);
  Cuboid(b, {-0.35f, 0, -0.35f}, {0.35f, 0.08f, 0.35f}, kStone);
  Cuboid(b, {-0.22f, 0.08f, -0.22f}, {0.22f, 1.15f, 0.22f}, housing);
  Cuboid(b, {-0.26f, 1.15f, -0.26f}, {0.26f, 1.22f, 0.26f}, kBlack);
  // The panel straddles the housing face at -0.22 and stands 0.005 proud of it.
  Cuboid(b, {-0.12f, 0.25f, -0.225f}, {0.12f, 0.6f, -0.215f}, kBlack);
  b.AddCylinder(kBarrierArmPivot + Vec3{0, 0, 0.03f}, Vec3::Forward(), 0.09f, 0.06f, 10, kSteel);
}

void BarrierArm(MeshBuilder& b) {
  StripedArm(b, 3.5f, 0.1f, 0.07f, 7);
  b.AddCylinder({0, 0, 0}, Vec3::Forward(), 0.1f, 0.12f, 10, kSteel);
  // The end piece is thicker than the arm all round and fits within the last bar, which is red as
  // well.
  Cuboid(b, {3.3f, -0.08f, -0.05f}, {3.5f, 0.08f, 0.05f}, kRed);
}

void IcePatch(MeshBuilder& b) {
  const Color ice = Rgb(190, 226, 246), shine = Rgb(232, 246, 255);
  // Irregular but convex outline, lying over the rails.
  const int n = 9;
  Vec2 outline[n];
  for (int k = 0; k < n; ++k) {
    float a = 2.0f * kPi * static_cast<float>(k) / n;
    // The outline stays convex for hashes in 0..1: corners are 40 degrees apart, so a chord
    // between two neighbours at radius 1 passes at cos 40 = 0.77, inside the smallest radius of
    // 0.85. A much wider spread could dent it.
    float r = 0.85f + 0.15f * Hash01(41, static_cast<uint32_t>(k));
    outline[k] = {1.6f * r * std::cos(a), 1.8f * r * std::sin(a)};
  }
  // The slab starts 0.03 below the rail top, so it encloses the heads instead of resting on them.
  FlatExtrude(b, outline, kRailTop - 0.03f, kRailTop + 0.015f, ice);
  for (int k = 0; k < 3; ++k) {
    float z = -0.8f + 0.8f * static_cast<float>(k);
    b.AddBox({0.2f * static_cast<float>(k) - 0.3f, kRailTop + 0.017f, z}, {0.9f, 0.006f, 0.12f}, shine,
             Quat::AngleAxis(30.0f, Vec3::Up()));
  }
}

}  // namespace ts::art::kit
