// The nine cabs seen from inside: what the driver's view is drawn with while
// the camera sits in a locomotive's cab (driving/CabView swaps it for the
// outside). Each is the room around the driver (walls, roof, window frames,
// the desk with its dials, lamps and handles) plus the locomotive's own parts
// that lie ahead of or beside the glass, in its livery.
//
// Same space as loco_N: origin on the rail top, nose towards +z. The driver
// sits on the right (+x), the side the signals stand on.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/meshes/ArtKit.h"
#include "art/meshes/Liveries.h"

namespace ts::art::kit {

namespace {

// The room around the driver. The glass opening in the front wall runs from
// `sill` to `header`; a leaning windscreen has its header `lean` further back.
struct Room {
  float hw = 1.36f;  // inner half width
  float floor = 1.4f, roof = 3.95f;
  float back = 0, front = 0;  // rear wall and front wall (at the sill)
  float sill = 0, header = 0, lean = 0;
  float centrePillar = 0;                                // width of the post between two panes (0: one pane)
  float sideZ0 = 0, sideZ1 = 0, sideY0 = 0, sideY1 = 0;  // side window openings
  bool frontWall = true;  // false: the cab draws its own front (a steam cab's spectacle plate)
  Color wall, trim, paint, floorColor = Rgb(70, 68, 64);  // paint: the livery, on the sill under the glass
};

constexpr float kSkin = 0.05f;  // wall thickness

void Walls(MeshBuilder& b, const Room& r) {
  // Floor and ceiling.
  Cuboid(b, {-r.hw, r.floor - kSkin, r.back}, {r.hw, r.floor, r.front}, r.floorColor);
  Cuboid(b, {-r.hw, r.roof, r.back}, {r.hw, r.roof + kSkin, r.front - r.lean}, Shade(r.wall, 1.12f));
  // Side walls around their window openings.
  for (float s : {-1.0f, 1.0f}) {
    const float x0 = s * r.hw, x1 = s * (r.hw + kSkin);
    Cuboid(b, {x0, r.floor, r.back}, {x1, r.sideY0, r.front}, r.wall);
    Cuboid(b, {x0, r.sideY1, r.back}, {x1, r.roof, r.front - r.lean}, r.wall);
    Cuboid(b, {x0, r.sideY0, r.back}, {x1, r.sideY1, r.sideZ0}, r.wall);
    Cuboid(b, {x0, r.sideY0, r.sideZ1}, {x1, r.sideY1, r.front - r.lean * 0.5f}, r.wall);
  }
  // Rear wall, seen at the edges of a wide screen.
  Cuboid(b, {-r.hw, r.floor, r.back - kSkin}, {r.hw, r.roof, r.back}, r.wall);
  if (!r.frontWall) return;
  // Front wall up to the sill (just inside whatever the nose puts there), the
  // sill ledge, the window posts and header.
  Cuboid(b, {-r.hw, r.floor, r.front - kSkin}, {r.hw, r.sill, r.front}, r.wall);
  Cuboid(b, {-r.hw, r.sill - 0.04f, r.front - 0.22f}, {r.hw, r.sill, r.front}, r.paint);
  const Vec3 lowL{-r.hw + 0.07f, r.sill, r.front}, highL{-r.hw + 0.07f, r.header, r.front - r.lean};
  for (float s : {-1.0f, 1.0f}) {
    Beam(b, {s * lowL.x, lowL.y, lowL.z}, {s * highL.x, highL.y, highL.z}, 0.14f, 0.1f, r.trim);
  }
  if (r.centrePillar > 0) Beam(b, {0, r.sill, r.front}, {0, r.header, r.front - r.lean}, r.centrePillar, 0.08f, r.trim);
  if (r.roof > r.header + 0.01f)
    Cuboid(b, {-r.hw, r.header, r.front - r.lean - 0.06f}, {r.hw, r.roof, r.front - r.lean + 0.02f}, r.trim);
  // A wiper parked on the left pane, out of the driver's line.
  const float wx = -r.hw * 0.5f;
  Beam(b, {wx - 0.3f, r.sill + 0.04f, r.front - 0.02f}, {wx + 0.3f, r.sill + 0.1f, r.front - 0.03f - r.lean * 0.06f},
       0.025f, 0.025f, kBlack);
}

// A round dial lying on a desk face: rim, white face and a needle at `reading` (0..1).
void Dial(MeshBuilder& b, Vec3 centre, Vec3 normal, float radius, float reading, Color rim) {
  b.AddCylinder(centre, normal, radius * 1.18f, 0.03f, 14, rim);
  b.AddCylinder(centre + normal * 0.016f, normal, radius, 0.01f, 14, kWhite);
  // Needle in the face's plane, from the centre towards the reading.
  const Vec3 side = Cross(Vec3::Right(), normal).Length() > 0.5f ? Vec3::Right() : Vec3::Forward();
  const Vec3 up = Cross(normal, side).Normalized();
  const float a = (225.0f - 270.0f * reading) * kDeg2Rad;
  const Vec3 tip = centre + normal * 0.024f + (side * std::cos(a) + up * std::sin(a)) * (radius * 0.8f);
  Beam(b, centre + normal * 0.024f, tip, 0.012f, 0.006f, kRed);
}

// A lever on the desk: a stem leaning forward and a knob.
void Lever(MeshBuilder& b, Vec3 base, Vec3 lean, float length, Color knob) {
  const Vec3 top = base + lean.Normalized() * length;
  Beam(b, base, top, 0.035f, 0.035f, kSteel);
  b.AddSphere(top, 0.05f, 1, knob);
}

// The driver's desk: a console from the floor to just under the sill, its top
// sloping up towards the glass, with dials, lamps, a screen and two handles.
struct Desk {
  float x0, x1;            // across
  float z0, z1;            // back edge and front (against the front wall)
  float floor, low, high;  // floor, height at the back edge, height at the front
  bool screen = true;      // a modern desk has a screen; a steam cab has none
  Color body = Rgb(58, 60, 64), top = Rgb(40, 42, 46);
};

void DeskConsole(MeshBuilder& b, const Desk& d) {
  const Vec2 side[] = {{d.z0, d.floor}, {d.z1, d.floor}, {d.z1, d.high}, {d.z0, d.low}};
  SideExtrude(b, side, d.x0, d.x1, d.body);
  const Vec2 lip0{d.z0, d.low}, lip1{d.z1, d.high};
  SlopePanel(b, lip1, lip0, d.x0 + 0.02f, d.x1 - 0.02f, 0.012f, d.top);
  // A point on the sloping top at fraction t from the back edge, and its normal.
  const Vec3 n = Vec3{0, d.z1 - d.z0, -(d.high - d.low)}.Normalized();
  auto on = [&](float x, float t) {
    return Vec3{x, d.low + (d.high - d.low) * t, d.z0 + (d.z1 - d.z0) * t} + n * 0.03f;
  };
  const float w = d.x1 - d.x0;
  Dial(b, on(d.x0 + w * 0.32f, 0.62f), n, 0.065f, 0.15f, kBlack);
  Dial(b, on(d.x0 + w * 0.52f, 0.62f), n, 0.065f, 0.55f, kBlack);
  const Color lamps[] = {Rgb(60, 220, 90), Rgb(250, 180, 40), Rgb(235, 50, 40)};
  for (int k = 0; k < 3; ++k) {
    const Vec3 p = on(d.x0 + w * (0.72f + 0.08f * static_cast<float>(k)), 0.7f);
    b.AddCylinder(p, n, 0.025f, 0.025f, 8, lamps[k]);
  }
  if (d.screen) {
    auto at = [&](float t) { return Vec2{d.z0 + (d.z1 - d.z0) * t, d.low + (d.high - d.low) * t}; };
    SlopePanel(b, at(0.45f), at(0.15f), d.x0 + w * 0.27f, d.x0 + w * 0.57f, 0.02f, Rgb(30, 70, 80));
  }
  // Power handle on the left of the desk, brake handle on the right.
  Lever(b, on(d.x0 + w * 0.12f, 0.35f), {0, 0.8f, 0.6f}, 0.22f, kBlack);
  Lever(b, on(d.x1 - w * 0.1f, 0.35f), {0.1f, 0.85f, 0.5f}, 0.2f, kRed);
}

// The second man's side: a plain, lower desk.
void PlainDesk(MeshBuilder& b, float x0, float x1, float z0, float z1, float floor, float top, Color c) {
  Cuboid(b, {x0, floor, z0}, {x1, top, z1}, c);
  Cuboid(b, {x0, top, z0 - 0.02f}, {x1, top + 0.03f, z1}, Shade(c, 0.7f));
}

// Two seats' backs behind the desks would be behind the camera; only the
// driver's seat back shows at the bottom of a tall screen.

Color Interior(const Livery& lv) { return Mix(lv.body, Rgb(205, 200, 188), 0.7f); }

// ---------------------------------------------------------------- cabs

// Heights under the line from the eye to the sill: anything below it leaves
// the view through the glass free.
float UnderSightLine(Vec3 eye, float sillY, float sillZ, float z) {
  const float drop = (eye.y - sillY) / std::max(sillZ - eye.z, 0.1f);
  return eye.y - drop * (z - eye.z);
}

// The driver's desk right in front of the eye, on the driver's (right) side,
// its top under the sight line; a plain desk on the left; and where the front
// wall is further off than the desk, a dash sloping from the desk to it.
void Desks(MeshBuilder& b, const Room& r, Vec3 eye, bool screen) {
  const float z0 = eye.z + 0.4f, z1 = std::min(eye.z + 1.05f, r.front - 0.02f);
  // A desk against the front wall stops under the sill; one further back only under the sight line.
  float high = UnderSightLine(eye, r.sill, r.front, z1) - 0.1f;
  if (z1 >= r.front - 0.05f) high = std::min(high, r.sill - 0.06f);
  const float low = std::min(high - 0.25f, UnderSightLine(eye, r.sill, r.front, z0) - 0.35f);
  DeskConsole(b, {0.06f, r.hw - 0.02f, z0, z1, r.floor, low, high, screen});
  PlainDesk(b, -r.hw + 0.02f, -0.06f, z0 + 0.25f, z1, r.floor, low, Shade(r.wall, 0.55f));
  if (r.front - z1 > 0.1f) {
    const Vec2 dash[] = {{z1, r.floor}, {r.front, r.floor}, {r.front, r.sill}, {z1, high}};
    SideExtrude(b, dash, -r.hw + 0.01f, r.hw - 0.01f, Shade(r.wall, 0.45f));
  }
}

// A steam cab: the spectacle plate with a window each side of the boiler,
// the boiler's back end with its gauges and handles, the firehole glowing.
struct SteamCab {
  float front;  // spectacle plate (its back face)
  float boilerY, boilerR;
  float winX0, winX1, winY0, winY1;  // the window beside the boiler (mirrored)
};

void SteamInside(MeshBuilder& b, const Room& r, const SteamCab& s) {
  // Spectacle plate: solid but for the two windows.
  const float z0 = s.front, z1 = s.front + kSkin;
  Cuboid(b, {-r.hw, r.floor, z0}, {r.hw, s.winY0, z1}, r.wall);
  Cuboid(b, {-r.hw, s.winY1, z0}, {r.hw, r.roof, z1}, r.wall);
  Cuboid(b, {-s.winX0, s.winY0, z0}, {s.winX0, s.winY1, z1}, r.wall);
  for (float x : {-1.0f, 1.0f}) {
    Cuboid(b, {x * s.winX1, s.winY0, z0}, {x * r.hw, s.winY1, z1}, r.wall);
    // Brass window rims.
    const Color brass = Rgb(190, 150, 70);
    Cuboid(b, {x * s.winX0, s.winY0 - 0.03f, z0 - 0.03f}, {x * s.winX1, s.winY0, z0}, brass);
    Cuboid(b, {x * s.winX0, s.winY1, z0 - 0.03f}, {x * s.winX1, s.winY1 + 0.03f, z0}, brass);
  }
  // Backhead: the boiler's end, a firebox under it, the firehole door lit by the fire.
  b.AddCylinder({0, s.boilerY, z0 - 0.04f}, Vec3::Forward(), s.boilerR * 0.95f, 0.08f, 16, Rgb(45, 45, 48));
  Cuboid(b, {-0.75f, r.floor, z0 - 0.35f}, {0.75f, s.boilerY - s.boilerR * 0.5f, z0}, Rgb(50, 50, 52));
  Cuboid(b, {-0.28f, r.floor + 0.35f, z0 - 0.37f}, {0.28f, r.floor + 0.7f, z0 - 0.35f}, Rgb(255, 140, 40));
  Dial(b, {-0.32f, s.boilerY + s.boilerR * 0.55f, z0 - 0.1f}, {0, 0, -1}, 0.1f, 0.7f, Rgb(190, 150, 70));
  Dial(b, {0.32f, s.boilerY + s.boilerR * 0.55f, z0 - 0.1f}, {0, 0, -1}, 0.08f, 0.4f, Rgb(190, 150, 70));
  // Gauge glass, steam pipes and the regulator handle reaching across to the driver.
  Cuboid(b, {0.55f, s.boilerY - 0.2f, z0 - 0.08f}, {0.6f, s.boilerY + 0.25f, z0 - 0.04f}, Rgb(150, 190, 200));
  const Color copper = Rgb(185, 105, 60);
  Beam(b, {-0.6f, s.boilerY + 0.2f, z0 - 0.1f}, {0.6f, s.boilerY + 0.2f, z0 - 0.1f}, 0.05f, 0.05f, copper);
  Beam(b, {-0.45f, s.boilerY - 0.35f, z0 - 0.1f}, {-0.45f, s.boilerY + 0.2f, z0 - 0.1f}, 0.05f, 0.05f, copper);
  Beam(b, {0.05f, s.boilerY + 0.05f, z0 - 0.12f}, {0.62f, s.boilerY - 0.15f, z0 - 0.32f}, 0.05f, 0.05f, kSteel);
  b.AddSphere({0.62f, s.boilerY - 0.15f, z0 - 0.32f}, 0.05f, 1, kBlack);
  // Reverser stand and brake valve on the driver's side.
  Cuboid(b, {0.85f, r.floor, z0 - 0.6f}, {1.25f, r.floor + 0.95f, z0 - 0.2f}, Shade(r.wall, 0.5f));
  Lever(b, {1.05f, r.floor + 0.95f, z0 - 0.4f}, {0, 0.9f, 0.4f}, 0.3f, kRed);
}

}  // namespace

void LocomotiveCab(int index, MeshBuilder& b) {
  const Livery& lv = Liveries()[static_cast<size_t>(std::clamp(index, 0, 8))];
  LocomotiveAhead(index, b);
  const Vec3 eye = CabEye(index);
  Room r;
  r.wall = Interior(lv);
  r.trim = Shade(lv.body, 0.6f);
  r.paint = lv.body;
  bool screen = true;
  switch (index) {
    case 0:  // shunter: flat front with two panes, a plain old desk
      r.back = 3.25f, r.front = 6.45f, r.roof = 3.95f, r.floor = 1.4f;
      r.sill = 2.7f, r.header = 3.7f, r.centrePillar = 0.14f;
      r.sideZ0 = 3.6f, r.sideZ1 = 6.1f, r.sideY0 = 2.6f, r.sideY1 = 3.55f;
      screen = false;
      break;
    case 1:    // red steam
    case 5: {  // black steam
      // The plate stands just behind the boiler's end, which shows as the backhead.
      const bool big = index == 5;
      r.back = big ? -2.85f : -2.25f, r.front = big ? -0.65f : -0.35f;
      r.frontWall = false;
      r.floor = 1.55f, r.roof = big ? 4.0f : 3.9f;
      r.sill = r.header = r.roof;
      r.sideZ0 = r.back + 0.3f, r.sideZ1 = r.front - 0.04f, r.sideY0 = 2.75f, r.sideY1 = r.roof - 0.1f;
      Walls(b, r);
      const float boilerY = big ? 2.6f : 2.45f, boilerR = big ? 1.0f : 0.85f;
      SteamInside(b, r, {r.front, boilerY, boilerR, boilerR - 0.2f, r.hw - 0.04f, r.roof - 1.05f, r.roof - 0.35f});
      return;
    }
    case 2:  // freight diesel: leaning two-pane windscreen in the nose
      r.back = 8.05f, r.front = 9.55f, r.roof = 3.95f, r.floor = 1.4f;
      r.sill = 2.95f, r.header = 3.88f, r.lean = 0.42f, r.centrePillar = 0.16f;
      r.sideZ0 = 8.35f, r.sideZ1 = 9.3f, r.sideY0 = 2.95f, r.sideY1 = 3.6f;
      break;
    case 3:  // electric: one wide leaning pane
      r.back = 6.6f, r.front = 8.55f, r.roof = 3.85f, r.floor = 1.4f;
      r.sill = 2.75f, r.header = 3.78f, r.lean = 0.42f;
      r.sideZ0 = 7.7f, r.sideZ1 = 8.4f, r.sideY0 = 2.8f, r.sideY1 = 3.45f;
      break;
    case 4:  // high-speed: a long raked windscreen down to the nose
      r.hw = 1.3f, r.back = 5.0f, r.front = 9.3f, r.roof = 3.3f, r.floor = 1.45f;
      r.sill = 1.9f, r.header = 3.2f, r.lean = 3.0f;
      r.sideZ0 = 5.2f, r.sideZ1 = 7.6f, r.sideY0 = 2.3f, r.sideY1 = 2.85f;
      break;
    case 6:  // road switcher: cab behind a low short hood
      r.back = 2.95f, r.front = 5.45f, r.roof = 4.1f, r.floor = 1.5f;
      r.sill = 3.2f, r.header = 3.95f, r.centrePillar = 0.2f;
      r.sideZ0 = 3.1f, r.sideZ1 = 5.3f, r.sideY0 = 3.0f, r.sideY1 = 3.8f;
      screen = false;
      break;
    case 7:  // bullet: a glass canopy sloping far forward
      r.hw = 1.32f, r.back = 3.2f, r.front = 8.3f, r.roof = 3.35f, r.floor = 1.3f;
      r.sill = 2.0f, r.header = 3.26f, r.lean = 3.8f;
      r.sideZ0 = 3.4f, r.sideZ1 = 6.6f, r.sideY0 = 1.9f, r.sideY1 = 2.95f;
      break;
    case 8:  // streamliner: high behind the bullet nose
      r.back = 5.0f, r.front = 8.5f, r.roof = 3.98f, r.floor = 1.5f;
      r.sill = 3.3f, r.header = 3.88f, r.lean = 1.5f;
      r.sideZ0 = 5.2f, r.sideZ1 = 7.6f, r.sideY0 = 2.65f, r.sideY1 = 3.05f;
      break;
    default: return;
  }
  Walls(b, r);
  Desks(b, r, eye, screen);
}

}  // namespace ts::art::kit

namespace ts::art {

Vec3 CabEye(int index) {
  // The camera rig looks 19 degrees down from 3.5 above and 10 behind its cab
  // anchor, so these sit low enough in each cab that the line 10 m ahead
  // shows through the glass.
  static const Vec3 kEyes[9] = {
      {0.65f, 3.35f, 5.3f},   // shunter, cab leading
      {1.05f, 3.2f, -0.95f},  // red steam, beside the boiler
      {0.6f, 3.4f, 8.55f},    // freight diesel
      {0.55f, 3.3f, 7.7f},    // electric
      {0.35f, 2.75f, 7.2f},   // high-speed, under the raked glass
      {1.2f, 3.35f, -1.3f},   // black steam
      {0.65f, 3.8f, 4.3f},    // road switcher
      {0.35f, 2.6f, 6.0f},    // bullet, under the glass canopy
      {0.4f, 3.62f, 7.7f},    // streamliner, high behind the nose
  };
  return kEyes[std::clamp(index, 0, 8)];
}

}  // namespace ts::art
