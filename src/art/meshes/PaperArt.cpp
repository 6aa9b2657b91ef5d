// The paper-train board's look: a ruled sheet on a desk, folded-paper cars
// (white, so a renderer's tint paints each train its colour), big round
// signal lamps and switch tokens that read from straight above at phone
// size, a chequered finish, paper tunnels where trains enter, and a
// crumpled-paper burst for a crash.
#include <cmath>

#include <functional>
#include <string>

#include "art/meshes/ArtKit.h"

namespace ts::art::kit {

namespace {

constexpr Color kPaper = Rgb(246, 243, 232);
constexpr Color kRule = Rgb(150, 182, 228);
constexpr Color kMargin = Rgb(236, 128, 128);
constexpr Color kGraphite = Rgb(70, 70, 78);
constexpr Color kFold = Rgb(255, 255, 255);
constexpr Color kWindow = Rgb(60, 62, 72);

void Sheet(MeshBuilder& b) {
  // 72 x 40 units, its top face at y = 0.
  b.AddBox({0, -0.05f, 0}, {72, 0.1f, 40}, kPaper);
  for (float z = -18; z <= 18.01f; z += 2) b.AddBox({0, 0.004f, z}, {72, 0.006f, 0.12f}, kRule);
  b.AddBox({-33, 0.004f, 0}, {0.12f, 0.004f, 40}, kMargin);
}

void Desk(MeshBuilder& b) {
  b.AddBox({0, -0.4f, 0}, {260, 0.5f, 200}, Rgb(150, 108, 70));
  // Grain stripes.
  for (int i = -12; i <= 12; ++i) b.AddBox({0, -0.145f, i * 8.0f + 1.5f}, {260, 0.01f, 0.6f}, Rgb(134, 94, 60));
}

// A folded roof: two slopes meeting in a ridge along z.
void Roof(MeshBuilder& b, float halfW, float y, float ridge, float z0, float z1, Color c) {
  const Vec2 profile[] = {{halfW, y}, {0, y + ridge}, {-halfW, y}};
  b.AddPrism(profile, z0, z1, c);
}

void PaperEngine(MeshBuilder& b) {
  // 2.4 long, nose at +z; origin on the track under the middle.
  b.AddBox({0, 0.3f, -0.15f}, {1.1f, 0.5f, 2.0f}, kFold);
  Roof(b, 0.6f, 0.55f, 0.3f, -1.15f, 0.25f, kFold);
  // Boiler nose, folded to a point.
  const Vec2 nose[] = {{0.45f, 0.1f}, {0.45f, 0.6f}, {-0.45f, 0.6f}, {-0.45f, 0.1f}};
  const LoftRing rings[] = {{0.25f, {1, 1}, {0, 0}}, {1.2f, {0.45f, 0.6f}, {0, -0.05f}}};
  b.AddLoft(nose, rings, [](int, int) { return kFold; });
  // Chimney and cab windows.
  b.AddCylinder({0, 0.75f, 0.75f}, Vec3::Up(), 0.16f, 0.4f, 8, kWindow);
  b.AddBox({0.56f, 0.45f, -0.6f}, {0.02f, 0.22f, 0.5f}, kWindow);
  b.AddBox({-0.56f, 0.45f, -0.6f}, {0.02f, 0.22f, 0.5f}, kWindow);
  b.AddBox({0, 0.87f, -0.5f}, {0.5f, 0.03f, 0.5f}, kWindow);
}

void PaperCoach(MeshBuilder& b) {
  b.AddBox({0, 0.3f, 0}, {1.1f, 0.5f, 2.3f}, kFold);
  Roof(b, 0.6f, 0.55f, 0.22f, -1.15f, 1.15f, kFold);
  for (float z : {-0.7f, 0.0f, 0.7f}) {
    b.AddBox({0.56f, 0.4f, z}, {0.02f, 0.2f, 0.4f}, kWindow);
    b.AddBox({-0.56f, 0.4f, z}, {0.02f, 0.2f, 0.4f}, kWindow);
  }
}

// Stop line across the track and a lamp on a post to its right.
void SignalLook(MeshBuilder& b, Color lamp) {
  for (float x = -0.6f; x <= 0.61f; x += 0.4f) b.AddBox({x, 0.03f, 0}, {0.28f, 0.02f, 0.16f}, lamp);
  b.AddBox({1.05f, 0.03f, 0}, {1.0f, 0.02f, 0.12f}, kGraphite);
  b.AddCylinder({1.7f, 0.06f, 0}, Vec3::Up(), 1.0f, 0.08f, 24, kGraphite);
  b.AddCylinder({1.7f, 0.14f, 0}, Vec3::Up(), 0.85f, 0.1f, 24, kFold);
  b.AddCylinder({1.7f, 0.22f, 0}, Vec3::Up(), 0.7f, 0.1f, 24, lamp);
  b.AddCylinder({1.9f, 0.28f, 0.2f}, Vec3::Up(), 0.18f, 0.03f, 10, Shade(lamp, 1.6f));
}

void SwitchToken(MeshBuilder& b) {
  // White so the switch's colour (red straight, green turning) paints it.
  b.AddCylinder({0, 0.05f, 0}, Vec3::Up(), 1.0f, 0.1f, 24, Rgb(60, 60, 66));
  b.AddCylinder({0, 0.14f, 0}, Vec3::Up(), 0.85f, 0.12f, 24, kFold);
  const Vec2 arrow[] = {{0.0f, 0.55f},  {-0.45f, 0.05f}, {-0.18f, 0.05f}, {-0.18f, -0.5f},
                        {0.18f, -0.5f}, {0.18f, 0.05f},  {0.45f, 0.05f}};
  // Flat arrow lying on the token, pointing along +z.
  b.AddPrism(arrow, 0.0f, 0.04f, Rgb(40, 40, 44), Mat4::TRS({0, 0.24f, 0}, Quat::Euler(90, 0, 0), {1, 1, 1}));
}

void PaperFinish(MeshBuilder& b) {
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 2; ++j)
      b.AddBox({-1.05f + i * 0.3f, 0.03f, -0.15f + j * 0.3f}, {0.3f, 0.02f, 0.3f}, (i + j) % 2 ? kGraphite : kFold);
  b.AddBox({1.4f, 0.6f, 0}, {0.08f, 1.2f, 0.08f}, kGraphite);
  b.AddBox({1.75f, 1.05f, 0}, {0.7f, 0.35f, 0.04f}, Rgb(230, 60, 60));
}

void PaperTunnel(MeshBuilder& b) {
  // A paper arch the track runs out of, mouth at z = 0 facing +z.
  const Vec2 outer[] = {{1.1f, 0}, {1.1f, 0.9f}, {0.6f, 1.35f}, {-0.6f, 1.35f}, {-1.1f, 0.9f}, {-1.1f, 0}};
  b.AddPrism(outer, -3.0f, 0.0f, Rgb(120, 168, 110));
  b.AddBox({0, 0.02f, -0.1f}, {1.4f, 0.02f, 0.2f}, kWindow);
}

void Burst(MeshBuilder& b) {
  b.AddBlob(
      {0, 0.8f, 0}, {1.4f, 0.9f, 1.4f}, 1, [](Vec3 d) { return 0.7f + 0.6f * HashDir(d, 7); },
      [](int i) { return i % 3 == 0   ? Rgb(255, 210, 60)
                         : i % 3 == 1 ? Rgb(255, 140, 40)
                                      : kPaper; });
}

void Pointer(MeshBuilder& b) {
  // A ring lying flat with a notch of arrows, drawn around the thing to tap.
  const int n = 32;
  for (int i = 0; i < n; ++i) {
    const float a0 = 6.2831853f * i / n, a1 = 6.2831853f * (i + 1) / n;
    const float r0 = 1.25f, r1 = 1.55f;
    const Vec3 p0{std::sin(a0) * r0, 0.3f, std::cos(a0) * r0}, p1{std::sin(a1) * r0, 0.3f, std::cos(a1) * r0};
    const Vec3 q0{std::sin(a0) * r1, 0.3f, std::cos(a0) * r1}, q1{std::sin(a1) * r1, 0.3f, std::cos(a1) * r1};
    b.AddQuad(p0, q0, q1, p1, Rgb(40, 200, 90));
  }
  b.AddCone({0, 0.3f, 2.6f}, {0, 0, -1}, 0.5f, 0.9f, 3, Rgb(40, 200, 90));
}

void Blot(MeshBuilder& b) {
  b.AddBlob(
      {0, 0.35f, 0}, {0.8f, 0.5f, 0.8f}, 1, [](Vec3 d) { return 0.75f + 0.5f * HashDir(d, 11); },
      [](int i) { return i % 2 ? Rgb(40, 50, 110) : Rgb(60, 72, 150); });
}

void RegisterPaperMeshes() {
  auto add = [](std::string name, std::function<void(MeshBuilder&)> fn) { Register(std::move(name), std::move(fn)); };
  add("paper_sheet", Sheet);
  add("paper_desk", Desk);
  add("paper_engine", PaperEngine);
  add("paper_coach", PaperCoach);
  add("paper_signal_red", [](MeshBuilder& b) { SignalLook(b, Rgb(228, 40, 40)); });
  add("paper_signal_green", [](MeshBuilder& b) { SignalLook(b, Rgb(40, 190, 80)); });
  add("paper_switch", SwitchToken);
  add("paper_finish", PaperFinish);
  add("paper_tunnel", PaperTunnel);
  add("paper_burst", Burst);
  add("paper_pointer", Pointer);
  add("paper_blot", Blot);
}

[[maybe_unused]] const bool kPaperRegistered = (RegisterPaperMeshes(), true);

}  // namespace

}  // namespace ts::art::kit
