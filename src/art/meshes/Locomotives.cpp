// The nine locomotives. Big plain shapes in strong colours so each reads at phone size.
#include <cmath>
#include <span>
#include <vector>

#include "art/meshes/ArtKit.h"
#include "art/meshes/Liveries.h"

namespace ts::art::kit {

namespace {

constexpr float kHW = kHalfWidth;

// The first ring past each streamlined windscreen: the glass ends there and the
// nose begins (all a driver sees of the body from inside).
constexpr int kHighSpeedGlassEnd = 7, kBulletGlassEnd = 6, kStreamlinerGlassEnd = 5;

// Handrail along both sides at height y with posts every `pitch`.
void Handrails(MeshBuilder& b, float x, float z0, float z1, float yBase, float y, float pitch, Color c) {
  for (float s : {-1.0f, 1.0f}) {
    Beam(b, {s * x, y, z0}, {s * x, y, z1}, 0.05f, 0.05f, c);
    // Rounds the number of gaps down, then stretches the step so that the last post lands on z1.
    // From -8.4 to 2.8 with pitch 2.4 there are 4 gaps and 5 posts, 2.8 apart. The run must be at
    // least one pitch long, or posts is 1 and the step divides by zero.
    int posts = static_cast<int>(std::floor((z1 - z0) / pitch)) + 1;
    float step = (z1 - z0) / static_cast<float>(posts - 1);
    for (int k = 0; k < posts; ++k) {
      float z = z0 + step * static_cast<float>(k);
      Beam(b, {s * x, yBase, z}, {s * x, y, z}, 0.05f, 0.05f, c);
    }
  }
}

// Alternating bars across the face of a buffer beam, the shunting warning pattern.
void HazardBars(MeshBuilder& b, float zFace, float dir, Color bar) {
  for (int k = 0; k < 4; ++k) {
    // Gives x = -1.08, -0.36, 0.36 and 1.08, centred on the beam.
    float x = -1.08f + 0.72f * static_cast<float>(k);
    // dir is 1 for a face looking to +z and -1 for -z; it moves the bars outward from the face at
    // either end.
    b.AddBox({x, 1.06f, zFace + dir * 0.012f}, {0.3f, 0.6f, 0.03f}, bar, Quat::AngleAxis(35.0f, Vec3::Forward()));
  }
}

// Pantograph on the roof at zc; raised or folded down.
void Pantograph(MeshBuilder& b, float roof, float zc, bool raised) {
  const Color frame = Rgb(60, 62, 66), insulator = Rgb(185, 110, 70), head = kSilver;
  for (float sx : {-0.55f, 0.55f}) {
    for (float dz : {-0.55f, 0.55f}) {
      b.AddCylinder({sx, roof + 0.13f, zc + dz}, Vec3::Up(), 0.07f, 0.26f, 6, insulator);
    }
  }
  Cuboid(b, {-0.75f, roof + 0.26f, zc - 0.7f}, {0.75f, roof + 0.34f, zc + 0.7f}, frame);
  // Knee and head each have a raised and a folded position, and the arms are drawn between
  // whatever points result. On a roof at 4.04 the head is at 5.99 raised and 4.66 folded.
  float knee = raised ? roof + 1.15f : roof + 0.5f;
  float top = raised ? roof + 1.95f : roof + 0.62f;
  float kneeZ = raised ? zc - 0.55f : zc - 0.85f;
  float headZ = raised ? zc + 0.3f : zc + 0.55f;
  for (float sx : {-0.35f, 0.35f}) {
    // The two lower arms close in from 0.35 to 0.14 either side of the centre at the knee, where
    // the single upper arm takes over.
    Beam(b, {sx, roof + 0.38f, zc + 0.55f}, {sx * 0.4f, knee, kneeZ}, 0.07f, 0.07f, frame);
  }
  Beam(b, {0, knee, kneeZ}, {0, top, headZ}, 0.07f, 0.07f, frame);
  Cuboid(b, {-0.85f, top, headZ - 0.12f}, {0.85f, top + 0.07f, headZ + 0.12f}, head);
  // The ends of the head bend down by about 0.18 over the last 0.2 on each side.
  for (float s : {-1.0f, 1.0f}) {
    Beam(b, {s * 0.85f, top + 0.035f, headZ}, {s * 1.05f, top - 0.15f, headZ}, 0.05f, 0.05f, head);
  }
}

// ---------------------------------------------------------------- 0: green shunter
void Shunter(MeshBuilder& b, bool cab) {
  // Modelled with the cab at -z, so all z values here are reversed once Build has turned the
  // result. With cab set, the cab walls, roof and panes are left out and the rest stays.
  const Color green = Liveries()[0].body, roof = Liveries()[0].roof, grille = Shade(green, 0.55f);
  Underframe(b, -6.6f, 6.6f, kBlack);
  BufferBeam(b, 6.8f, 1, kYellow);
  BufferBeam(b, -6.8f, -1, kYellow);
  HazardBars(b, 6.8f, 1, kBlack);
  HazardBars(b, -6.8f, -1, kBlack);
  // Tall cab at one end, long low hood at the other (built cab at -z; turned round below so it leads).
  if (!cab) {
    Cuboid(b, {-kHW, kFrameTop, -6.5f}, {kHW, 4.0f, -3.2f}, green);
    Cuboid(b, {-kHW - 0.08f, 4.0f, -6.62f}, {kHW + 0.08f, 4.16f, -3.08f}, roof);
    SideWindows(b, kHW, -6.2f, -3.5f, 2, 2.6f, 3.55f, kGlass);
    EndPane(b, -3.2f, 1, -1.25f, -0.15f, 3.2f, 3.8f, kGlass);
    EndPane(b, -3.2f, 1, 0.15f, 1.25f, 3.2f, 3.8f, kGlass);
    EndPane(b, -6.5f, -1, -1.2f, -0.2f, 2.7f, 3.7f, kGlass);
    EndPane(b, -6.5f, -1, 0.2f, 1.2f, 2.7f, 3.7f, kGlass);
  }
  // The outline runs counter-clockwise in x and y, as do the other prism sections here; keep that
  // order when moving points, since it decides which way the faces look.
  const Vec2 hood[] = {{-1.05f, kFrameTop}, {1.05f, kFrameTop}, {1.05f, 2.85f},
                       {0.8f, 3.1f},        {-0.8f, 3.1f},      {-1.05f, 2.85f}};
  b.AddPrism(hood, -3.2f, 6.5f, green);
  for (int k = 0; k < 3; ++k) {
    float z = 0.2f + 1.7f * static_cast<float>(k);
    SideWindows(b, 1.05f, z, z + 1.2f, 1, 1.85f, 2.65f, grille);
  }
  Cuboid(b, {-1.05f, 1.45f, 6.5f}, {1.05f, 2.05f, 6.54f}, kYellow);
  b.AddCylinder({0, 3.3f, 4.3f}, Vec3::Up(), 0.15f, 0.5f, 8, kBlack);
  Headlamp(b, {0.62f, 2.45f, 6.5f}, 1, 0.15f);
  Headlamp(b, {-0.62f, 2.45f, 6.5f}, 1, 0.15f);
  Headlamp(b, {0.9f, 2.0f, -6.5f}, -1, 0.14f);
  Headlamp(b, {-0.9f, 2.0f, -6.5f}, -1, 0.14f);
  for (float s : {-1.0f, 1.0f}) {
    // Posts are placed by hand because their gaps differ (3, 3 and 1.4), which Handrails cannot
    // do.
    Beam(b, {s * 1.32f, 2.3f, -3.1f}, {s * 1.32f, 2.3f, 6.4f}, 0.05f, 0.05f, kYellow);
    for (float z : {-1.0f, 2.0f, 5.0f, 6.4f}) {
      Beam(b, {s * 1.32f, kFrameTop, z}, {s * 1.32f, 2.3f, z}, 0.05f, 0.05f, kYellow);
    }
  }
}

// ---------------------------------------------------------------- 1 and 5: steam
struct SteamStyle {
  // Filled by position in Build. Along z the values must satisfy rear < cabZ0 < cabZ1 < front,
  // with room for the tender behind the cab and the boiler before it, because Steam derives the
  // lengths of those parts by subtraction.
  Color body, band, smokebox, beam, dome, roof;
  float front;  // front buffer beam face
  float rear;   // tender rear beam face
  float boilerR, boilerY;
  float cabZ0, cabZ1, cabTop;
  // Top of the coping; the tank stops 0.12 lower and the coal starts here.
  float tenderTop;
  float chimneyH;
  bool deflectors;
};

// Adds what surrounds the driver, and so is called only for the outside view. runTop is the top of
// the running board, on which the plate and sheets stand.
void SteamCabShell(MeshBuilder& b, const SteamStyle& s, float runTop) {
  Cuboid(b, {-kHW, runTop, s.cabZ1 - 0.15f}, {kHW, s.cabTop, s.cabZ1}, s.body);
  for (float sx : {-1.0f, 1.0f}) {
    b.AddCylinder({sx * 1.02f, s.cabTop - 0.65f, s.cabZ1 + 0.01f}, Vec3::Forward(), 0.22f, 0.04f, 10, kGlass);
    // Each side is a low sheet up to 2.75, a post at either end above it, and glass filling the
    // opening. For locomotive 1 the glass runs from -2.0 to -0.45. It is half as thick as the
    // sheet, so it sits back from the surface.
    Cuboid(b, {sx * kHW - 0.06f, runTop, s.cabZ0}, {sx * kHW + 0.06f, 2.75f, s.cabZ1}, s.body);
    Cuboid(b, {sx * kHW - 0.06f, 2.75f, s.cabZ1 - 0.45f}, {sx * kHW + 0.06f, s.cabTop, s.cabZ1}, s.body);
    Cuboid(b, {sx * kHW - 0.06f, 2.75f, s.cabZ0}, {sx * kHW + 0.06f, s.cabTop, s.cabZ0 + 0.3f}, s.body);
    Cuboid(b, {sx * kHW - 0.03f, 2.75f, s.cabZ0 + 0.3f}, {sx * kHW + 0.03f, s.cabTop - 0.1f, s.cabZ1 - 0.45f}, kGlass);
  }
  // A hair short of the side sheets' ends, so its ends do not share their planes.
  SideStripe(b, kHW + 0.06f, s.cabZ0 + 0.002f, s.cabZ1 - 0.002f, 2.0f, 2.14f, s.band);
  {
    std::vector<Vec2> roof;
    const int n = 7;
    // Traces the underside from left to right; the next loop returns along the top, 0.09 higher,
    // to close the outline. t goes from -1 to 1, so 1 - t * t is 0 at the eaves and 1 in the
    // middle, where the arch rises by 0.28.
    for (int k = 0; k < n; ++k) {
      float x = -1.56f + 3.12f * static_cast<float>(k) / (n - 1);
      float t = x / 1.56f;
      roof.push_back({x, s.cabTop + 0.28f * (1 - t * t)});
    }
    for (int k = n - 1; k >= 0; --k) {
      float x = -1.56f + 3.12f * static_cast<float>(k) / (n - 1);
      float t = x / 1.56f;
      roof.push_back({x, s.cabTop + 0.09f + 0.28f * (1 - t * t)});
    }
    b.AddPrism(roof, s.cabZ0 - 0.15f, s.cabZ1 + 0.1f, s.roof);
  }
}

// Works back from the front beam and out from the cab: smokebox and boiler fill the space between
// them, and the tender fills what is left behind the cab. Both steam engines use it with different
// numbers, so a fixed offset changed here moves parts on both.
void Steam(MeshBuilder& b, const SteamStyle& s, bool cab) {
  const float smokeLen = 1.4f;
  // For locomotive 1, with front at 8.8, the smokebox runs from 6.95 to 8.35.
  const float smokeZ1 = s.front - 0.45f, smokeZ0 = smokeZ1 - smokeLen;
  const float runTop = 1.55f;
  // Engine frame, running board and front beam.
  Cuboid(b, {-1.1f, 0.95f, s.cabZ0}, {1.1f, 1.45f, s.front - 0.2f}, kBlack);
  Cuboid(b, {-kHW, 1.45f, s.cabZ0}, {kHW, runTop, s.front - 0.2f}, s.body);
  // The edging strips stand off the running board's sides: sunk into it, their tops and
  // ends would lie in its faces and flicker with them.
  for (float sx : {-1.0f, 1.0f})
    Cuboid(b, {sx * kHW, 1.45f, s.cabZ0}, {sx * (kHW + 0.023f), runTop, s.front - 0.2f}, s.band);
  BufferBeam(b, s.front, 1, s.beam);
  // Cylinders low at the front.
  for (float sx : {-1.0f, 1.0f}) {
    // Placed by its centre: a length of 1.4 about front - 1.6 ends at front - 0.9, where the cover
    // in the next call begins with a slight overlap.
    b.AddCylinder({sx * 1.12f, 1.2f, s.front - 1.6f}, Vec3::Forward(), 0.36f, 1.4f, 10, s.body);
    b.AddCylinder({sx * 1.12f, 1.2f, s.front - 0.88f}, Vec3::Forward(), 0.3f, 0.06f, 10, s.band);
  }
  // Boiler, smokebox and its door.
  const float boilerZ0 = s.cabZ1 - 0.3f;
  // The boiler starts 0.3 behind the front of the cab, past the 0.15 thick plate, so the joint is
  // closed. For locomotive 1 it spans -0.3 to 6.95, centred on 3.325.
  b.AddCylinder({0, s.boilerY, (boilerZ0 + smokeZ0) * 0.5f}, Vec3::Forward(), s.boilerR, smokeZ0 - boilerZ0, 14,
                s.body);
  // A radius 0.05 larger than the boiler's keeps the two surfaces apart and leaves a visible step.
  b.AddCylinder({0, s.boilerY, (smokeZ0 + smokeZ1) * 0.5f}, Vec3::Forward(), s.boilerR + 0.05f, smokeLen, 14,
                s.smokebox);
  b.AddCylinder({0, s.boilerY, smokeZ1 + 0.03f}, Vec3::Forward(), s.boilerR * 0.82f, 0.06f, 14,
                Shade(s.smokebox, 1.4f));
  Cuboid(b, {-0.05f, s.boilerY - 0.25f, smokeZ1 + 0.05f}, {0.05f, s.boilerY + 0.25f, smokeZ1 + 0.1f}, kSilver);
  // Fills the space between running board and smokebox; its top is hidden inside the cylinder at
  // mid height.
  Cuboid(b, {-0.6f, runTop, smokeZ0 + 0.1f}, {0.6f, s.boilerY, smokeZ1 - 0.1f}, s.smokebox);
  for (int k = 1; k <= 3; ++k) {
    // Places bands at a quarter, half and three quarters of the boiler, leaving its two ends
    // plain.
    float z = boilerZ0 + (smokeZ0 - boilerZ0) * static_cast<float>(k) / 4.0f;
    b.AddCylinder({0, s.boilerY, z}, Vec3::Forward(), s.boilerR + 0.02f, 0.12f, 14, s.band);
  }
  // Chimney, dome, safety valve.
  const float crown = s.boilerY + s.boilerR;
  const float chimneyZ = (smokeZ0 + smokeZ1) * 0.5f;
  // Starts 0.1 below the crown because the boiler curves away on either side, and a foot set level
  // with the crown would leave gaps. The dome is sunk by the same amount.
  b.AddCylinder({0, crown - 0.1f + s.chimneyH * 0.5f, chimneyZ}, Vec3::Up(), 0.27f, s.chimneyH, 10, s.smokebox);
  b.AddCylinder({0, crown - 0.1f + s.chimneyH, chimneyZ}, Vec3::Up(), 0.36f, 0.14f, 10, s.smokebox);
  const float domeZ = (boilerZ0 + smokeZ0) * 0.5f;
  b.AddCylinder({0, crown + 0.15f, domeZ}, Vec3::Up(), 0.36f, 0.5f, 10, s.dome);
  // A flattened cap centred on the top of the cylinder, with the same radius so that no edge
  // shows.
  b.AddEllipsoid({0, crown + 0.4f, domeZ}, {0.36f, 0.2f, 0.36f}, 1, s.dome);
  b.AddCylinder({0, crown + 0.1f, boilerZ0 + 0.7f}, Vec3::Up(), 0.14f, 0.45f, 8, s.dome);
  // Sand boxes on the running board.
  for (float sx : {-1.0f, 1.0f})
    Cuboid(b, {sx * 1.25f - 0.17f, runTop, domeZ - 0.4f}, {sx * 1.25f + 0.17f, runTop + 0.45f, domeZ + 0.4f}, s.body);
  // Set for locomotive 5 only. The plates hang just inside the running board's edge and reach a
  // little past both ends of the smokebox.
  if (s.deflectors) {
    for (float sx : {-1.0f, 1.0f}) {
      Cuboid(b, {sx * (kHW - 0.03f) - 0.03f, runTop, smokeZ0 - 0.3f},
             {sx * (kHW - 0.03f) + 0.03f, s.boilerY + s.boilerR * 0.55f, smokeZ1 + 0.1f}, s.smokebox);
    }
  }
  // Cab: spectacle plate, side sheets, window glass, arched roof.
  if (!cab) SteamCabShell(b, s, runTop);

  // Front lamps on the beam.
  Headlamp(b, {0.7f, 1.65f, s.front - 0.08f}, 1, 0.12f);
  Headlamp(b, {-0.7f, 1.65f, s.front - 0.08f}, 1, 0.12f);
  Headlamp(b, {0, crown - 0.05f, smokeZ1 + 0.02f}, 1, 0.13f);
  // Tender.
  const float tz1 = s.cabZ0 - 0.25f, tz0 = s.rear + 0.2f;
  Cuboid(b, {-1.2f, 0.95f, tz0}, {1.2f, 1.45f, tz1}, kBlack);
  // The tank stops under the coping band round its top, so the two tops do not share a plane.
  Cuboid(b, {-1.4f, 1.45f, tz0}, {1.4f, s.tenderTop - 0.12f, tz1}, s.body);
  // Wider than the tank by 0.07 a side and longer by 0.04 at each end, so it stands out all round.
  Cuboid(b, {-1.47f, s.tenderTop - 0.12f, tz0 - 0.04f}, {1.47f, s.tenderTop, tz1 + 0.04f}, s.band);
  // Centred between the bottom of the tank and tenderTop: for locomotive 1 that is 2.375, give or
  // take 0.08.
  SideStripe(b, 1.4f, tz0 + 0.3f, tz1 - 0.3f, (1.45f + s.tenderTop) * 0.5f - 0.08f,
             (1.45f + s.tenderTop) * 0.5f + 0.08f, s.band);
  const Vec2 coal[] = {
      {-1.25f, s.tenderTop}, {1.25f, s.tenderTop}, {0.8f, s.tenderTop + 0.55f}, {-0.8f, s.tenderTop + 0.55f}};
  b.AddPrism(coal, tz0 + 0.6f, tz1 - 0.45f, kBlack);
  for (int k = 0; k < 5; ++k) {
    // Seeds 11 and 12 separate the x and z series, and k picks the lump, so the heap comes out the
    // same at each build.
    float x = -0.6f + 1.2f * Hash01(11, static_cast<uint32_t>(k));
    float z = tz0 + 1.0f + (tz1 - tz0 - 2.0f) * Hash01(12, static_cast<uint32_t>(k));
    b.AddSphere({x, s.tenderTop + 0.55f, z}, 0.22f, 0, Rgb(45, 45, 48));
  }
  BufferBeam(b, s.rear, -1, s.beam);
  Headlamp(b, {0.8f, 1.65f, s.rear + 0.08f}, -1, 0.12f);
  Headlamp(b, {-0.8f, 1.65f, s.rear + 0.08f}, -1, 0.12f);
}

// ---------------------------------------------------------------- 2: blue freight diesel
void FreightDiesel(MeshBuilder& b, bool cab) {
  // The body is a plain prism between -8 and 8 with a nose at either end. With cab set, the front
  // nose, its windscreen and its side panes are skipped, while the rear end stays.
  const Color blue = Liveries()[2].body, roof = Liveries()[2].roof, door = Shade(blue, 0.7f);
  Underframe(b, -9.6f, 9.6f, kBlack);
  BufferBeam(b, 9.8f, 1, kYellow);
  BufferBeam(b, -9.8f, -1, kYellow);
  Cuboid(b, {-1.15f, 0.45f, -3.2f}, {1.15f, 1.0f, 3.2f}, Shade(kSteel, 0.6f));
  const Vec2 body[] = {{-kHW, kFrameTop}, {kHW, kFrameTop}, {kHW, 3.6f}, {1.15f, 4.0f}, {-1.15f, 4.0f}, {-kHW, 3.6f}};
  b.AddPrism(body, -8.0f, 8.0f, blue);
  // Side outlines are given as (z, y) and drawn out across x. The rear one is not just negated:
  // its points are also reordered, so that both run the same way round and the faces look outward.
  const Vec2 noseF[] = {{8.0f, kFrameTop}, {9.6f, kFrameTop}, {9.6f, 2.9f}, {9.15f, 3.95f}, {8.0f, 4.0f}};
  const Vec2 noseR[] = {{-9.6f, kFrameTop}, {-8.0f, kFrameTop}, {-8.0f, 4.0f}, {-9.15f, 3.95f}, {-9.6f, 2.9f}};
  // From the cab nothing of the nose shows: it is all under the windscreen.
  if (!cab) SideExtrude(b, noseF, -kHW, kHW, blue);
  SideExtrude(b, noseR, -kHW, kHW, blue);
  // Two panes of 1.17 leave a bar 0.16 wide in the middle.
  for (float x0 : {-1.25f, 0.08f}) {
    if (!cab) SlopePanel(b, {9.6f, 2.95f}, {9.17f, 3.9f}, x0, x0 + 1.17f, 0.01f, kGlass);
    // Listed top point first, the reverse of the front pane, so that the glass faces backwards.
    SlopePanel(b, {-9.17f, 3.9f}, {-9.6f, 2.95f}, x0, x0 + 1.17f, 0.01f, kGlass);
  }
  Cuboid(b, {-kHW, kFrameTop + 0.05f, 9.6f}, {kHW, 2.8f, 9.64f}, kYellow);
  Cuboid(b, {-kHW, kFrameTop + 0.05f, -9.64f}, {kHW, 2.8f, -9.6f}, kYellow);
  for (float x : {-0.85f, 0.85f}) {
    Headlamp(b, {x, 2.2f, 9.64f}, 1, 0.16f);
    Headlamp(b, {x, 2.2f, -9.64f}, -1, 0.16f);
  }
  if (!cab) SideWindows(b, kHW, 8.35f, 9.45f, 1, 2.95f, 3.6f, kGlass);
  SideWindows(b, kHW, -9.45f, -8.35f, 1, 2.95f, 3.6f, kGlass);
  SideWindows(b, kHW, 7.3f, 7.95f, 1, 1.6f, 3.5f, door);
  SideWindows(b, kHW, -7.95f, -7.3f, 1, 1.6f, 3.5f, door);
  SideStripe(b, kHW, -9.6f, 9.6f, 2.3f, 2.45f, kWhite);
  for (int k = 0; k < 4; ++k) {
    // Grilles start at -6.0, -2.8, 0.4 and 3.6; the last ends at 5.6, clear of the door at 7.3.
    float z = -6.0f + 3.2f * static_cast<float>(k);
    SideWindows(b, kHW, z, z + 2.0f, 1, 2.7f, 3.35f, Shade(blue, 0.5f));
  }
  Cuboid(b, {-1.1f, 4.0f, -7.5f}, {1.1f, 4.05f, 7.5f}, roof);
  for (float z : {-5.5f, -3.5f, -1.5f}) {
    // Centred on 4.1 and 0.12 high, so its foot is just inside the roof strip, whose top is 4.05.
    b.AddCylinder({0, 4.1f, z}, Vec3::Up(), 0.55f, 0.12f, 12, kBlack);
    b.AddCylinder({0, 4.18f, z}, Vec3::Up(), 0.15f, 0.06f, 6, kSteel);
  }
  Cuboid(b, {-0.35f, 4.05f, 2.0f}, {0.35f, 4.45f, 3.0f}, roof);
  for (float x : {-0.15f, 0.15f}) b.AddCylinder({x, 4.15f, 7.6f}, Vec3::Forward(), 0.07f, 0.4f, 6, kSteel);
}

// ---------------------------------------------------------------- 3: yellow/grey electric
void Electric(MeshBuilder& b, bool cab) {
  // Built like the freight diesel, with a prism between two noses, and with the same front parts
  // left out when cab is set.
  const Color grey = Liveries()[3].body, yellow = Liveries()[3].second, roof = Liveries()[3].roof;
  Underframe(b, -8.6f, 8.6f, kBlack);
  BufferBeam(b, 8.8f, 1, yellow);
  BufferBeam(b, -8.8f, -1, yellow);
  const Vec2 body[] = {{-kHW, kFrameTop}, {kHW, kFrameTop}, {kHW, 3.5f},     {1.25f, 3.85f},
                       {0.8f, 4.0f},      {-0.8f, 4.0f},    {-1.25f, 3.85f}, {-kHW, 3.5f}};
  b.AddPrism(body, -7.6f, 7.6f, grey);
  const Vec2 noseF[] = {{7.6f, kFrameTop}, {8.6f, kFrameTop}, {8.6f, 2.7f}, {8.15f, 3.85f}, {7.6f, 3.95f}};
  const Vec2 noseR[] = {{-8.6f, kFrameTop}, {-7.6f, kFrameTop}, {-7.6f, 3.95f}, {-8.15f, 3.85f}, {-8.6f, 2.7f}};
  if (!cab) SideExtrude(b, noseF, -kHW, kHW, yellow);
  SideExtrude(b, noseR, -kHW, kHW, yellow);
  if (!cab) SlopePanel(b, {8.6f, 2.75f}, {8.17f, 3.8f}, -1.2f, 1.2f, 0.01f, kGlass);
  SlopePanel(b, {-8.17f, 3.8f}, {-8.6f, 2.75f}, -1.2f, 1.2f, 0.01f, kGlass);
  SideStripe(b, kHW, -7.6f, 7.6f, 2.15f, 2.4f, yellow);
  SideStripe(b, kHW, -7.6f, 7.6f, 1.35f, 1.5f, Shade(grey, 0.6f));
  if (!cab) SideWindows(b, kHW, 7.7f, 8.5f, 1, 2.8f, 3.45f, kGlass);
  SideWindows(b, kHW, -8.5f, -7.7f, 1, 2.8f, 3.45f, kGlass);
  SideWindows(b, kHW, -5.5f, 5.5f, 5, 2.8f, 3.3f, kGlass);
  Cuboid(b, {-0.8f, 4.0f, -7.4f}, {0.8f, 4.04f, 7.4f}, roof);
  // 4.04 is the top of the roof strip, not of the body. The leading pantograph is up and the
  // trailing one is folded.
  Pantograph(b, 4.04f, 4.2f, true);
  Pantograph(b, 4.04f, -4.2f, false);
  Beam(b, {0, 4.45f, -3.3f}, {0, 4.45f, 3.3f}, 0.06f, 0.06f, Rgb(185, 110, 70));
  Cuboid(b, {-0.5f, 4.04f, -1.2f}, {0.5f, 4.45f, 1.2f}, roof);
  for (float x : {-0.8f, 0.8f}) {
    Headlamp(b, {x, 2.25f, 8.6f}, 1, 0.15f);
    Headlamp(b, {x, 2.25f, -8.6f}, -1, 0.15f);
  }
  // Sits at the top of the front nose, so it is left out together with it.
  if (!cab) Headlamp(b, {0, 3.9f, 8.16f}, 1, 0.12f);
}

// ---------------------------------------------------------------- 4: white/red high-speed nose
void HighSpeed(MeshBuilder& b, bool cab) {
  const Livery& lv = Liveries()[4];
  // Each ring gives z, the scale in x and y, and an offset. The offset stays at 1.1, so the
  // section shrinks towards the floor and the nose slopes down: the roof, 4.02 at full size, is at
  // about 1.45 on the last ring.
  const LoftRing rings[] = {
      {-9.8f, {1, 1}, {0, 1.1f}},        {2.0f, {1, 1}, {0, 1.1f}},         {3.5f, {0.99f, 0.95f}, {0, 1.1f}},
      {5.0f, {0.95f, 0.85f}, {0, 1.1f}}, {6.3f, {0.88f, 0.72f}, {0, 1.1f}}, {7.5f, {0.78f, 0.57f}, {0, 1.1f}},
      {8.5f, {0.64f, 0.42f}, {0, 1.1f}}, {9.3f, {0.45f, 0.28f}, {0, 1.1f}}, {9.85f, {0.18f, 0.12f}, {0, 1.1f}}};
  const Profile& p = StreamProfile(StreamShape::Wedge);
  // From the cab only the nose ahead of the windscreen shows.
  const int first = cab ? kHighSpeedGlassEnd : 0;
  // With cab set, the loft starts at ring 7 and keeps only the rings at 9.3 and 9.85.
  b.AddLoft(p.points, std::span(rings).subspan(static_cast<size_t>(first)), [&](int r, int seg) {
    // r counts from the start of the shortened span. Adding first restores the index in the full
    // table, so the colour tests below hold for both views.
    const int ring = r + first;
    // Answered before the band lookup, as a negative seg has no band. Ring 0 is the rear end and
    // takes the body colour; otherwise it is the nose.
    if (seg < 0) return ring == 0 ? lv.body : lv.second;
    Band band = p.bands[static_cast<size_t>(seg)];
    // Must come before the glass test, which has no upper limit of its own and would carry the
    // windscreen on to the tip.
    if (ring >= kHighSpeedGlassEnd) return band == Band::Under ? lv.under : lv.second;
    if (ring >= 4 && (band == Band::Roof || band == Band::Window)) return kGlass;
    return BandColor(lv, band);
  });
  Cuboid(b, {-0.9f, 0.6f, 8.4f}, {0.9f, 1.1f, 9.55f}, Shade(lv.second, 0.7f));
  if (!cab) {
    SideWindows(b, kHW, -8.6f, 1.4f, 6, 2.65f, 3.1f, kGlass);
    SideWindows(b, kHW, 2.2f, 3.0f, 1, 1.5f, 3.05f, Shade(lv.body, 0.8f));
  }
  Headlamp(b, {0.5f, 1.5f, 9.05f}, 1, 0.12f);
  Headlamp(b, {-0.5f, 1.5f, 9.05f}, 1, 0.12f);
  // Its foot at 4.0 is just under the roof line at 4.02, so no gap shows.
  if (!cab) Cuboid(b, {-0.7f, 4.0f, -6.5f}, {0.7f, 4.25f, -2.5f}, Rgb(120, 124, 130));
  Cuboid(b, {-0.5f, 0.8f, -10.05f}, {0.5f, 1.3f, -9.8f}, kBlack);
  Headlamp(b, {0.9f, 1.6f, -9.8f}, -1, 0.12f, kRed);
  Headlamp(b, {-0.9f, 1.6f, -9.8f}, -1, 0.12f, kRed);
}

// ---------------------------------------------------------------- 6: orange road switcher
void RoadSwitcher(MeshBuilder& b, bool cab) {
  // The cab stands between two hoods: long from -8.2 to 2.9, cab from 2.9 to 5.5, short from 5.5
  // to 8.2. Move one of these limits and its neighbour must follow.
  const Color orange = Liveries()[6].body, dark = Liveries()[6].roof, rail = kYellow;
  Cuboid(b, {-1.5f, 1.15f, -8.6f}, {1.5f, 1.45f, 8.6f}, kBlack);
  SideStripe(b, 1.5f, -8.6f, 8.6f, 1.22f, 1.32f, kWhite);
  const Vec2 pilotF[] = {{8.0f, 0.45f}, {8.35f, 0.45f}, {8.75f, 1.45f}, {8.0f, 1.45f}};
  // As with the diesel noses, the points are reordered as well as negated to keep the outline
  // running the same way round.
  const Vec2 pilotR[] = {{-8.35f, 0.45f}, {-8.0f, 0.45f}, {-8.0f, 1.45f}, {-8.75f, 1.45f}};
  SideExtrude(b, pilotF, -1.4f, 1.4f, orange);
  SideExtrude(b, pilotR, -1.4f, 1.4f, orange);
  Cuboid(b, {-0.15f, 0.9f, 8.55f}, {0.15f, 1.15f, 9.05f}, dark);
  Cuboid(b, {-0.15f, 0.9f, -9.05f}, {0.15f, 1.15f, -8.55f}, dark);
  const Vec2 longHood[] = {{-0.95f, 1.45f}, {0.95f, 1.45f},  {0.95f, 3.5f},
                           {0.75f, 3.75f},  {-0.75f, 3.75f}, {-0.95f, 3.5f}};
  // A low short hood, so the driver sees the line over it.
  const Vec2 shortHood[] = {{-0.95f, 1.45f}, {0.95f, 1.45f},  {0.95f, 2.55f},
                            {0.75f, 2.75f},  {-0.75f, 2.75f}, {-0.95f, 2.55f}};
  b.AddPrism(longHood, -8.2f, 2.9f, orange);
  b.AddPrism(shortHood, 5.5f, 8.2f, orange);
  SideStripe(b, 0.95f, -8.2f, 2.9f, 2.05f, 2.2f, kWhite);
  SideStripe(b, 0.95f, 5.5f, 8.2f, 2.05f, 2.2f, kWhite);
  for (int k = 0; k < 4; ++k) {
    float z = -7.4f + 2.4f * static_cast<float>(k);
    SideWindows(b, 0.95f, z, z + 0.25f, 1, 1.6f, 3.3f, Shade(orange, 0.6f));
  }
  SideWindows(b, 0.95f, -7.9f, -6.6f, 1, 2.4f, 3.3f, dark);
  // Cab.
  if (!cab) {
    Cuboid(b, {-kHW, 1.45f, 2.9f}, {kHW, 4.15f, 5.5f}, orange);
    Cuboid(b, {-1.52f, 4.15f, 2.8f}, {1.52f, 4.28f, 5.6f}, dark);
    SideWindows(b, kHW, 3.05f, 5.35f, 2, 3.0f, 3.8f, kGlass);
    // The front panes start at 3.2, above the short hood's top at 2.75.
    EndPane(b, 5.5f, 1, -1.2f, -0.1f, 3.2f, 3.95f, kGlass);
    EndPane(b, 5.5f, 1, 0.1f, 1.2f, 3.2f, 3.95f, kGlass);
    // The long hood covers the middle of this wall up to 3.75 and out to 0.95, so only narrow
    // panes from 1.0 to 1.35 fit beside it.
    EndPane(b, 2.9f, -1, -1.35f, -1.0f, 3.0f, 3.8f, kGlass);
    EndPane(b, 2.9f, -1, 1.0f, 1.35f, 3.0f, 3.8f, kGlass);
  }
  Headlamp(b, {0, 2.4f, 8.2f}, 1, 0.18f);
  EndPane(b, 8.2f, 1, -0.7f, -0.35f, 2.3f, 2.5f, kWhite);
  EndPane(b, 8.2f, 1, 0.35f, 0.7f, 2.3f, 2.5f, kWhite);
  Headlamp(b, {0, 3.35f, -8.2f}, -1, 0.18f);
  for (float x : {-1.1f, 1.1f}) {
    Headlamp(b, {x, 1.3f, 8.6f}, 1, 0.09f);
    Headlamp(b, {x, 1.3f, -8.6f}, -1, 0.09f);
  }
  // The rail is split into two runs that leave out the cab. The rear one gets 5 posts and the
  // front one, 2.8 long, gets 2.
  Handrails(b, 1.42f, -8.4f, 2.8f, 1.45f, 2.5f, 2.4f, rail);
  Handrails(b, 1.42f, 5.6f, 8.4f, 1.45f, 2.5f, 2.4f, rail);
  Cuboid(b, {-1.2f, 0.5f, -3.5f}, {1.2f, 1.15f, 1.5f}, kBlack);
  for (float z : {-1.2f, -2.4f}) Cuboid(b, {-0.15f, 3.75f, z - 0.2f}, {0.15f, 4.0f, z + 0.2f}, dark);
  b.AddCylinder({0, 3.8f, -5.6f}, Vec3::Up(), 0.5f, 0.1f, 12, dark);
  Cuboid(b, {-0.6f, 3.75f, 0.6f}, {0.6f, 3.95f, 2.4f}, Shade(orange, 0.8f));
  b.AddFrustum({0, 2.75f, 7.0f}, Vec3::Up(), 0.08f, 0.18f, 0.3f, 8, Rgb(205, 165, 60));
  // The horns stand on the cab roof and would hang in the air without it.
  if (!cab)
    for (float x : {-0.2f, 0.2f}) b.AddCylinder({x, 4.38f, 4.0f}, Vec3::Forward(), 0.06f, 0.4f, 6, kSteel);
}

// ---------------------------------------------------------------- 7: silver bullet
void Bullet(MeshBuilder& b, bool cab) {
  const Livery& lv = Liveries()[7];
  // The offset stays at 1.0, so this nose also sinks towards the floor as it narrows, over a
  // longer taper from 1.5 to 10.0.
  const LoftRing rings[] = {{-9.8f, {1, 1}, {0, 1.0f}},        {1.5f, {1, 1}, {0, 1.0f}},
                            {3.0f, {0.98f, 0.9f}, {0, 1.0f}},  {4.5f, {0.93f, 0.76f}, {0, 1.0f}},
                            {6.0f, {0.84f, 0.6f}, {0, 1.0f}},  {7.2f, {0.72f, 0.46f}, {0, 1.0f}},
                            {8.3f, {0.56f, 0.34f}, {0, 1.0f}}, {9.2f, {0.38f, 0.24f}, {0, 1.0f}},
                            {9.75f, {0.2f, 0.15f}, {0, 1.0f}}, {10.0f, {0.06f, 0.08f}, {0, 1.0f}}};
  const Profile& p = StreamProfile(StreamShape::Round);
  const int first = cab ? kBulletGlassEnd : 0;
  b.AddLoft(p.points, std::span(rings).subspan(static_cast<size_t>(first)), [&](int r, int seg) {
    // Index in the full ring table, as in HighSpeed; with cab set, r = 0 means ring 6 at z = 8.3.
    const int ring = r + first;
    if (seg < 0) return lv.body;
    Band band = p.bands[static_cast<size_t>(seg)];
    // Only roof edges become glass here, from ring 3 up to the limit, so the sides of the nose
    // keep their livery.
    if (ring >= 3 && ring < kBulletGlassEnd && band == Band::Roof) return kGlass;
    return BandColor(lv, band);
  });
  // Ends at 1.0, before the body starts to narrow at 1.5; further on, its straight sides would
  // stick out of the taper.
  Cuboid(b, {-1.35f, 0.7f, -9.6f}, {1.35f, 1.05f, 1.0f}, Shade(lv.body, 0.75f));
  if (!cab) {
    SideWindows(b, 1.5f, -8.8f, 0.8f, 8, 2.6f, 2.95f, kGlass);
    SideWindows(b, 1.5f, 1.1f, 1.8f, 1, 1.2f, 2.9f, Shade(lv.body, 0.85f));
  }
  Headlamp(b, {0.42f, 1.35f, 9.35f}, 1, 0.1f);
  Headlamp(b, {-0.42f, 1.35f, 9.35f}, 1, 0.1f);
  if (!cab) Cuboid(b, {-0.5f, 3.9f, -7.0f}, {0.5f, 4.1f, -4.0f}, Shade(lv.body, 0.9f));
  Cuboid(b, {-0.5f, 0.8f, -10.05f}, {0.5f, 1.3f, -9.8f}, kBlack);
}

// ---------------------------------------------------------------- 8: purple/gold streamliner
void Streamliner(MeshBuilder& b, bool cab) {
  const Livery& lv = Liveries()[8];
  // Bullet nose that closes on mid height, 1930s style.
  auto ring = [](float z, float s) { return LoftRing{z, {s, s}, {0, 1.0f + (1 - s) * 0.9f}}; };
  // Scale and offset change together: at s = 0.2 the offset is 1.72 and the top 1.72 + 3.1 * 0.2 =
  // 2.34, so the tip is centred near 2.03. That is why the lamp below sits at 2.05; change the
  // ring formula and the lamp has to move too.
  const LoftRing rings[] = {ring(-9.3f, 1),   ring(5.0f, 1),     ring(6.0f, 0.97f), ring(7.0f, 0.9f),
                            ring(7.8f, 0.8f), ring(8.5f, 0.64f), ring(9.0f, 0.45f), ring(9.35f, 0.2f)};
  const Profile& p = StreamProfile(StreamShape::Tall);
  const int first = cab ? kStreamlinerGlassEnd : 0;
  b.AddLoft(p.points, std::span(rings).subspan(static_cast<size_t>(first)), [&](int r, int seg) {
    const int ring = r + first;
    if (seg < 0) return lv.body;
    Band band = p.bands[static_cast<size_t>(seg)];
    // Rings 3 and 4 carry the windscreen, so the cab view, which starts at ring 5, contains no
    // glass.
    if (ring >= 3 && ring < kStreamlinerGlassEnd && band == Band::Roof) return kGlass;
    return BandColor(lv, band);
  });
  if (!cab) {
    SideWindows(b, 1.5f, -8.2f, 4.2f, 7, 2.65f, 3.05f, kGlass);
    // Drawn 0.02 further out than the windows' plane, and left out with them in the cab view,
    // where the side they lie on is missing.
    SideStripe(b, 1.52f, -8.3f, 4.3f, 2.58f, 2.63f, lv.second);
    SideStripe(b, 1.52f, -8.3f, 4.3f, 3.07f, 3.12f, lv.second);
  }
  b.AddCylinder({0, 2.05f, 9.22f}, Vec3::Forward(), 0.36f, 0.12f, 14, lv.second);
  // Reaches 9.33 while the ring around it ends at 9.28, so the lens shows in front.
  b.AddCylinder({0, 2.05f, 9.3f}, Vec3::Forward(), 0.27f, 0.06f, 14, kLens);
  for (float s : {-1.0f, 1.0f}) {
    // s mirrors both the position and the angle, so the two wings sweep symmetrically.
    b.AddBox({s * 0.75f, 2.05f, 8.75f}, {0.9f, 0.06f, 0.5f}, lv.second, Quat::AngleAxis(s * 55.0f, Vec3::Up()));
  }
  Cuboid(b, {-0.6f, 0.8f, -9.55f}, {0.6f, 1.5f, -9.3f}, kBlack);
  Headlamp(b, {0.9f, 1.6f, -9.3f}, -1, 0.11f, kRed);
  Headlamp(b, {-0.9f, 1.6f, -9.3f}, -1, 0.11f, kRed);
}

}  // namespace

namespace {

// Picks the builder for one train. cab = true asks for the view from the driver's seat, and each
// builder then drops the parts that would surround the driver or block the view. An index outside
// 0 to 8 adds nothing.
void Build(int index, MeshBuilder& b, bool cab) {
  switch (index) {
    case 0: {
      // Built with its cab at the back; turned round so the cab leads and the
      // driver is not looking down the length of the hood.
      MeshBuilder shunter;
      // Collected in a builder of its own, so that the turn applies to the shunter alone and not
      // to anything b already holds.
      Shunter(shunter, cab);
      // A half turn about the vertical changes the sign of both x and z, bringing the cab from
      // -6.5 to -3.2 round to 3.2 to 6.5. As a rotation, not a mirroring, it leaves the faces
      // looking outward.
      b.Append(shunter, Mat4::TRS({}, Quat::AngleAxis(180.0f, Vec3::Up()), {1, 1, 1}));
      break;
    }
    case 1: {
      const Livery& lv = Liveries()[1];
      Steam(b,
            {lv.body, lv.second, Rgb(40, 40, 42), lv.body, lv.second, lv.second, 8.8f, -8.8f, 0.85f, 2.45f, -2.3f, 0.0f,
             3.9f, 3.3f, 1.1f, false},
            cab);
      break;
    }
    case 2: FreightDiesel(b, cab); break;
    case 3: Electric(b, cab); break;
    case 4: HighSpeed(b, cab); break;
    case 5: {
      const Livery& lv = Liveries()[5];
      // Larger boiler, shorter chimney: the crown is at 3.6 and the chimney reaches 3.6 - 0.1 +
      // 0.75 = 4.25, close to the 4.3 of locomotive 1.
      Steam(b,
            {lv.body, lv.second, Rgb(35, 35, 38), lv.second, lv.stripe, lv.body, 10.0f, -10.0f, 1.0f, 2.6f, -2.9f,
             -0.3f, 4.0f, 3.6f, 0.75f, true},
            cab);
      break;
    }
    case 6: RoadSwitcher(b, cab); break;
    case 7: Bullet(b, cab); break;
    case 8: Streamliner(b, cab); break;
    default: break;
  }
}

}  // namespace

void Locomotive(int index, MeshBuilder& b) { Build(index, b, false); }

// Shares Build with Locomotive, so a part moved there moves in both views.
void LocomotiveAhead(int index, MeshBuilder& b) { Build(index, b, true); }

}  // namespace ts::art::kit
