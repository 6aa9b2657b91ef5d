// Road vehicles and animals. All face +z, origin on the ground under their middle.
#include "art/meshes/ArtKit.h"

namespace ts::art::kit {

namespace {

// Builds four road vehicles and four animals by adding coloured boxes, beams, panels and a few
// round parts to the MeshBuilder passed in. Car picks a vehicle by number, and the vehicle bodies
// share GlassBand, Lights and Wheels, while the animals and the tractor place their parts
// directly. Nothing is kept between calls except what goes into the builder. Details such as
// glass, stripes and patches stand one to three centimetres proud of the surface they decorate,
// because faces in the same plane would flicker, so a body and its details must be resized
// together.
constexpr Color kTyre = Rgb(28, 28, 30);
constexpr Color kTail = Rgb(210, 25, 25);

// Glass band through a cabin: one box wider than the body shows on both sides.
void GlassBand(MeshBuilder& b, float halfWidth, float y0, float y1, float z0, float z1) {
  // The 0.02 overhang is measured from halfWidth, so pass the half width of the part the band
  // crosses, which may be narrower than the whole body.
  Cuboid(b, {-halfWidth - 0.02f, y0, z0}, {halfWidth + 0.02f, y1, z1}, kGlass);
}

// zFront and zBack must be the body's end faces: each lamp sinks 0.02 into the face and stands out
// 0.03. Lamp centres are set in from the sides, so halfWidth 0.85 puts headlamps at x = +-0.55 and
// tail lamps at +-0.6.
void Lights(MeshBuilder& b, float halfWidth, float y, float zFront, float zBack) {
  for (float s : {-1.0f, 1.0f}) {
    Cuboid(b, {s * (halfWidth - 0.3f) - 0.16f, y - 0.08f, zFront - 0.02f},
           {s * (halfWidth - 0.3f) + 0.16f, y + 0.08f, zFront + 0.03f}, kLens);
    Cuboid(b, {s * (halfWidth - 0.25f) - 0.12f, y - 0.08f, zBack - 0.03f},
           {s * (halfWidth - 0.25f) + 0.12f, y + 0.08f, zBack + 0.02f}, kTail);
  }
}

// r is also the height of the axle, which keeps the tyres touching y = 0 whatever their size. Each
// z in zs adds one axle, a wheel at +x and one at -x.
void Wheels(MeshBuilder& b, float x, float r, std::initializer_list<float> zs) {
  for (float z : zs) {
    for (float s : {-1.0f, 1.0f}) RoadWheel(b, {s * x, r, z}, r, 0.26f, 8, kTyre);
  }
}

void Hatchback(MeshBuilder& b) {
  const Color paint = Rgb(205, 35, 45);
  const float hw = 0.85f;
  Cuboid(b, {-hw, 0.3f, -1.95f}, {hw, 0.85f, 1.95f}, paint);
  // Profile points are (z, y), not (x, y), starting at the bottom rear corner and going along the
  // bottom to the front first.
  const Vec2 cabin[] = {{-1.85f, 0.85f}, {1.0f, 0.85f}, {0.2f, 1.45f}, {-1.6f, 1.45f}};
  SideExtrude(b, cabin, -hw + 0.05f, hw - 0.05f, paint);
  SlopePanel(b, {1.0f, 0.87f}, {0.22f, 1.43f}, -hw + 0.12f, hw - 0.12f, 0.01f, kGlass);
  SlopePanel(b, {-1.6f, 1.43f}, {-1.83f, 0.88f}, -hw + 0.12f, hw - 0.12f, 0.01f, kGlass);
  // The band follows the cabin, which is 0.05 narrower per side than the body, so the glass
  // reaches x = +-0.82. Its z range ends short of both slopes: at y = 1.35 the windscreen is at
  // about z = 0.33, and the band stops at 0.2.
  GlassBand(b, hw - 0.05f, 0.95f, 1.35f, -1.45f, 0.2f);
  Lights(b, hw, 0.7f, 1.95f, -1.95f);
  Cuboid(b, {-hw - 0.02f, 0.25f, 1.9f}, {hw + 0.02f, 0.45f, 2.05f}, kBlack);
  Cuboid(b, {-hw - 0.02f, 0.25f, -2.05f}, {hw + 0.02f, 0.45f, -1.9f}, kBlack);
  Wheels(b, hw - 0.08f, 0.32f, {1.25f, -1.25f});
}

void Van(MeshBuilder& b) {
  const Color paint = Rgb(236, 236, 230), stripe = Rgb(30, 110, 200);
  const float hw = 0.95f;
  const Vec2 body[] = {{-2.4f, 0.35f}, {2.4f, 0.35f}, {2.4f, 1.0f}, {1.5f, 1.7f}, {1.3f, 2.15f}, {-2.4f, 2.15f}};
  SideExtrude(b, body, -hw, hw, paint);
  // Both ends lie close to the body edge from (2.4, 1.0) to (1.5, 1.7); if that edge moves, move
  // these points too or the glass will float or sink.
  SlopePanel(b, {2.3f, 1.08f}, {1.52f, 1.69f}, -hw + 0.1f, hw - 0.1f, 0.01f, kGlass);
  Cuboid(b, {-hw - 0.02f, 1.2f, 0.6f}, {hw + 0.02f, 1.65f, 1.4f}, kGlass);
  Cuboid(b, {-hw - 0.01f, 0.9f, -2.3f}, {hw + 0.01f, 1.1f, 1.2f}, stripe);
  Lights(b, hw, 0.8f, 2.4f, -2.4f);
  Cuboid(b, {-hw - 0.02f, 0.28f, 2.35f}, {hw + 0.02f, 0.48f, 2.5f}, kBlack);
  Cuboid(b, {-hw - 0.02f, 0.28f, -2.5f}, {hw + 0.02f, 0.48f, -2.35f}, kBlack);
  Wheels(b, hw - 0.1f, 0.35f, {1.5f, -1.6f});
}

void Truck(MeshBuilder& b) {
  const Color cab = Rgb(35, 120, 60), box = Rgb(215, 215, 205);
  const float hw = 1.2f;
  // The chassis shows in the 0.2 gap between the cab, which starts at z = 2.1, and the box, which
  // ends at 1.9.
  Cuboid(b, {-0.9f, 0.45f, -4.0f}, {0.9f, 0.75f, 4.0f}, kBlack);
  Cuboid(b, {-hw, 0.75f, 2.1f}, {hw, 2.7f, 4.0f}, cab);
  EndPane(b, 4.0f, 1, -hw + 0.15f, hw - 0.15f, 1.8f, 2.5f, kGlass);
  GlassBand(b, hw, 1.8f, 2.45f, 2.5f, 3.6f);
  Cuboid(b, {-hw - 0.05f, 0.75f, -4.0f}, {hw + 0.05f, 3.3f, 1.9f}, box);
  Cuboid(b, {-hw - 0.07f, 1.3f, -3.8f}, {hw + 0.07f, 1.5f, 1.7f}, Rgb(240, 150, 30));
  Lights(b, hw, 1.0f, 4.0f, -4.0f);
  Wheels(b, hw - 0.2f, 0.48f, {3.0f, -1.8f, -3.0f});
}

void Bus(MeshBuilder& b) {
  const Color paint = Rgb(250, 190, 20), roof = Rgb(245, 240, 225);
  const float hw = 1.25f;
  Cuboid(b, {-hw, 0.35f, -5.5f}, {hw, 3.0f, 5.5f}, paint);
  Cuboid(b, {-hw + 0.05f, 3.0f, -5.3f}, {hw - 0.05f, 3.15f, 5.3f}, roof);
  GlassBand(b, hw, 1.6f, 2.6f, -5.0f, 4.6f);
  EndPane(b, 5.5f, 1, -hw + 0.1f, hw - 0.1f, 1.3f, 2.7f, kGlass);
  EndPane(b, -5.5f, -1, -hw + 0.2f, hw - 0.2f, 1.8f, 2.6f, kGlass);
  EndPane(b, 5.5f, 1, -0.8f, 0.8f, 2.75f, 2.95f, Rgb(255, 150, 20));
  // Doors are on the +x side only. They stand out 0.03 against the window band's 0.02, so the two
  // don't share a plane where they overlap.
  Cuboid(b, {hw - 0.01f, 0.5f, 3.6f}, {hw + 0.03f, 2.65f, 4.5f}, kGlass);
  Cuboid(b, {hw - 0.01f, 0.5f, -1.0f}, {hw + 0.03f, 2.65f, -0.1f}, kGlass);
  Lights(b, hw, 0.8f, 5.5f, -5.5f);
  Cuboid(b, {-hw - 0.02f, 0.3f, 5.45f}, {hw + 0.02f, 0.55f, 5.6f}, kBlack);
  Cuboid(b, {-hw - 0.02f, 0.3f, -5.6f}, {hw + 0.02f, 0.55f, -5.45f}, kBlack);
  Wheels(b, hw - 0.15f, 0.5f, {3.6f, -3.2f});
}

}  // namespace

// Any index other than 0, 1 or 2, negative ones included, gives the bus.
void Car(int index, MeshBuilder& b) {
  switch (index) {
    case 0: Hatchback(b); break;
    case 1: Van(b); break;
    case 2: Truck(b); break;
    default: Bus(b); break;
  }
}

void Cow(MeshBuilder& b) {
  const Color hide = Rgb(245, 244, 238), patch = Rgb(30, 30, 30), pink = Rgb(235, 160, 160), horn = Rgb(225, 215, 180);
  Cuboid(b, {-0.4f, 0.75f, -0.85f}, {0.4f, 1.5f, 0.85f}, hide);
  Cuboid(b, {-0.42f, 0.95f, -0.5f}, {0.42f, 1.38f, 0.1f}, patch);
  // This patch shows only on the back: its top is 0.02 above the hide, while its sides stay inside
  // the body.
  Cuboid(b, {-0.25f, 1.3f, 0.3f}, {0.3f, 1.52f, 0.75f}, patch);
  for (float x : {-0.27f, 0.27f}) {
    // Legs run up to 0.8, 0.05 into the body, so no gap shows at the join.
    for (float z : {-0.65f, 0.65f})
      Cuboid(b, {x - 0.09f, 0, z - 0.09f}, {x + 0.09f, 0.8f, z + 0.09f}, x < 0 ? hide : patch);
  }
  Cuboid(b, {-0.22f, 1.2f, 0.8f}, {0.22f, 1.65f, 1.3f}, hide);
  Cuboid(b, {-0.18f, 1.15f, 1.25f}, {0.18f, 1.38f, 1.42f}, pink);
  for (float s : {-1.0f, 1.0f}) {
    Beam(b, {s * 0.15f, 1.62f, 0.95f}, {s * 0.38f, 1.78f, 0.95f}, 0.06f, 0.06f, horn);
    Cuboid(b, {s * 0.22f, 1.48f, 0.85f}, {s * 0.22f + s * 0.14f, 1.56f, 0.95f}, patch);
  }
  Cuboid(b, {-0.15f, 0.6f, -0.3f}, {0.15f, 0.78f, 0.1f}, pink);
  Beam(b, {0, 1.45f, -0.85f}, {0, 0.8f, -0.95f}, 0.05f, 0.05f, hide);
}

void Sheep(MeshBuilder& b) {
  const Color wool = Rgb(238, 236, 226), face = Rgb(35, 33, 32);
  // The radius depends on direction alone, so faces that share a corner agree on where it is and
  // the lumpy wool stays closed. The shade goes by face number, giving each facet its own tone.
  b.AddBlob(
      {0, 0.8f, 0}, {0.45f, 0.4f, 0.65f}, 1, [](Vec3 d) { return 0.92f + 0.14f * HashDir(d, 60); },
      [&](int f) { return Shade(wool, 0.93f + 0.07f * Hash01(61, static_cast<uint32_t>(f))); });
  Cuboid(b, {-0.14f, 0.75f, 0.55f}, {0.14f, 1.1f, 0.9f}, face);
  for (float s : {-1.0f, 1.0f}) Cuboid(b, {s * 0.14f, 0.98f, 0.62f}, {s * 0.3f, 1.04f, 0.72f}, face);
  for (float x : {-0.2f, 0.2f}) {
    for (float z : {-0.35f, 0.35f}) Cuboid(b, {x - 0.05f, 0, z - 0.05f}, {x + 0.05f, 0.5f, z + 0.05f}, face);
  }
  b.AddSphere({0, 0.85f, -0.65f}, 0.12f, 0, wool);
}

void Deer(MeshBuilder& b) {
  const Color coat = Rgb(150, 95, 55), belly = Rgb(210, 180, 140), antler = Rgb(220, 200, 160), dark = Rgb(40, 30, 25);
  b.AddEllipsoid({0, 1.1f, 0}, {0.3f, 0.32f, 0.72f}, 1, coat);
  Cuboid(b, {-0.16f, 0.8f, -0.4f}, {0.16f, 0.9f, 0.4f}, belly);
  for (float x : {-0.15f, 0.15f}) {
    for (float z : {-0.5f, 0.5f}) Beam(b, {x, 1.0f, z}, {x, 0, z + 0.05f}, 0.08f, 0.08f, coat);
  }
  // The neck starts inside the body and ends inside the head, which hides both of its ends.
  Beam(b, {0, 1.25f, 0.55f}, {0, 1.75f, 0.85f}, 0.16f, 0.2f, coat);
  Cuboid(b, {-0.11f, 1.68f, 0.78f}, {0.11f, 1.88f, 1.15f}, coat);
  Cuboid(b, {-0.05f, 1.7f, 1.14f}, {0.05f, 1.78f, 1.19f}, dark);
  for (float s : {-1.0f, 1.0f}) {
    Beam(b, {s * 0.06f, 1.88f, 0.85f}, {s * 0.25f, 2.3f, 0.8f}, 0.04f, 0.04f, antler);
    // This tine leaves the main antler beam about halfway up; the next one starts exactly at that
    // beam's tip, so moving the beam means moving both.
    Beam(b, {s * 0.18f, 2.1f, 0.82f}, {s * 0.3f, 2.2f, 1.0f}, 0.03f, 0.03f, antler);
    Beam(b, {s * 0.25f, 2.3f, 0.8f}, {s * 0.38f, 2.45f, 0.7f}, 0.03f, 0.03f, antler);
    Cuboid(b, {s * 0.1f, 1.85f, 0.8f}, {s * 0.1f + s * 0.14f, 1.95f, 0.86f}, coat);
  }
  Cuboid(b, {-0.07f, 1.1f, -0.78f}, {0.07f, 1.3f, -0.7f}, kWhite);
}

void Tractor(MeshBuilder& b) {
  const Color paint = Rgb(40, 135, 50), hub = Rgb(245, 200, 30), dark = Rgb(45, 45, 45);
  for (float s : {-1.0f, 1.0f}) {
    RoadWheel(b, {s * 0.95f, 0.8f, -0.8f}, 0.8f, 0.45f, 10, kTyre);
    // The hub is centred 0.05 farther out than the tyre, so it shows on the outer side.
    b.AddCylinder({s * 1.0f, 0.8f, -0.8f}, Vec3::Right(), 0.4f, 0.47f, 6, hub);
    RoadWheel(b, {s * 0.8f, 0.45f, 1.5f}, 0.45f, 0.3f, 8, kTyre);
  }
  Cuboid(b, {-0.45f, 0.6f, -0.6f}, {0.45f, 1.5f, 2.1f}, paint);
  Cuboid(b, {-0.65f, 1.3f, -1.4f}, {0.65f, 1.5f, -0.2f}, paint);
  for (float s : {-1.0f, 1.0f}) {
    // Mudguards are centred over the rear axle at z = -0.8 and enclose the tyre's top at y = 1.6,
    // so they depend on the wheel's radius and position.
    Cuboid(b, {s * 0.95f - 0.25f, 1.55f, -1.35f}, {s * 0.95f + 0.25f, 1.65f, -0.25f}, paint);
    Beam(b, {s * 0.6f, 1.5f, -1.3f}, {s * 0.6f, 2.7f, -1.3f}, 0.06f, 0.06f, dark);
    // The front posts lean back by 0.1; all four stand on the plate at y = 1.5 and meet the roof
    // at 2.7.
    Beam(b, {s * 0.6f, 1.5f, -0.3f}, {s * 0.6f, 2.7f, -0.4f}, 0.06f, 0.06f, dark);
  }
  Cuboid(b, {-0.75f, 2.7f, -1.45f}, {0.75f, 2.82f, -0.25f}, paint);
  b.AddCylinder({0.25f, 1.9f, 1.5f}, Vec3::Up(), 0.06f, 0.8f, 6, dark);
}

}  // namespace ts::art::kit
